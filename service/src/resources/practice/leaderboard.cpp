// The weekly board of the active profile's language: each learner's right answers in the
// sessions they completed in the last seven days. Others appear on it only when they agreed to
// at onboarding or chose a name for boards; the learner always sees themself.
#include <map>

#include "http/api_error.hpp"
#include "resources/practice/display_name.hpp"
#include "resources/resources.hpp"
#include "resources/words/words_model.hpp"
#include "server/request_context.hpp"

namespace korvel::service {

namespace {

using nlohmann::json;

constexpr unix_seconds board_window = 7 * 86'400;
constexpr std::size_t board_size = 20;

std::optional<std::string> board_name(connection& db, const std::string& learner_id) {
  auto q = db.prepare("SELECT display_name FROM board_name WHERE learner_id = :learner");
  q->bind(":learner", learner_id);
  if (!q->step()) return std::nullopt;
  return q->text(0);
}

// GET /v1/leaderboard
http_response show_leaderboard(request_context& ctx) {
  auto& db = ctx.db();
  auto scope = active_word_scope(db, ctx.learner_id());
  auto rows = db.prepare(
      "SELECT l.id, COALESCE(b.display_name, l.username),"
      " SUM((SELECT COUNT(*) FROM exercise_attempt a WHERE a.session_id = s.id AND a.is_correct = 1)) AS "
      "points"
      " FROM exercise_session s JOIN learner l ON l.id = s.learner_id LEFT JOIN board_name b ON "
      "b.learner_id = l.id"
      " LEFT JOIN onboarding_answer o ON o.learner_id = l.id"
      " WHERE s.status = 'Completed' AND s.completed_at > :since AND s.language IS :language"
      " AND (l.id = :me OR b.learner_id IS NOT NULL OR json_extract(o.submission, '$.leaderboardOptIn') = "
      "1)"
      " GROUP BY l.id ORDER BY points DESC, l.username");
  rows->bind(":since", ctx.now() - board_window)
      .bind(":language", scope.language)
      .bind(":me", ctx.learner_id());
  json entries = json::array();
  std::int64_t rank = 0, previous = -1, position = 0;
  while (rows->step()) {
    ++position;
    auto points = rows->integer(2);
    if (points != previous) rank = position;  // equal scores share a rank
    previous = points;
    bool me = rows->text(0) == ctx.learner_id();
    if (entries.size() < board_size || me) {
      entries.push_back({{"rank", rank}, {"displayName", rows->text(1)}, {"score", points}, {"isMe", me}});
    }
  }
  auto own = board_name(db, ctx.learner_id());
  return data_response({{"displayName", own ? json(*own) : json(nullptr)}, {"entries", std::move(entries)}});
}

// PATCH /v1/leaderboard/name
http_response rename_on_leaderboard(request_context& ctx) {
  auto name = read_display_name(ctx.json_body());
  auto q = ctx.db().prepare(
      "INSERT INTO board_name (learner_id, display_name) VALUES (:learner, :name)"
      " ON CONFLICT (learner_id) DO UPDATE SET display_name = excluded.display_name");
  q->bind(":learner", ctx.learner_id()).bind(":name", name).run();
  return data_response({{"displayName", name}});
}

}  // namespace

void register_leaderboard_routes(route_table& routes) {
  routes.add("GET", "/v1/leaderboard", show_leaderboard);
  routes.add("PATCH", "/v1/leaderboard/name", rename_on_leaderboard);
}

}  // namespace korvel::service
