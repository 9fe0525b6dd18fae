#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "clock.hpp"
#include "db/sqlite.hpp"

// The names learners chose for boards and the points the weekly board counts.
namespace korvel::service {

// The name a learner chose for boards; nothing when they chose none.
std::optional<std::string> board_name(connection& db, const std::string& learner_id);
void set_board_name(connection& db, const std::string& learner_id, const std::string& name);

struct board_points {
  std::string learner_id;
  std::string display_name;  // their board name, else their user name
  std::int64_t points = 0;   // right answers
};
// Right answers in the sessions in `language` completed after `since`, per learner, most
// first (then by user name): of `me` and of those who agreed to be on boards.
std::vector<board_points> points_since(connection& db, const std::optional<std::string>& language,
                                       unix_seconds since, const std::string& me);

}  // namespace korvel::service
