#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace korvel::service {

// JSON text that never fails on invalid UTF-8 from outside (it is replaced).
inline std::string json_text(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace korvel::service
