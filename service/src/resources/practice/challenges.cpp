// Challenges ("duels"): a completed session turned into a link that others answer. A session
// has one open challenge at a time; it takes new opponents for 24 hours, and once it ran out
// the session can be sent again under a new token. The creator's own list keeps
// a challenge while it is open, once anyone has answered it, and for a week after an
// unanswered one ran out (so the program can show that nobody came).
#include <algorithm>

#include "crypto/crypto.hpp"
#include "http/api_error.hpp"
#include "resources/practice/challenge_board.hpp"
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

json challenge_json(statement& row) {
  // token, session_id, created_at, expires_at
  return {{"token", row.text(0)},
          {"sourceExerciseSessionId", row.text(1)},
          {"createdAt", iso8601(row.integer(2))},
          {"expiresAt", iso8601(row.integer(3))}};
}

constexpr std::string_view challenge_columns = "c.token, c.session_id, c.created_at, c.expires_at";
// A session's newest challenge: the one it was sent with last.
constexpr std::string_view latest_of_session =
    " WHERE c.session_id = :id ORDER BY c.created_at DESC, c.rowid DESC LIMIT 1";

// POST /v1/challenges
http_response create_challenge(request_context& ctx) {
  const auto& body = ctx.json_body();
  auto session_id = body["sourceExerciseSessionId"].get<std::string>();
  auto name = read_display_name(body);
  auto& db = ctx.db();
  transaction tx(db);
  auto session = db.prepare(
      "SELECT status, (SELECT COUNT(*) FROM exercise_item i WHERE i.session_id = s.id AND i.word_ids <> "
      "'[]')"
      " FROM exercise_session s WHERE s.id = :id AND s.learner_id = :learner");
  session->bind(":id", session_id).bind(":learner", ctx.learner_id());
  if (!session->step())
    throw api_error(404, "exercises.session.not_found", "This practice session does not exist.");
  if (session->text(0) != "Completed") {
    throw api_error(409, "challenge.source_session.not_completed", "Only a completed session can be sent.");
  }
  if (session->integer(1) == 0) {
    throw api_error(409, "challenge.source_session.no_word_items",
                    "This session has no questions about words.");
  }
  // An open challenge is shared again; one that ran out is never re-sent: a new one is made.
  auto existing = db.prepare("SELECT " + std::string(challenge_columns) + " FROM challenge c" +
                             std::string(latest_of_session));
  existing->bind(":id", session_id);
  if (existing->step() && existing->integer(3) > ctx.now())
    return data_response(challenge_json(*existing), 201);
  auto token = random_token(18);
  auto insert = db.prepare(
      "INSERT INTO challenge (token, session_id, learner_id, display_name, created_at, expires_at)"
      " VALUES (:token, :session, :learner, :name, :now, :expires)");
  insert->bind(":token", token)
      .bind(":session", session_id)
      .bind(":learner", ctx.learner_id())
      .bind(":name", name)
      .bind(":now", ctx.now())
      .bind(":expires", ctx.now() + challenge_lifetime)
      .run();
  tx.commit();
  return data_response({{"token", token},
                        {"sourceExerciseSessionId", session_id},
                        {"createdAt", iso8601(ctx.now())},
                        {"expiresAt", iso8601(ctx.now() + challenge_lifetime)}},
                       201);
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
  auto& db = ctx.db();
  constexpr std::string_view listed =
      " FROM challenge c JOIN exercise_session s ON s.id = c.session_id WHERE c.learner_id = :learner"
      " AND (c.expires_at > :now OR c.expires_at > :now - :grace"
      " OR EXISTS (SELECT 1 FROM challenge_entry e WHERE e.token = c.token))";
  auto bind = [&](statement& q) {
    q.bind(":learner", ctx.learner_id()).bind(":now", ctx.now()).bind(":grace", listed_after_expiry);
  };
  auto count = db.prepare("SELECT COUNT(*)" + std::string(listed));
  bind(*count);
  count->step();
  auto rows = db.prepare("SELECT " + std::string(challenge_columns) +
                         ", s.completion, (SELECT COUNT(*) FROM exercise_item i WHERE i.session_id = s.id)" +
                         std::string(listed) + " ORDER BY c.created_at DESC, c.rowid DESC LIMIT :limit");
  bind(*rows);
  rows->bind(":limit", limit);
  json challenges = json::array();
  while (rows->step()) {
    auto challenge = challenge_json(*rows);
    auto opponents = db.prepare(
        "SELECT display_name, score_tenths FROM challenge_entry WHERE token = :token ORDER BY "
        "completed_at, id");
    opponents->bind(":token", rows->text(0));
    challenge["opponents"] = json::array();
    while (opponents->step()) {
      challenge["opponents"].push_back(
          {{"displayName", opponents->text(0)}, {"score", double(opponents->integer(1)) / 10.0}});
    }
    challenge["yourScore"] = completion_score(rows->optional_text(4));
    challenge["itemCount"] = rows->integer(5);
    challenge["isExpired"] = rows->integer(3) <= ctx.now();
    challenge.erase("expiresAt");
    challenges.push_back(std::move(challenge));
  }
  return data_response({{"challenges", std::move(challenges)}, {"total", count->integer(0)}});
}

// GET /v1/challenges/by-session/{sessionId}
http_response challenge_of_session(request_context& ctx) {
  auto q = ctx.db().prepare("SELECT " + std::string(challenge_columns) +
                            " FROM challenge c JOIN exercise_session s ON s.id = c.session_id"
                            " AND s.learner_id = :learner" +
                            std::string(latest_of_session));
  q->bind(":id", ctx.path_param("sessionId")).bind(":learner", ctx.learner_id());
  if (!q->step()) throw challenge_not_found();
  return data_response(challenge_json(*q));
}

// GET /v1/challenges/{token}
http_response show_challenge(request_context& ctx) {
  auto& db = ctx.db();
  auto q = db.prepare("SELECT " + std::string(challenge_columns) +
                      ", c.learner_id FROM challenge c WHERE c.token = :token");
  q->bind(":token", ctx.path_param("token"));
  if (!q->step()) throw challenge_not_found();
  bool is_creator = q->text(4) == ctx.learner_id();
  // The creator keeps the board; others cannot open a link that has run out.
  if (!is_creator && q->integer(3) <= ctx.now()) {
    throw api_error(410, "challenge.link.expired", "This challenge has expired.");
  }
  auto detail = challenge_json(*q);
  detail["leaderboard"] = challenge_leaderboard(db, q->text(0));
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
