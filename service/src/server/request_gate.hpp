#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// Every request is read whole, head and body, before a worker sees it: a client that sends
// slowly (a header line, or a body byte, every few seconds), a large body, a chunked one or one
// sent after "100 Continue" waits on the gate's one thread and holds no worker. The worker then
// answers from the bytes the gate kept and never reads the socket.
namespace korvel::service {

// The methods whose requests the service answers; others are refused before their body.
bool is_served_method(std::string_view method);

// What the gate makes of the bytes a connection has sent so far. The request it keeps is the
// head (without an `Expect: 100-continue` line: the gate answers that itself) and, when the
// request has one, its body as it came (chunks included); nothing after it.
class request_reader {
 public:
  enum class state {
    head,       // the head has not ended yet
    body,       // the body is coming
    in,         // the request is in: hand it on (a refusal the service gives before any body included)
    too_large,  // the body is over its limit and was not kept: refuse it unread
    as_is,      // the bytes are not a request the gate can follow: the service answers what it can
  };

  request_reader(std::size_t max_head, std::size_t max_body);

  // Takes bytes as they came; gives the state after them.
  state take(std::string_view bytes);
  state current() const { return m_state; }
  // Whether the client waits to be told to go on before it sends the body it announced.
  bool waits_for_continue() const { return m_waits_for_continue; }
  // The request kept so far, for the worker.
  std::string& request() { return m_request; }

 private:
  enum class framing { none, length, chunked };
  enum class chunk_step { size_line, data, data_end, trailer };
  void read_head();
  void take_body(std::string_view bytes);
  void take_chunks(std::string_view bytes);
  void finish(state final_state);

  std::size_t m_max_head;
  std::size_t m_max_body;
  state m_state = state::head;
  std::string m_request;
  std::size_t m_head_size = 0;
  bool m_waits_for_continue = false;
  framing m_framing = framing::none;
  bool m_discarding = false;     // over the limit: the rest is read and dropped
  std::size_t m_body_left = 0;   // length framing: bytes still to come
  std::size_t m_body_taken = 0;  // the body's bytes (chunked: their data) so far
  chunk_step m_chunk_step = chunk_step::size_line;
  std::string m_line;  // chunked: the size or trailer line so far
  std::size_t m_chunk_left = 0;
};

struct request_time_limits {
  std::chrono::milliseconds head{15'000};  // from the connection to the head's end
  std::chrono::milliseconds body{30'000};  // from the head's end to the body's
};

class request_gate {
 public:
  using clock = std::chrono::steady_clock;
  struct arrival {
    int socket;
    std::string request;
    bool body_too_large;
  };
  using dispatch_fn = std::function<void(arrival)>;

  // `dispatch` hands a request that is in to the workers; they own its socket from then on.
  request_gate(request_time_limits limits, std::size_t max_body, dispatch_fn dispatch);
  ~request_gate();
  request_gate(const request_gate&) = delete;
  request_gate& operator=(const request_gate&) = delete;

  // On the listening thread: takes over a newly accepted connection.
  void hold(int socket);
  // Closes every connection still arriving and ends the thread.
  void stop();

 private:
  struct held {
    request_reader reader;
    clock::time_point deadline;
    bool continued = false;
    std::size_t counted = 0;  // bytes of the budget it holds
  };
  void run();
  void read_from(int socket);
  void close_held(int socket);
  void hand_on(int socket);

  request_time_limits m_limits;
  std::size_t m_max_body;
  dispatch_fn m_dispatch;
  int m_epoll = -1;
  int m_wake = -1;
  std::mutex m_mutex;
  std::vector<int> m_arrivals;
  bool m_stopping = false;
  std::map<int, held> m_held;  // only the gate's thread touches these two
  std::size_t m_held_bytes = 0;
  std::thread m_thread;
};

}  // namespace korvel::service
