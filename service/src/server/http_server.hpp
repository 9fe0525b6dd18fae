#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "http/http_types.hpp"
#include "server/request_gate.hpp"

namespace korvel::service {

using request_handler = std::function<http_response(const http_request&)>;

// The HTTP listener; the only code that sees the HTTP library. Listens on 127.0.0.1 only.
// Each request is read whole at the gate (request_gate.hpp) within its time limits, and then
// answered by a worker.
class http_server {
 public:
  explicit http_server(request_time_limits limits = {});
  ~http_server();

  // Binds to `port` (0: any free port) and gives the port, or -1 when it is taken.
  int bind(int port);
  // Serves until stop() is called from another thread; false when serving failed.
  bool serve(request_handler handler);
  // Stops the server while it serves: true when it did, false when it was not serving yet.
  bool stop();
  bool is_running() const;

 private:
  struct impl;
  std::unique_ptr<impl> m_impl;
};

}  // namespace korvel::service
