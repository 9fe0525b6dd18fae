/*
 * Looks up headers and parameters by name: header names ignore ASCII case, while parameter names
 * must match exactly.
 */
#include "http/http_types.hpp"
#include "text/ascii_case.hpp"

#include <algorithm>

namespace korvel::service {

// Names that differ only in case, such as "ETag" and "etag", order neither before the other, so
// the multimap treats them as one key.
bool case_insensitive_less::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return lower_ascii(x) < lower_ascii(y); });
}

std::optional<std::string> find_param(const param_list& params, std::string_view name) {
  for (const auto& [key, value] : params) {
    if (key == name) return value;
  }
  return std::nullopt;
}

std::vector<std::string> find_params(const param_list& params, std::string_view name) {
  std::vector<std::string> out;
  for (const auto& [key, value] : params) {
    if (key == name) out.push_back(value);
  }
  return out;
}

std::string http_request::header(std::string_view name) const {
  auto found = headers.find(name);
  return found == headers.end() ? std::string() : found->second;
}

}  // namespace korvel::service
