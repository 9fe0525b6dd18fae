#include "server/request_gate.hpp"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <optional>

#include "text/ascii_case.hpp"

namespace korvel::service {

namespace {

constexpr std::string_view served_methods[] = {"GET", "HEAD", "POST", "PUT", "PATCH", "DELETE", "OPTIONS"};
// A head longer than this is handed on as it is, and the service refuses it.
constexpr std::size_t head_bytes_limit = 80 * 1024;
// A size or trailer line of a chunked body longer than this is not one.
constexpr std::size_t max_chunk_line = 4096;
// All that the gate holds at once, over every connection: past it a connection is dropped.
constexpr std::size_t held_bytes_budget = 256 * 1024 * 1024;
constexpr std::string_view continue_answer = "HTTP/1.1 100 Continue\r\n\r\n";

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

template <typename Number>
std::optional<Number> parsed(std::string_view text, int base) {
  Number value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

bool is_served_method(std::string_view method) {
  return std::find(std::begin(served_methods), std::end(served_methods), method) != std::end(served_methods);
}

request_reader::request_reader(std::size_t max_head, std::size_t max_body)
    : m_max_head(max_head), m_max_body(max_body) {}

request_reader::state request_reader::take(std::string_view bytes) {
  if (m_state == state::head) {
    auto searched_from = m_request.size() >= 3 ? m_request.size() - 3 : 0;
    m_request.append(bytes);
    auto end = m_request.find("\r\n\r\n", searched_from);
    if (end == std::string::npos) {
      if (m_request.size() > m_max_head) m_state = state::as_is;  // the service refuses it as it is
      return m_state;
    }
    std::string rest = m_request.substr(end + 4);
    m_request.resize(end + 4);
    read_head();
    if (m_state == state::body) take_body(rest);
  } else if (m_state == state::body) {
    take_body(bytes);
  }
  return m_state;
}

void request_reader::read_head() {
  std::string_view head(m_request);
  const std::string method(head.substr(0, head.find(' ')));
  std::vector<std::string> lengths, codings;
  bool expects_continue = false;
  std::string kept;  // the head without the expectation the gate answers
  auto first_line_end = head.find("\r\n");
  kept.append(head.substr(0, first_line_end + 2));
  // Header lines up to the empty line that ends the head.
  for (auto at = first_line_end + 2; at < head.size() - 2;) {
    auto end = head.find("\r\n", at);
    auto line = head.substr(at, end - at);
    at = end + 2;
    auto colon = line.find(':');
    auto name = line.substr(0, colon == std::string_view::npos ? line.size() : colon);
    auto value = colon == std::string_view::npos ? std::string_view() : trimmed(line.substr(colon + 1));
    if (equals_ignoring_ascii_case(name, "Expect") && equals_ignoring_ascii_case(value, "100-continue")) {
      expects_continue = true;
      continue;
    }
    if (equals_ignoring_ascii_case(name, "Content-Length")) lengths.emplace_back(value);
    if (equals_ignoring_ascii_case(name, "Transfer-Encoding")) codings.emplace_back(value);
    kept.append(line).append("\r\n");
  }
  m_request = std::move(kept);
  m_request.append("\r\n");
  m_head_size = m_request.size();
  // A method the service does not answer is refused before its body.
  if (!is_served_method(method)) {
    finish(state::in);
    return;
  }
  // Framing the service refuses (lengths that differ, a length beside a coding, a coding it
  // does not know) is refused before the body, as is a length that is not a number.
  if (!codings.empty()) {
    if (!lengths.empty() || codings.size() != 1 || !equals_ignoring_ascii_case(codings[0], "chunked")) {
      finish(state::in);
      return;
    }
    m_framing = framing::chunked;
  } else if (!lengths.empty()) {
    auto length = parsed<std::size_t>(lengths[0], 10);
    bool one_length =
        std::all_of(lengths.begin(), lengths.end(), [&](const auto& l) { return l == lengths[0]; });
    if (!one_length || !length || *length == 0) {
      finish(state::in);
      return;
    }
    m_framing = framing::length;
    m_body_left = *length;
    if (*length > m_max_body) {
      // A client that waits to be told to go on is told no at once; any other sends its
      // body anyway, and is answered once it has (or it would read a reset, not the answer).
      if (expects_continue) {
        finish(state::too_large);
        return;
      }
      m_discarding = true;
    }
  } else {
    finish(state::in);
    return;
  }
  m_waits_for_continue = expects_continue;
  m_state = state::body;
}

void request_reader::take_body(std::string_view bytes) {
  if (m_framing == framing::chunked) {
    take_chunks(bytes);
    return;
  }
  auto taken = std::min(bytes.size(), m_body_left);
  if (!m_discarding) m_request.append(bytes.substr(0, taken));
  m_body_left -= taken;
  if (m_body_left == 0) finish(m_discarding ? state::too_large : state::in);
}

void request_reader::take_chunks(std::string_view bytes) {
  auto keep = [this](std::string_view piece) {
    if (!m_discarding) m_request.append(piece);
  };
  std::size_t at = 0;
  while (at < bytes.size() && m_state == state::body) {
    if (m_chunk_step == chunk_step::data) {
      auto taken = std::min(bytes.size() - at, m_chunk_left);
      keep(bytes.substr(at, taken));
      at += taken;
      m_chunk_left -= taken;
      if (m_chunk_left == 0) m_chunk_step = chunk_step::data_end;
      continue;
    }
    // A line: the chunk's size, the end of its data, or a trailer.
    char c = bytes[at++];
    keep(std::string_view(&c, 1));
    m_line.push_back(c);
    if (m_line.size() > max_chunk_line) {
      finish(state::as_is);
      return;
    }
    if (!m_line.ends_with("\r\n")) {
      if (m_chunk_step == chunk_step::data_end && m_line.size() >= 2) finish(state::as_is);
      continue;
    }
    std::string_view line(m_line.data(), m_line.size() - 2);
    if (m_chunk_step == chunk_step::size_line) {
      auto size = parsed<std::size_t>(trimmed(line.substr(0, line.find(';'))), 16);
      if (!size) {
        finish(state::as_is);
        return;
      }
      m_chunk_left = *size;
      m_body_taken += std::min(*size, m_max_body + 1);
      // Over the limit, or framing that costs more than the data it frames: not kept.
      if (m_body_taken > m_max_body || m_request.size() - m_head_size > 2 * m_max_body) m_discarding = true;
      m_chunk_step = *size == 0 ? chunk_step::trailer : chunk_step::data;
    } else if (m_chunk_step == chunk_step::data_end) {
      if (!line.empty()) {
        finish(state::as_is);
        return;
      }
      m_chunk_step = chunk_step::size_line;
    } else if (line.empty()) {
      finish(m_discarding ? state::too_large : state::in);
      return;
    }
    m_line.clear();
  }
}

void request_reader::finish(state final_state) {
  m_state = final_state;
  // An over-long body is refused unread: the worker sees its head alone.
  if (final_state == state::too_large) {
    if (m_head_size > 0) m_request.resize(m_head_size);
    m_waits_for_continue = false;
  }
}

request_gate::request_gate(request_time_limits limits, std::size_t max_body, dispatch_fn dispatch)
    : m_limits(limits), m_max_body(max_body), m_dispatch(std::move(dispatch)) {
  m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
  m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  epoll_event wake{};
  wake.events = EPOLLIN;
  wake.data.fd = m_wake;
  ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wake, &wake);
  m_thread = std::thread([this] { run(); });
}

request_gate::~request_gate() {
  stop();
  ::close(m_wake);
  ::close(m_epoll);
}

void request_gate::hold(int socket) {
  {
    std::lock_guard lock(m_mutex);
    if (m_stopping) {
      ::close(socket);
      return;
    }
    m_arrivals.push_back(socket);
  }
  std::uint64_t one = 1;
  (void)!::write(m_wake, &one, sizeof one);
}

void request_gate::stop() {
  {
    std::lock_guard lock(m_mutex);
    if (m_stopping) return;
    m_stopping = true;
  }
  std::uint64_t one = 1;
  (void)!::write(m_wake, &one, sizeof one);
  if (m_thread.joinable()) m_thread.join();
}

void request_gate::close_held(int socket) {
  auto found = m_held.find(socket);
  if (found == m_held.end()) return;
  ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, socket, nullptr);
  ::shutdown(socket, SHUT_RDWR);
  ::close(socket);
  m_held_bytes -= found->second.counted;
  m_held.erase(found);
}

void request_gate::hand_on(int socket) {
  auto found = m_held.find(socket);
  ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, socket, nullptr);
  auto& reader = found->second.reader;
  arrival in{socket, std::move(reader.request()), reader.current() == request_reader::state::too_large};
  m_held_bytes -= found->second.counted;
  m_held.erase(found);
  m_dispatch(std::move(in));
}

void request_gate::read_from(int socket) {
  static thread_local std::array<char, 64 * 1024> buffer;
  auto& entry = m_held.at(socket);
  for (;;) {
    auto n = ::recv(socket, buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    // Closed or failed before its request was in: there is no one to answer.
    if (n <= 0) {
      close_held(socket);
      return;
    }
    auto before = entry.reader.current();
    auto now_state = entry.reader.take(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    auto size = entry.reader.request().size();
    m_held_bytes = m_held_bytes - entry.counted + size;
    entry.counted = size;
    if (m_held_bytes > held_bytes_budget) {
      close_held(socket);
      return;
    }
    using state = request_reader::state;
    if (now_state == state::body && before == state::head) {
      entry.deadline = clock::now() + m_limits.body;
      if (entry.reader.waits_for_continue() && !entry.continued) {
        entry.continued = true;
        (void)!::send(socket, continue_answer.data(), continue_answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
      }
    }
    if (now_state != state::head && now_state != state::body) {
      hand_on(socket);
      return;
    }
  }
}

void request_gate::run() {
  std::vector<epoll_event> events(256);
  for (;;) {
    std::vector<int> arrivals;
    bool stopping;
    {
      std::lock_guard lock(m_mutex);
      arrivals.swap(m_arrivals);
      stopping = m_stopping;
    }
    auto now = clock::now();
    for (int socket : arrivals) {
      m_held.try_emplace(socket, held{request_reader(head_bytes_limit, m_max_body), now + m_limits.head});
      epoll_event watch{};
      // Edge-triggered: woken when more of the request comes, not again for what is waiting.
      watch.events = EPOLLIN | EPOLLRDHUP | EPOLLET;
      watch.data.fd = socket;
      if (::epoll_ctl(m_epoll, EPOLL_CTL_ADD, socket, &watch) != 0) {
        close_held(socket);
        continue;
      }
      read_from(socket);
    }
    if (stopping) {
      while (!m_held.empty()) close_held(m_held.begin()->first);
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
    for (int socket : late) close_held(socket);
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
      } else if (m_held.contains(fd)) {
        read_from(fd);
      }
    }
  }
}

}  // namespace korvel::service
