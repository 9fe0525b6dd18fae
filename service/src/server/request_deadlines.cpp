#include "server/request_deadlines.hpp"

#include <dlfcn.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

thread_local int accepted_socket = -1;
// The watch of the connection this thread is serving, if any.
thread_local korvel::service::request_deadlines* current_owner = nullptr;
thread_local std::uint64_t current_id = 0;

}  // namespace

// Every accept() of the process comes here first, and goes on to the C library's.
extern "C" int accept(int socket, sockaddr* address, socklen_t* length) {
  using accept_fn = int (*)(int, sockaddr*, socklen_t*);
  static const auto next = reinterpret_cast<accept_fn>(::dlsym(RTLD_NEXT, "accept"));
  int accepted = next(socket, address, length);
  accepted_socket = accepted;
  return accepted;
}

namespace korvel::service {

int last_accepted_socket() {
  return accepted_socket;
}

request_deadlines::request_deadlines(clock::duration head, clock::duration body)
    : m_head(head), m_body(body), m_watchdog([this] { cut_off_late_connections(); }) {}

request_deadlines::~request_deadlines() {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_changed.notify_all();
  m_watchdog.join();
}

void request_deadlines::watch(int socket, const std::function<void()>& work) {
  int own = socket >= 0 ? ::dup(socket) : -1;
  if (own < 0) {
    work();
    return;
  }
  std::uint64_t id;
  {
    std::lock_guard lock(m_mutex);
    id = m_next_id++;
    m_watched[id] = {own, clock::now() + m_head};
  }
  m_changed.notify_all();
  current_owner = this;
  current_id = id;
  work();
  current_owner = nullptr;
  current_id = 0;
  {
    std::lock_guard lock(m_mutex);
    m_watched.erase(id);
  }
  ::close(own);
}

void request_deadlines::head_read() {
  set_deadline(clock::now() + m_body);
}

void request_deadlines::request_read() {
  set_deadline(std::nullopt);
}

void request_deadlines::set_deadline(std::optional<clock::time_point> deadline) {
  if (current_owner != this) return;
  {
    std::lock_guard lock(m_mutex);
    auto found = m_watched.find(current_id);
    if (found != m_watched.end()) found->second.deadline = deadline;
  }
  m_changed.notify_all();
}

void request_deadlines::cut_off_late_connections() {
  std::unique_lock lock(m_mutex);
  while (!m_stopping) {
    auto now = clock::now();
    std::optional<clock::time_point> next;
    for (auto& [id, entry] : m_watched) {
      if (!entry.deadline) continue;
      if (*entry.deadline <= now) {
        ::shutdown(entry.socket, SHUT_RDWR);
        entry.deadline.reset();
      } else if (!next || *entry.deadline < *next) {
        next = entry.deadline;
      }
    }
    if (next)
      m_changed.wait_until(lock, *next);
    else
      m_changed.wait(lock);
  }
}

}  // namespace korvel::service
