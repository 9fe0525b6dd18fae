// The answer of one bridge command: a JSON value, or an error text that the
// page's call is rejected with. Commands without a result answer `null`.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

namespace korvel::platform {

class command_result {
 public:
  static command_result ok(nlohmann::json value = nullptr) {
    return command_result(std::move(value), {}, false);
  }
  static command_result error(std::string text) { return command_result(nullptr, std::move(text), true); }

  bool is_ok() const { return !m_failed; }
  const nlohmann::json& value() const { return m_value; }
  const std::string& error_text() const { return m_error; }

 private:
  command_result(nlohmann::json value, std::string error, bool failed)
      : m_value(std::move(value)), m_error(std::move(error)), m_failed(failed) {}

  nlohmann::json m_value;
  std::string m_error;
  bool m_failed;
};

}  // namespace korvel::platform
