#include "resources/practice/display_name.hpp"

#include "http/api_error.hpp"

namespace korvel::service {

namespace {
constexpr std::size_t max_display_name = 40;
}

std::string read_display_name(const nlohmann::json& body) {
  const auto invalid = [] {
    return api_error(400, "common.invalid_body", "displayName must hold 1 to 40 characters.",
                     {{"member", "displayName"}});
  };
  if (!body.contains("displayName") || !body["displayName"].is_string()) throw invalid();
  auto name = body["displayName"].get<std::string>();
  auto first = name.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) throw invalid();
  name = name.substr(first, name.find_last_not_of(" \t\r\n") - first + 1);
  if (name.size() > max_display_name) throw invalid();
  return name;
}

}  // namespace korvel::service
