#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "clock.hpp"
#include "db/sqlite.hpp"

namespace korvel::service {

// Keeps the learner's onboarding answers as submitted; a second submission replaces the first.
void store_onboarding_answer(connection& db, const std::string& learner_id, const nlohmann::json& submission,
                             unix_seconds now);

}  // namespace korvel::service
