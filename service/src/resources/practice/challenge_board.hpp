#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "db/sqlite.hpp"

// The scores of one challenge: the creator's (their session's score) and every opponent's.
namespace korvel::service {

// The score in a completed session's stored completion, or null when it has none.
nlohmann::json completion_score(const std::optional<std::string>& completion);

// Entries {displayName, score, isCreator, completedAt}, highest score first (equal scores keep
// the creator first, then the order of answering); empty when the token names no challenge.
nlohmann::json challenge_leaderboard(connection& db, const std::string& token);

}  // namespace korvel::service
