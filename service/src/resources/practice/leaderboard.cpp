// The weekly board of the active profile's language: each learner's right answers in the
// sessions they completed in the last seven days. Others appear on it only when they agreed to
// at onboarding or chose a name for boards; the learner always sees themself.
#include <map>

#include "http/api_error.hpp"
#include "resources/practice/display_name.hpp"
#include "resources/practice/leaderboard_model.hpp"
#include "resources/resources.hpp"
#include "resources/words/words_model.hpp"
#include "server/request_context.hpp"

namespace korvel::service {

namespace {

using nlohmann::json;

constexpr unix_seconds board_window = 7 * 86'400;
constexpr std::size_t board_size = 20;

// GET /v1/leaderboard
http_response show_leaderboard(request_context& ctx) {
  auto& db = ctx.db();
  auto scope = active_word_scope(db, ctx.learner_id());
  json entries = json::array();
  std::int64_t rank = 0, previous = -1, position = 0;
  for (const auto& row : points_since(db, scope.language, ctx.now() - board_window, ctx.learner_id())) {
    ++position;
    auto points = row.points;
    if (points != previous) rank = position;  // equal scores share a rank
    previous = points;
    bool me = row.learner_id == ctx.learner_id();
    if (entries.size() < board_size || me) {
      entries.push_back({{"rank", rank}, {"displayName", row.display_name}, {"score", points}, {"isMe", me}});
    }
  }
  auto own = board_name(db, ctx.learner_id());
  return data_response({{"displayName", own ? json(*own) : json(nullptr)}, {"entries", std::move(entries)}});
}

// PATCH /v1/leaderboard/name
http_response rename_on_leaderboard(request_context& ctx) {
  auto name = read_display_name(ctx.json_body());
  set_board_name(ctx.db(), ctx.learner_id(), name);
  return data_response({{"displayName", name}});
}

}  // namespace

void register_leaderboard_routes(route_table& routes) {
  routes.add("GET", "/v1/leaderboard", show_leaderboard);
  routes.add("PATCH", "/v1/leaderboard/name", rename_on_leaderboard);
}

}  // namespace korvel::service
