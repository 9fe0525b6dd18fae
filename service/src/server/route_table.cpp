/*
 * Matches a request's method and path against the added templates, segment by segment. Templates
 * are split once when added and request paths on each lookup, both by the same function, so the
 * two sides agree on slashes. A lookup walks the whole table, since it wants the most literal
 * match and also the methods a 405 answer names. The match points into the table, so it has to be
 * used before another route is added.
 */
#include "server/route_table.hpp"

#include <stdexcept>

namespace korvel::service {

namespace {

// Empty segments are kept: "/a/" gives "a" and "", so it does not fit a template "/a".
std::vector<std::string> split_path(std::string_view path) {
  std::vector<std::string> segments;
  std::size_t start = path.starts_with('/') ? 1 : 0;
  while (start <= path.size()) {
    auto end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    segments.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return segments;
}

// "{}" names nothing and counts as literal text.
bool is_parameter(const std::string& segment) {
  return segment.size() > 2 && segment.front() == '{' && segment.back() == '}';
}

}  // namespace

void route_table::add(std::string method, std::string path_template, route_handler handler) {
  if (!path_template.starts_with('/'))
    throw std::invalid_argument("a route template begins with '/': " + path_template);
  auto segments = split_path(path_template);
  m_routes.push_back({std::move(method), std::move(path_template), std::move(segments), std::move(handler)});
}

route_table::lookup_result route_table::find(std::string_view method, std::string_view path) const {
  auto segments = split_path(path);
  lookup_result result;
  // Below zero, so that a template without literal segments can still win.
  int best_literals = -1;
  // HEAD is answered by the GET route, without the body.
  std::string_view wanted = method == "HEAD" ? std::string_view("GET") : method;
  std::vector<std::string> path_methods;
  for (const auto& candidate : m_routes) {
    if (candidate.segments.size() != segments.size()) continue;
    param_list params;
    int literals = 0;
    bool fits = true;
    for (std::size_t i = 0; i < segments.size() && fits; ++i) {
      const auto& part = candidate.segments[i];
      if (is_parameter(part)) {
        // A parameter needs a value: "/v1/sessions/" does not fit "/v1/sessions/{sessionId}".
        if (segments[i].empty())
          fits = false;
        else
          params.emplace_back(part.substr(1, part.size() - 2), segments[i]);
      } else if (part == segments[i]) {
        ++literals;
      } else {
        fits = false;
      }
    }
    if (!fits) continue;
    result.path_known = true;
    path_methods.push_back(candidate.method);
    if (candidate.method == "GET") path_methods.push_back("HEAD");
    // On equal literal counts the route added first stays.
    if (candidate.method != wanted || literals <= best_literals) continue;
    best_literals = literals;
    result.found = match{&candidate.handler, &candidate.path_template, std::move(params)};
  }
  if (result.path_known) {
    // Every path answers a preflight as well.
    path_methods.push_back("OPTIONS");
    for (const auto& name : path_methods) {
      if (result.allowed_methods.find(name) != std::string::npos) continue;
      result.allowed_methods += (result.allowed_methods.empty() ? "" : ", ") + name;
    }
  }
  return result;
}

std::vector<std::string> route_table::describe() const {
  std::vector<std::string> out;
  for (const auto& entry : m_routes) out.push_back(entry.method + " " + entry.path_template);
  return out;
}

}  // namespace korvel::service
