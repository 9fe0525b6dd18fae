#pragma once

#include <string>

#include <nlohmann/json.hpp>

// The name a learner shows on boards and challenges: the body's `displayName`, trimmed, 1 to
// 40 bytes; anything else answers 400.
namespace korvel::service {

std::string read_display_name(const nlohmann::json& body);

}  // namespace korvel::service
