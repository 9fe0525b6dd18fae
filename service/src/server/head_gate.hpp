#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

// Holds a new connection until its request has arrived, so that a client that sends its
// request slowly (a line every few seconds) waits on this one thread and not on a worker.
// One thread watches every waiting socket with epoll; a connection goes on to the workers
// once its head is in (and its body, when that is small), when the client closes it, or at
// its deadline, shut down, so that the library ends it at once.
namespace korvel::service {

// Whether the bytes at the start of a connection are a whole request for the workers:
// the head, and the body when its length is given and at most `small_body` bytes.
bool request_arrived(std::string_view start, std::size_t small_body);

class head_gate {
 public:
  using clock = std::chrono::steady_clock;
  using task = std::function<void()>;
  using dispatch_fn = std::function<void(task)>;

  // `dispatch` hands a connection's task to the workers; `limit` bounds the wait for a request.
  head_gate(clock::duration limit, dispatch_fn dispatch);
  ~head_gate();
  head_gate(const head_gate&) = delete;
  head_gate& operator=(const head_gate&) = delete;

  // On the listening thread: holds `work`, the library's handling of `socket`, until its
  // request is in.
  void hold(int socket, task work);
  // Hands every held connection on (shut down) and ends the thread.
  void stop();

 private:
  struct held {
    task work;
    clock::time_point deadline;
  };
  void run();
  void check(int socket);
  void release(int socket, bool cut_off);

  clock::duration m_limit;
  dispatch_fn m_dispatch;
  int m_epoll = -1;
  int m_wake = -1;
  std::mutex m_mutex;
  std::vector<std::pair<int, task>> m_arrivals;
  std::map<int, held> m_held;  // only the gate's thread touches it
  bool m_stopping = false;
  std::thread m_thread;
};

}  // namespace korvel::service
