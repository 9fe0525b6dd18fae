/*
 * Decides which web origins may call the service and writes the matching CORS headers. preflight
 * answers a browser's advance question about method and headers, and response_headers supplies the
 * headers for ordinary answers. Both rely on allows, which compares with the list normalized in
 * the constructor.
 */
#include "http/cors.hpp"

#include <algorithm>

#include "http/api_error.hpp"
#include "text/ascii_case.hpp"

namespace korvel::service {

namespace {

constexpr const char* allowed_methods = "GET, POST, PUT, PATCH, DELETE, OPTIONS";
// Requested names are lowered before the comparison, so entries here must be lower case.
constexpr std::string_view allowed_headers[] = {
    "accept",           "accept-language", "authorization", "cache-control",
    "content-language", "content-type",    "last-event-id", "pragma",
};
// A preflight is checked against this list, while the string above is only sent to the browser; a
// new method belongs in both.
constexpr std::string_view allowed_method_names[] = {"GET", "HEAD", "POST", "PUT", "PATCH", "DELETE"};

std::string trim(std::string_view text) {
  auto begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  auto end = text.find_last_not_of(" \t");
  return std::string(text.substr(begin, end - begin + 1));
}

bool headers_allowed(std::string_view requested) {
  while (!requested.empty()) {
    auto comma = requested.find(',');
    auto name = lower_ascii(trim(requested.substr(0, comma)));
    // After the last name the rest becomes empty and ends the loop; npos + 1 would wrap to 0 and
    // read the same name again. For "Content-Type, X-Foo", the first round passes content-type and
    // the second refuses x-foo.
    requested = comma == std::string_view::npos ? std::string_view() : requested.substr(comma + 1);
    if (name.empty()) continue;
    if (std::find(std::begin(allowed_headers), std::end(allowed_headers), name) ==
        std::end(allowed_headers)) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string normalize_origin(std::string origin) {
  while (!origin.empty() && origin.back() == '/') origin.pop_back();
  return origin;
}

cors_policy::cors_policy(std::vector<std::string> allowed_origins) : m_origins(std::move(allowed_origins)) {
  for (auto& origin : m_origins) origin = normalize_origin(origin);
}

bool cors_policy::allows(const std::string& origin) const {
  // A request without an Origin is refused even if a configured entry was reduced to an empty
  // string, as "/" would be.
  return !origin.empty() && std::find(m_origins.begin(), m_origins.end(), origin) != m_origins.end();
}

std::optional<http_response> cors_policy::preflight(const http_request& request) const {
  if (request.method != "OPTIONS" || request.header("Access-Control-Request-Method").empty())
    return std::nullopt;
  auto origin = request.header("Origin");
  auto method = request.header("Access-Control-Request-Method");
  auto requested_headers = request.header("Access-Control-Request-Headers");
  bool method_allowed = std::find(std::begin(allowed_method_names), std::end(allowed_method_names), method) !=
                        std::end(allowed_method_names);
  if (!allows(origin) || !method_allowed || !headers_allowed(requested_headers)) {
    auto refused =
        error_response(api_error(403, "common.forbidden", "This cross-origin request is not allowed."));
    // Refusals vary by origin too, so a cache doesn't reuse one for an origin that is allowed.
    refused.headers.emplace_back("Vary", "Origin");
    return refused;
  }
  auto answer = http_response::no_content();
  answer.headers = {
      {"Access-Control-Allow-Origin", origin},
      {"Access-Control-Allow-Methods", allowed_methods},
      {"Access-Control-Max-Age", "600"},
      {"Vary", "Origin"},
  };
  if (!requested_headers.empty())
    answer.headers.emplace_back("Access-Control-Allow-Headers", requested_headers);
  return answer;
}

param_list cors_policy::response_headers(const http_request& request) const {
  auto origin = request.header("Origin");
  // Vary is sent even without a grant; otherwise a cached copy lacking the allow header could be
  // served to an allowed origin.
  if (!allows(origin)) return {{"Vary", "Origin"}};
  return {{"Access-Control-Allow-Origin", origin}, {"Vary", "Origin"}};
}

}  // namespace korvel::service
