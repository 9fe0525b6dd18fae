#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The service's own request and response types; handlers never see the HTTP library.
namespace korvel::service {

struct case_insensitive_less {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

using header_map = std::multimap<std::string, std::string, case_insensitive_less>;
// Name and value pairs in the order they came.
using param_list = std::vector<std::pair<std::string, std::string>>;

std::optional<std::string> find_param(const param_list& params, std::string_view name);
std::vector<std::string> find_params(const param_list& params, std::string_view name);

struct http_request {
  std::string method;
  std::string path;  // decoded, without the query
  std::string body;
  std::string remote_addr;
  header_map headers;
  param_list query;
  // The pattern's capture groups, in order.
  std::vector<std::string> path_params;

  // The first value of a header, or "" when it is absent.
  std::string header(std::string_view name) const;
  std::optional<std::string> query_value(std::string_view name) const { return find_param(query, name); }
};

// Writes one piece of a streamed answer; false once the client has gone away.
using stream_writer = std::function<bool(std::string_view)>;

struct http_response {
  int status = 200;
  std::string content_type;  // empty: no body
  std::string body;
  param_list headers;
  // When set, the answer is sent in pieces as this function writes them (server-sent
  // events) instead of `body`. It runs after the handler has returned, so it must own
  // what it uses and must not hold a database connection between pieces.
  std::function<void(const stream_writer&)> stream;

  static http_response text(int status, std::string content_type, std::string body) {
    return {status, std::move(content_type), std::move(body), {}, {}};
  }
  static http_response no_content() { return {204, {}, {}, {}, {}}; }
  static http_response redirect(std::string location, int status = 302) {
    return {status, {}, {}, {{"Location", std::move(location)}}, {}};
  }
};

}  // namespace korvel::service
