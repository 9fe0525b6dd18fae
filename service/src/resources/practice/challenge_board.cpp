#include "resources/practice/challenge_board.hpp"

#include <algorithm>

#include "clock.hpp"

namespace korvel::service {

using nlohmann::json;

json completion_score(const std::optional<std::string>& completion) {
  if (!completion) return nullptr;
  auto parsed = json::parse(*completion, nullptr, false);
  return parsed.is_object() && parsed.contains("score") ? parsed["score"] : json(nullptr);
}

json challenge_leaderboard(connection& db, const std::string& token) {
  json board = json::array();
  auto creator = db.prepare(
      "SELECT c.display_name, s.completion, COALESCE(s.completed_at, c.created_at)"
      " FROM challenge c JOIN exercise_session s ON s.id = c.session_id WHERE c.token = :token");
  creator->bind(":token", token);
  if (!creator->step()) return board;
  auto score = completion_score(creator->optional_text(1));
  board.push_back({{"displayName", creator->text(0)},
                   {"score", score.is_null() ? json(0) : score},
                   {"isCreator", true},
                   {"completedAt", iso8601(creator->integer(2))}});
  auto entries = db.prepare(
      "SELECT display_name, score_tenths, completed_at FROM challenge_entry WHERE token = :token"
      " ORDER BY completed_at, id");
  entries->bind(":token", token);
  while (entries->step()) {
    board.push_back({{"displayName", entries->text(0)},
                     {"score", double(entries->integer(1)) / 10.0},
                     {"isCreator", false},
                     {"completedAt", iso8601(entries->integer(2))}});
  }
  std::stable_sort(board.begin(), board.end(), [](const json& a, const json& b) {
    return a["score"].get<double>() > b["score"].get<double>();
  });
  return board;
}

}  // namespace korvel::service
