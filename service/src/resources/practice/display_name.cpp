#include "resources/practice/display_name.hpp"

#include "http/body_reader.hpp"
#include "http/text_length.hpp"

namespace korvel::service {

namespace {
constexpr std::size_t max_display_name = 40;
}

std::optional<std::string> clean_display_name(const std::string& text) {
  auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::nullopt;
  auto name = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  if (character_count(name) > max_display_name) return std::nullopt;
  return name;
}

std::string read_display_name(const nlohmann::json& body) {
  // The contract holds its type and length; a name of spaces alone is refused here.
  auto name = clean_display_name(body["displayName"].get<std::string>());
  if (!name) body_reader::reject("displayName", "must hold 1 to 40 characters besides spaces.");
  return *name;
}

}  // namespace korvel::service
