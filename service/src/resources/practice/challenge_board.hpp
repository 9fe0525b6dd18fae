#pragma once

#include <optional>
#include <string>
#include <vector>

#include "clock.hpp"
#include "db/sqlite.hpp"

// The scores of one challenge: the creator's (their session's score) and every opponent's.
namespace korvel::service {

// The score in a completed session's stored completion, if it has one.
std::optional<double> completion_score(const std::optional<std::string>& completion);

struct leaderboard_entry {
  std::string display_name;
  double score = 0;  // percent right
  bool is_creator = false;
  unix_seconds completed_at = 0;
};

// Highest score first (equal scores keep the creator first, then the order of answering); empty
// when the token names no challenge. A creator's session without a score counts as 0.
std::vector<leaderboard_entry> challenge_leaderboard(connection& db, const std::string& token);

}  // namespace korvel::service
