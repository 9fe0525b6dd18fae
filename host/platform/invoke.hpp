// One bridge call from a page: what was asked (invoke_request) and the means
// to answer it (invoke_responder).
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/command.hpp"

namespace korvel::platform {

struct invoke_request {
  std::string command;  // compared byte for byte, e.g. "take_pending_capture" or "plugin:window|hide"
  nlohmann::json args = nlohmann::json::object();  // as the page sent it; normally an object
  bool bytes_payload = false;                      // the page sent raw bytes instead of JSON arguments
  std::string window_label;                        // label of the calling window
  std::string webview_label;  // label of the calling web view (the same as the window's here)
  std::string origin;         // origin of the calling page, e.g. "korvel-app://localhost"
};

// Answers one call exactly once. Movable and callable from any thread; the answer
// reaches the page on the main thread. Only the first answer counts. A responder
// dropped without an answer rejects the call, so no page waits forever.
class invoke_responder {
 public:
  using deliver_fn = std::function<void(const command_result&)>;  // runs on the main thread

  invoke_responder() = default;
  explicit invoke_responder(deliver_fn deliver);
  invoke_responder(invoke_responder&&) noexcept = default;
  invoke_responder& operator=(invoke_responder&&) noexcept;
  ~invoke_responder();

  void respond(const command_result& answer);
  void resolve(nlohmann::json value = nullptr) { respond(command_result::ok(std::move(value))); }
  void reject(std::string text) { respond(command_result::error(std::move(text))); }
  bool answered() const;

 private:
  struct channel;
  std::shared_ptr<channel> m_channel;
};

struct invoke_call {
  invoke_request request;
  invoke_responder responder;
};

}  // namespace korvel::platform
