/*
 * Keeps the names learners choose for boards and adds up right answers per learner in SQL. The
 * board query reads the rows the setter writes, so saving a name changes what others see and also
 * puts the learner on their boards, even without the onboarding consent.
 */
#include "resources/practice/leaderboard_model.hpp"

namespace korvel::service {

std::optional<std::string> board_name(connection& db, const std::string& learner_id) {
  auto q = db.prepare("SELECT display_name FROM board_name WHERE learner_id = :learner");
  q->bind(":learner", learner_id);
  if (!q->step()) return std::nullopt;
  return q->text(0);
}

void set_board_name(connection& db, const std::string& learner_id, const std::string& name) {
  // Needs learner_id to be unique in board_name: a second name then replaces the first.
  auto q = db.prepare(
      "INSERT INTO board_name (learner_id, display_name) VALUES (:learner, :name)"
      " ON CONFLICT (learner_id) DO UPDATE SET display_name = excluded.display_name");
  q->bind(":learner", learner_id).bind(":name", name).run();
}

std::vector<board_points> points_since(connection& db, const std::optional<std::string>& language,
                                       unix_seconds since, const std::string& me) {
  // IS, unlike =, lets a null language match sessions stored without one. A completed session with
  // no right answer still gives its learner a row, with 0 points.
  auto rows = db.prepare(
      "SELECT l.id, COALESCE(b.display_name, l.username),"
      " SUM((SELECT COUNT(*) FROM exercise_attempt a WHERE a.session_id = s.id AND a.is_correct = 1)) AS "
      "points"
      " FROM exercise_session s JOIN learner l ON l.id = s.learner_id"
      " LEFT JOIN board_name b ON b.learner_id = l.id"
      " LEFT JOIN onboarding_answer o ON o.learner_id = l.id"
      " WHERE s.status = 'Completed' AND s.completed_at > :since AND s.language IS :language"
      " AND (l.id = :me OR b.learner_id IS NOT NULL OR json_extract(o.submission, '$.leaderboardOptIn') = 1)"
      " GROUP BY l.id ORDER BY points DESC, l.username");
  rows->bind(":since", since).bind(":language", language).bind(":me", me);
  std::vector<board_points> board;
  while (rows->step()) board.push_back({rows->text(0), rows->text(1), rows->integer(2)});
  return board;
}

}  // namespace korvel::service
