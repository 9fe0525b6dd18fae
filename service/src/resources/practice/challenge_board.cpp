/*
 * Builds the board of one challenge: the creator's row comes from their exercise session and goes
 * in first, the opponents' rows follow from `challenge_entry`, and a final sort puts them in order
 * of score.
 */
#include "resources/practice/challenge_board.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace korvel::service {

std::optional<double> completion_score(const std::optional<std::string>& completion) {
  if (!completion) return std::nullopt;
  auto parsed = nlohmann::json::parse(*completion, nullptr, false);
  // No score is not the same as 0 here: missing text, text that does not parse and a score that is
  // not a number all give nothing, and the caller decides what that counts as.
  if (!parsed.is_object() || !parsed.contains("score") || !parsed["score"].is_number()) return std::nullopt;
  return parsed["score"].get<double>();
}

std::vector<leaderboard_entry> challenge_leaderboard(connection& db, const std::string& token) {
  std::vector<leaderboard_entry> board;
  auto creator = db.prepare(
      "SELECT c.display_name, s.completion, COALESCE(s.completed_at, c.created_at)"
      " FROM challenge c JOIN exercise_session s ON s.id = c.session_id WHERE c.token = :token");
  creator->bind(":token", token);
  if (!creator->step()) return board;
  board.push_back({.display_name = creator->text(0),
                   .score = completion_score(creator->optional_text(1)).value_or(0),
                   .is_creator = true,
                   .completed_at = creator->integer(2)});
  auto entries = db.prepare(
      "SELECT display_name, score_tenths, completed_at FROM challenge_entry WHERE token = :token"
      " ORDER BY completed_at, id");
  entries->bind(":token", token);
  while (entries->step()) {
    // Opponents' scores are stored in tenths of a percent, so 667 becomes 66.7.
    board.push_back({.display_name = entries->text(0),
                     .score = double(entries->integer(1)) / 10.0,
                     .is_creator = false,
                     .completed_at = entries->integer(2)});
  }
  // A plain std::sort could shuffle equal scores and lose the order built above.
  std::stable_sort(board.begin(), board.end(),
                   [](const leaderboard_entry& a, const leaderboard_entry& b) { return a.score > b.score; });
  return board;
}

}  // namespace korvel::service
