#pragma once

#include <optional>
#include <string>
#include <vector>

#include "http/http_types.hpp"

namespace korvel::service {

// Cross-origin access for the program's pages: the desktop windows' origin and,
// when configured, the origin a browser serves the same front end from.
class cors_policy {
 public:
  explicit cors_policy(std::vector<std::string> allowed_origins);

  bool allows(const std::string& origin) const;
  // The answer to a preflight request (OPTIONS with Access-Control-Request-Method),
  // or nothing when the request is not one.
  std::optional<http_response> preflight(const http_request& request) const;
  // Headers that let an allowed origin read an answer.
  param_list response_headers(const http_request& request) const;

 private:
  std::vector<std::string> m_origins;
};

inline constexpr const char* app_origin = "korvel-app://localhost";

// "http://127.0.0.1:5173/" -> "http://127.0.0.1:5173"
std::string normalize_origin(std::string origin);

}  // namespace korvel::service
