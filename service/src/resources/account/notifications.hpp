#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "clock.hpp"
#include "db/sqlite.hpp"

namespace korvel::service {

// Adds an unread notification for the learner (for the service's own events, such as a
// digest of captured words); gives its id.
std::string add_notification(connection& db, std::string_view learner_id, std::string_view type,
                             const nlohmann::json& payload, unix_seconds now);

}  // namespace korvel::service
