#include "server/head_gate.hpp"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <optional>

#include "http/ascii_case.hpp"

namespace korvel::service {

namespace {

// What is looked at of a connection's start: a head longer than this goes on as it is, and
// the library refuses it.
constexpr std::size_t peek_bytes = 80 * 1024;
constexpr std::size_t small_body_bytes = 64 * 1024;

// The value of header `name` in `head` (the lines after the request line), if it is there once.
std::optional<std::string_view> header_value(std::string_view head, std::string_view name) {
  std::optional<std::string_view> found;
  std::size_t at = head.find("\r\n");
  while (at != std::string_view::npos && at + 2 < head.size()) {
    auto start = at + 2;
    auto end = head.find("\r\n", start);
    auto line = head.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    auto colon = line.find(':');
    if (colon != std::string_view::npos && equals_ignoring_ascii_case(line.substr(0, colon), name)) {
      if (found) return std::nullopt;
      auto value = line.substr(colon + 1);
      while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
      while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
      found = value;
    }
    at = end;
  }
  return found;
}

}  // namespace

bool request_arrived(std::string_view start, std::size_t small_body) {
  auto head_end = start.find("\r\n\r\n");
  if (head_end == std::string_view::npos) return false;
  auto head = start.substr(0, head_end);
  // Only the body of a method whose body the service reads is waited for: the service
  // refuses other requests before their body, and a client that asked to be told to go on
  // (Expect: 100-continue) sends its body only then.
  auto method = head.substr(0, head.find(' '));
  if ((method != "POST" && method != "PUT" && method != "PATCH") || header_value(head, "Expect")) return true;
  // Chunked bodies, bodies of unclear length and large ones are the library's to read.
  if (header_value(head, "Transfer-Encoding")) return true;
  auto length_text = header_value(head, "Content-Length");
  if (!length_text) return true;
  std::size_t length = 0;
  auto [end, error] = std::from_chars(length_text->data(), length_text->data() + length_text->size(), length);
  if (error != std::errc{} || end != length_text->data() + length_text->size() || length > small_body)
    return true;
  return start.size() >= head_end + 4 + length;
}

head_gate::head_gate(clock::duration limit, dispatch_fn dispatch)
    : m_limit(limit), m_dispatch(std::move(dispatch)) {
  m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
  m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  epoll_event wake{};
  wake.events = EPOLLIN;
  wake.data.fd = m_wake;
  ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wake, &wake);
  m_thread = std::thread([this] { run(); });
}

head_gate::~head_gate() {
  stop();
  ::close(m_wake);
  ::close(m_epoll);
}

void head_gate::hold(int socket, task work) {
  {
    std::lock_guard lock(m_mutex);
    if (!m_stopping) {
      m_arrivals.emplace_back(socket, std::move(work));
      work = nullptr;
    }
  }
  if (work) {
    m_dispatch(std::move(work));
    return;
  }
  std::uint64_t one = 1;
  (void)!::write(m_wake, &one, sizeof one);
}

void head_gate::stop() {
  {
    std::lock_guard lock(m_mutex);
    if (m_stopping) return;
    m_stopping = true;
  }
  std::uint64_t one = 1;
  (void)!::write(m_wake, &one, sizeof one);
  if (m_thread.joinable()) m_thread.join();
}

void head_gate::release(int socket, bool cut_off) {
  auto found = m_held.find(socket);
  if (found == m_held.end()) return;
  ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, socket, nullptr);
  if (cut_off) ::shutdown(socket, SHUT_RDWR);
  auto work = std::move(found->second.work);
  m_held.erase(found);
  m_dispatch(std::move(work));
}

void head_gate::check(int socket) {
  static thread_local std::vector<char> buffer(peek_bytes);
  auto n = ::recv(socket, buffer.data(), buffer.size(), MSG_PEEK | MSG_DONTWAIT);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  // Closed, failed, full, or in: the library takes it from here.
  if (n <= 0 || static_cast<std::size_t>(n) == buffer.size() ||
      request_arrived(std::string_view(buffer.data(), static_cast<std::size_t>(n)), small_body_bytes)) {
    release(socket, false);
  }
}

void head_gate::run() {
  std::vector<epoll_event> events(256);
  for (;;) {
    std::vector<std::pair<int, task>> arrivals;
    bool stopping;
    {
      std::lock_guard lock(m_mutex);
      arrivals.swap(m_arrivals);
      stopping = m_stopping;
    }
    auto now = clock::now();
    for (auto& [socket, work] : arrivals) {
      m_held[socket] = {std::move(work), now + m_limit};
      epoll_event watch{};
      // Edge-triggered: woken when more of the request comes, not again for what is waiting.
      watch.events = EPOLLIN | EPOLLRDHUP | EPOLLET;
      watch.data.fd = socket;
      if (::epoll_ctl(m_epoll, EPOLL_CTL_ADD, socket, &watch) != 0) {
        release(socket, false);
        continue;
      }
      check(socket);
    }
    if (stopping) {
      while (!m_held.empty()) release(m_held.begin()->first, true);
      return;
    }
    std::vector<int> late;
    auto next = clock::time_point::max();
    for (const auto& [socket, entry] : m_held) {
      if (entry.deadline <= now)
        late.push_back(socket);
      else
        next = std::min(next, entry.deadline);
    }
    for (int socket : late) release(socket, true);
    int timeout = -1;
    if (next != clock::time_point::max()) {
      auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count() + 1;
      timeout = static_cast<int>(std::min<long long>(wait, 60'000));
    }
    int count = ::epoll_wait(m_epoll, events.data(), static_cast<int>(events.size()), timeout);
    for (int i = 0; i < count; ++i) {
      int fd = events[static_cast<std::size_t>(i)].data.fd;
      if (fd == m_wake) {
        std::uint64_t drained;
        (void)!::read(m_wake, &drained, sizeof drained);
      } else {
        check(fd);
      }
    }
  }
}

}  // namespace korvel::service
