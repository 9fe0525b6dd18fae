#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

// How long a client may take to send its request. The HTTP library bounds each wait for
// bytes (its read timeout), not the whole: a client sending a byte every few seconds would
// hold a worker for ever. Each connection has a deadline for its head from the moment it was
// accepted and, once the head is in, one for its body; a connection past its deadline is shut
// down, which ends the library's read at once. Handlers are not timed.
namespace korvel::service {

class request_deadlines {
 public:
  using clock = std::chrono::steady_clock;

  request_deadlines(clock::duration head, clock::duration body);
  ~request_deadlines();
  request_deadlines(const request_deadlines&) = delete;
  request_deadlines& operator=(const request_deadlines&) = delete;

  // Runs `work`, the library's handling of the connection on `socket`, under the head's deadline.
  void watch(int socket, const std::function<void()>& work);
  // On the thread running watch(): the head is in; the body's deadline starts.
  void head_read();
  // On the thread running watch(): the request is in whole; no deadline any more.
  void request_read();

 private:
  struct watched {
    int socket;  // our own duplicate: it stays valid until watch() ends
    std::optional<clock::time_point> deadline;
  };
  void set_deadline(std::optional<clock::time_point> deadline);
  void cut_off_late_connections();

  clock::duration m_head;
  clock::duration m_body;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::map<std::uint64_t, watched> m_watched;
  std::uint64_t m_next_id = 1;
  bool m_stopping = false;
  std::thread m_watchdog;
};

// The socket that the calling thread accepted last, or -1. The library accepts on its own
// listening thread and does not tell which socket a connection's task serves; the service
// takes over accept() to learn it (it passes every call on unchanged).
int last_accepted_socket();

}  // namespace korvel::service
