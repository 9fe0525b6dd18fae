// Challenges ("duels"): a completed session turned into a link that others answer. A session
// has one open challenge at a time; it takes new opponents for 24 hours, and once it ran out
// the session can be sent again under a new token. The creator's own list keeps
// a challenge while it is open, once anyone has answered it, and for a week after an
// unanswered one ran out (so the program can show that nobody came).
#include <algorithm>

#include "crypto/crypto.hpp"
#include "http/api_error.hpp"
#include "resources/practice/challenge_board.hpp"
#include "resources/practice/challenges_model.hpp"
#include "resources/practice/display_name.hpp"
#include "resources/resources.hpp"
#include "server/request_context.hpp"

namespace korvel::service {

namespace {

using nlohmann::json;

constexpr unix_seconds challenge_lifetime = 24 * 3600;
constexpr unix_seconds listed_after_expiry = 7 * 86'400;
constexpr int default_sent_limit = 10;

api_error challenge_not_found() {
  return api_error(404, "challenge.challenge.not_found", "There is no such challenge.");
}

json challenge_json(const challenge_record& challenge) {
  return {{"token", challenge.token},
          {"sourceExerciseSessionId", challenge.session_id},
          {"createdAt", iso8601(challenge.created_at)},
          {"expiresAt", iso8601(challenge.expires_at)}};
}

// POST /v1/challenges
http_response create_challenge(request_context& ctx) {
  const auto& body = ctx.json_body();
  auto session_id = body["sourceExerciseSessionId"].get<std::string>();
  auto name = read_display_name(body);
  auto& db = ctx.db();
  transaction tx(db);
  auto session = find_challenge_source(db, ctx.learner_id(), session_id);
  if (!session) throw api_error(404, "exercises.session.not_found", "This practice session does not exist.");
  if (session->status != "Completed") {
    throw api_error(409, "challenge.source_session.not_completed", "Only a completed session can be sent.");
  }
  if (session->word_item_count == 0) {
    throw api_error(409, "challenge.source_session.no_word_items",
                    "This session has no questions about words.");
  }
  // An open challenge is shared again; one that ran out is never re-sent: a new one is made.
  auto existing = latest_challenge_of_session(db, session_id);
  if (existing && existing->expires_at > ctx.now()) return data_response(challenge_json(*existing), 201);
  challenge_record challenge{random_token(18), session_id, ctx.now(), ctx.now() + challenge_lifetime};
  insert_challenge(db, challenge, ctx.learner_id(), name);
  tx.commit();
  return data_response(challenge_json(challenge), 201);
}

// GET /v1/challenges
http_response list_sent_challenges(request_context& ctx) {
  int limit = default_sent_limit;
  if (auto text = ctx.request.query_value("limit")) {
    try {
      limit = std::clamp(std::stoi(*text), 1, 100);
    } catch (const std::exception&) {
      throw api_error(400, "common.bad_request", "limit must be a whole number from 1.",
                      {{"parameter", "limit"}});
    }
  }
  auto sent = find_sent_challenges(ctx.db(), ctx.learner_id(), ctx.now(), listed_after_expiry, limit);
  json challenges = json::array();
  for (const auto& item : sent.items) {
    auto challenge = challenge_json(item.challenge);
    challenge["opponents"] = json::array();
    for (const auto& opponent : item.opponents) {
      challenge["opponents"].push_back(
          {{"displayName", opponent.display_name}, {"score", double(opponent.score_tenths) / 10.0}});
    }
    auto your_score = completion_score(item.completion);
    challenge["yourScore"] = your_score ? json(*your_score) : json(nullptr);
    challenge["itemCount"] = item.item_count;
    challenge["isExpired"] = item.challenge.expires_at <= ctx.now();
    challenge.erase("expiresAt");
    challenges.push_back(std::move(challenge));
  }
  return data_response({{"challenges", std::move(challenges)}, {"total", sent.total}});
}

// GET /v1/challenges/by-session/{sessionId}
http_response challenge_of_session(request_context& ctx) {
  auto challenge = latest_challenge_of_session(ctx.db(), ctx.path_param("sessionId"), ctx.learner_id());
  if (!challenge) throw challenge_not_found();
  return data_response(challenge_json(*challenge));
}

// GET /v1/challenges/{token}
http_response show_challenge(request_context& ctx) {
  auto& db = ctx.db();
  auto found = find_challenge(db, ctx.path_param("token"));
  if (!found) throw challenge_not_found();
  bool is_creator = found->creator_id == ctx.learner_id();
  // The creator keeps the board; others cannot open a link that has run out.
  if (!is_creator && found->challenge.expires_at <= ctx.now()) {
    throw api_error(410, "challenge.link.expired", "This challenge has expired.");
  }
  auto detail = challenge_json(found->challenge);
  detail["leaderboard"] = json::array();
  for (const auto& entry : challenge_leaderboard(db, found->challenge.token)) {
    detail["leaderboard"].push_back({{"displayName", entry.display_name},
                                     {"score", entry.score},
                                     {"isCreator", entry.is_creator},
                                     {"completedAt", iso8601(entry.completed_at)}});
  }
  return data_response(detail);
}

}  // namespace

void register_challenge_routes(route_table& routes) {
  routes.add("POST", "/v1/challenges", create_challenge);
  routes.add("GET", "/v1/challenges", list_sent_challenges);
  routes.add("GET", "/v1/challenges/by-session/{sessionId}", challenge_of_session);
  routes.add("GET", "/v1/challenges/{token}", show_challenge);
}

}  // namespace korvel::service
