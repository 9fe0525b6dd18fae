#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http/http_types.hpp"

namespace korvel::service {

class request_context;
using route_handler = std::function<http_response(request_context&)>;

// The service's routes. A template is a path whose segments are either literal or a
// named parameter, written as in the contract: "/v1/user-vocabularies/{id}".
class route_table {
 public:
  void add(std::string method, std::string path_template, route_handler handler);

  struct match {
    const route_handler* handler;
    const std::string* path_template;
    param_list path_params;  // names without braces, values as they came in the path
  };
  struct lookup_result {
    std::optional<match> found;
    bool path_known = false;      // some route has this path, perhaps with another method
    std::string allowed_methods;  // for a known path: "GET, HEAD, POST, OPTIONS", say
  };
  // Among the routes whose template fits the path, the one with the most literal
  // segments wins, so "/v1/sessions/current" is chosen over "/v1/sessions/{sessionId}".
  lookup_result find(std::string_view method, std::string_view path) const;

  // "GET /v1/preferences" for every route, in the order added.
  std::vector<std::string> describe() const;

 private:
  struct route {
    std::string method;
    std::string path_template;
    std::vector<std::string> segments;
    route_handler handler;
  };
  std::vector<route> m_routes;
};

}  // namespace korvel::service
