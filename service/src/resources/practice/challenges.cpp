// Challenges ("duels"): a completed session turned into a link that others answer. A session
// has at most one challenge; it takes new opponents for 24 hours. The creator's own list keeps
// a challenge while it is open, once anyone has answered it, and for a week after an
// unanswered one ran out (so the program can show that nobody came).
#include <algorithm>

#include "crypto/crypto.hpp"
#include "http/api_error.hpp"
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

// The creator's score: the source session's score.
json creator_score(const std::optional<std::string>& completion) {
  if (!completion) return nullptr;
  auto parsed = json::parse(*completion, nullptr, false);
  return parsed.is_object() && parsed.contains("score") ? parsed["score"] : json(nullptr);
}

}  // namespace

void register_challenge_routes(route_table& routes) {
  routes.add("POST", "/v1/challenges", [](request_context& ctx) {
    auto body = ctx.json_body();
    if (!body.contains("sourceExerciseSessionId") || !body["sourceExerciseSessionId"].is_string()) {
      throw api_error(400, "common.invalid_body", "sourceExerciseSessionId must be text.",
                      {{"member", "sourceExerciseSessionId"}});
    }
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
    auto existing =
        db.prepare("SELECT " + std::string(challenge_columns) + " FROM challenge c WHERE c.session_id = :id");
    existing->bind(":id", session_id);
    if (existing->step()) return data_response(challenge_json(*existing), 201);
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
  });

  routes.add("GET", "/v1/challenges", [](request_context& ctx) {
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
    auto rows =
        db.prepare("SELECT " + std::string(challenge_columns) +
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
      challenge["yourScore"] = creator_score(rows->optional_text(4));
      challenge["itemCount"] = rows->integer(5);
      challenge["isExpired"] = rows->integer(3) <= ctx.now();
      challenge.erase("expiresAt");
      challenges.push_back(std::move(challenge));
    }
    return data_response({{"challenges", std::move(challenges)}, {"total", count->integer(0)}});
  });

  routes.add("GET", "/v1/challenges/by-session/{sessionId}", [](request_context& ctx) {
    auto q = ctx.db().prepare("SELECT " + std::string(challenge_columns) +
                              " FROM challenge c WHERE c.session_id = :id AND c.learner_id = :learner");
    q->bind(":id", ctx.path_param("sessionId")).bind(":learner", ctx.learner_id());
    if (!q->step()) throw challenge_not_found();
    return data_response(challenge_json(*q));
  });

  routes.add("GET", "/v1/challenges/{token}", [](request_context& ctx) {
    auto& db = ctx.db();
    auto q =
        db.prepare("SELECT " + std::string(challenge_columns) +
                   ", c.learner_id, c.display_name, s.completion, s.completed_at"
                   " FROM challenge c JOIN exercise_session s ON s.id = c.session_id WHERE c.token = :token");
    q->bind(":token", ctx.path_param("token"));
    if (!q->step()) throw challenge_not_found();
    bool is_creator = q->text(4) == ctx.learner_id();
    // The creator keeps the board; others cannot open a link that has run out.
    if (!is_creator && q->integer(3) <= ctx.now()) {
      throw api_error(410, "challenge.link.expired", "This challenge has expired.");
    }
    auto detail = challenge_json(*q);
    json board = json::array();
    auto score = creator_score(q->optional_text(6));
    board.push_back({{"displayName", q->text(5)},
                     {"score", score.is_null() ? json(0) : score},
                     {"isCreator", true},
                     {"completedAt", iso8601(q->optional_integer(7).value_or(q->integer(2)))}});
    auto entries = db.prepare(
        "SELECT display_name, score_tenths, completed_at FROM challenge_entry WHERE token = :token");
    entries->bind(":token", ctx.path_param("token"));
    while (entries->step()) {
      board.push_back({{"displayName", entries->text(0)},
                       {"score", double(entries->integer(1)) / 10.0},
                       {"isCreator", false},
                       {"completedAt", iso8601(entries->integer(2))}});
    }
    std::stable_sort(board.begin(), board.end(), [](const json& a, const json& b) {
      return a["score"].get<double>() > b["score"].get<double>();
    });
    detail["leaderboard"] = std::move(board);
    return data_response(detail);
  });
}

}  // namespace korvel::service
