#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// The name a learner shows on boards and challenges: trimmed, 1 to 40 bytes.
namespace korvel::service {

// The name trimmed, or nothing when it is empty or too long.
std::optional<std::string> clean_display_name(const std::string& text);
// The body's `displayName`, cleaned; anything else answers 400.
std::string read_display_name(const nlohmann::json& body);

}  // namespace korvel::service
