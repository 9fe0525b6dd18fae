// The practice schedule and the exercise sessions: /v1/practice/... and /v1/exercises/....
#include <algorithm>
#include <variant>

#include "http/api_error.hpp"
#include "resources/practice/exercise_items.hpp"
#include "resources/practice/practice_stats.hpp"
#include "resources/practice/review_log_json.hpp"
#include "resources/practice/schedule.hpp"
#include "resources/practice/session_builder.hpp"
#include "resources/practice/sessions_model.hpp"
#include "resources/resources.hpp"
#include "server/request_context.hpp"

namespace korvel::service {

namespace {

using nlohmann::json;

// A request without a limit gets 12 words; one asking for more than 100 is cut to 100, not
// refused.
constexpr int default_word_sample = 12;
constexpr int max_word_sample = 100;
// The values the status filter accepts, compared exactly, capitals included.
constexpr std::string_view session_statuses[] = {"Pending",    "Generating", "Ready",
                                                 "InProgress", "Completed",  "Expired"};

// Only builds the 400, naming the parameter at fault in its details; the caller has to throw it.
api_error bad_parameter(const std::string& name, const std::string& message) {
  return api_error(400, "common.bad_request", message, {{"parameter", name}});
}

// There is no default group: a missing parameter is refused with the same 400 as an unknown name.
practice_group read_group(const http_request& request) {
  auto text = request.query_value("group");
  auto group = text ? parse_practice_group(*text) : std::nullopt;
  if (!group) {
    throw bad_parameter("group",
                        "group must be one of now, thisWeek, later, learning, settling, settled, rescued.");
  }
  return *group;
}

int read_limit(const http_request& request) {
  auto text = request.query_value("limit");
  if (!text) return default_word_sample;
  // std::stoi throws on text that is no number and on overflow, and stops quietly at trailing
  // text: "12x" gives 12 with `used` at 2 of 3 characters. These cases and numbers below 1 all end
  // in the 400 after the block.
  try {
    std::size_t used = 0;
    int limit = std::stoi(*text, &used);
    if (used == text->size() && limit >= 1) return std::min(limit, max_word_sample);
  } catch (const std::exception&) {
  }
  throw bad_parameter("limit", "limit must be a whole number from 1.");
}

// Both status and type may be repeated. One unknown value refuses the whole request, and a
// parameter that is absent leaves its list empty.
session_filter read_session_filter(const http_request& request) {
  session_filter filter;
  filter.statuses = find_params(request.query, "status");
  for (const auto& status : filter.statuses) {
    if (std::find(std::begin(session_statuses), std::end(session_statuses), status) ==
        std::end(session_statuses))
      throw bad_parameter("status", "Unknown session status \"" + status + "\".");
  }
  filter.types = find_params(request.query, "type");
  for (const auto& type : filter.types) {
    if (!is_exercise_type(type)) throw bad_parameter("type", "Unknown exercise type \"" + type + "\".");
  }
  if (auto since = request.query_value("createdAt[gte]")) {
    auto ms = parse_iso_time_ms(*since);
    if (!ms) throw bad_parameter("createdAt[gte]", "createdAt[gte] must be an ISO 8601 time with a zone.");
    // Session times are whole seconds, so the bound is rounded up: 1500 ms becomes 2, which keeps
    // out a session created at second 1, while 2000 ms stays 2. Negative times need no correction,
    // since truncation already rounds them up.
    filter.created_since = *ms / 1000 + (*ms % 1000 > 0 ? 1 : 0);
  }
  return filter;
}

// The session that can still be taken, or a new one being built. A learner who starts
// practising (`starting`) gets the words saved since an unstarted session was built.
std::string current_session_id(request_context& ctx, const word_scope& scope, bool starting = false) {
  // Expiry comes before the lookup, so that a stale session is not picked as the open one.
  expire_stale_sessions(ctx.db(), ctx.learner_id(), ctx.now());
  if (auto open = open_session_id(ctx.db(), scope)) {
    // The test of `starting` comes first, so a caller that only looks, such as the polled queue,
    // does not renew anything. A renewed session keeps its id and is built again.
    if (starting && renew_unstarted_session(ctx.db(), scope, *open, ctx.now()))
      build_in_background(ctx.config.database_path, *open);
    return *open;
  }
  // The row is created before the build starts, because the build is handed only the database path
  // and the id. The id is returned without waiting, so the caller may read a session that has no
  // items yet.
  auto id = create_session(ctx.db(), scope, "AppLaunch", ctx.now());
  build_in_background(ctx.config.database_path, id);
  return id;
}

api_error session_not_found() {
  return api_error(404, "exercises.session.not_found", "This practice session does not exist.");
}

// The answer to a session's refusal.
api_error refusal_error(const session_refusal& refusal) {
  // The incomplete case leaves the switch for the return at the end, so that every path gives an
  // error. A new reason needs its own case, or it would be reported as unanswered items.
  switch (refusal.why) {
    case session_refusal::reason::session_not_found:
      return session_not_found();
    case session_refusal::reason::item_not_found:
      return api_error(404, "exercises.item.not_found", "This item is not part of the session.");
    case session_refusal::reason::not_in_progress:
      return api_error(409, "exercises.session.not_in_progress",
                       "This practice session cannot be answered now.", {{"status", refusal.status}});
    case session_refusal::reason::incomplete:
      break;
  }
  return api_error(409, "exercises.session.incomplete_pass", "Some items of this session have no answer yet.",
                   {{"unanswered", refusal.unanswered}});
}

// Unwraps a model's outcome: a refusal is thrown as its HTTP error, otherwise the result is
// returned. The reference points into `outcome`, so with a temporary it must be copied or used
// within the same full expression, as both callers do.
template <typename Result>
const Result& accepted(const session_outcome<Result>& outcome) {
  if (const auto* refusal = std::get_if<session_refusal>(&outcome)) throw refusal_error(*refusal);
  return std::get<Result>(outcome);
}

// An ExerciseSession.
json session_json(const practice_session& session) {
  json items = json::array();
  for (const auto& item : session.items) {
    json out = {{"id", item.id},
                {"type", item.type},
                {"position", item.position},
                {"prompt", item.prompt},
                {"gradedBy", item.graded_by}};
    // A null or empty key is left out of the item altogether, so clients must not expect the
    // member to be there.
    if (!item.answer_key.empty()) out["answerKey"] = item.answer_key;
    items.push_back(std::move(out));
  }
  return {{"id", session.id},
          {"status", session.status},
          {"source", session.source},
          {"itemCount", session.items.size()},
          {"items", std::move(items)},
          {"totalScore", session.total_score ? json(*session.total_score) : json(nullptr)},
          {"createdAt", iso8601(session.created_at)},
          {"words", session.words},
          {"hasChallenge", session.has_challenge}};
}

// A SessionCompletion.
json completion_json(const session_completion& completion) {
  return {{"sessionId", completion.session_id},
          {"score", completion.score},
          {"completionTimeMs", completion.completion_time_ms},
          {"countsTowardLeaderboard", completion.counts_toward_leaderboard},
          {"streakCredited", completion.streak_credited},
          {"currentStreak", completion.current_streak}};
}

// A missing time is sent as an explicit null, which keeps the member in the response.
json optional_time(const std::optional<unix_seconds>& time) {
  return time ? json(iso8601(*time)) : json(nullptr);
}

// The words of a schedule group: {words: [PracticeWord], total}.
json group_words_json(const group_words& group) {
  json words = json::array();
  for (const auto& word : group.words) {
    // The id is sent as text: as a JSON number, one above 2^53 would lose digits in clients that
    // read numbers as doubles.
    words.push_back({{"vocabularyId", std::to_string(word.vocabulary_id)},
                     {"lemma", word.lemma},
                     {"partOfSpeech", word.part_of_speech},
                     {"dueAt", iso8601(word.due_at)},
                     {"leitnerBox", word.box}});
  }
  return {{"words", std::move(words)}, {"total", group.total}};
}

json answer_counts_json(const answer_counts& answers) {
  return {{"correct", answers.correct}, {"total", answers.total}};
}

// An ExerciseStats.
json exercise_stats_json(const exercise_statistics& stats) {
  json by_type = json::array();
  // Each entry is the shared {correct, total} shape with the type added to it.
  for (const auto& [type, answers] : stats.accuracy_by_type) {
    json entry = answer_counts_json(answers);
    entry["type"] = type;
    by_type.push_back(std::move(entry));
  }
  json trend = json::array();
  // The trend's entries carry no date, so a day is known only by its position: keep the order and
  // do not drop days without answers here.
  for (const auto& day : stats.accuracy_trend) trend.push_back(answer_counts_json(day));
  return {{"memoryBands",
           {{"learning", stats.learning}, {"settling", stats.settling}, {"settled", stats.settled}}},
          {"quickPracticeWordCount", stats.quick_practice_word_count},
          {"nextDueAt", optional_time(stats.next_due_at)},
          {"rescuedCount", stats.rescued_count},
          {"activeDaysThisWeek", stats.active_days_this_week},
          {"weeklyProgress", stats.weekly_progress},
          {"currentStreak", stats.current_streak},
          {"overallAccuracy", stats.overall_accuracy},
          {"accuracyByType", std::move(by_type)},
          {"accuracyTrend", std::move(trend)}};
}

// Expires stale sessions before reading, so the returned status is current as of this request. The
// lookup takes the learner's id as well as the session's, and finding nothing becomes a 404.
practice_session session_or_404(request_context& ctx, const std::string& id) {
  expire_stale_sessions(ctx.db(), ctx.learner_id(), ctx.now());
  auto session = find_session(ctx.db(), ctx.learner_id(), id);
  if (!session) throw session_not_found();
  return *session;
}

// GET /v1/practice/queue
http_response show_practice_queue(request_context& ctx) {
  // The queue asks for a session only when words are due; with none due, this request neither
  // opens nor builds one.
  auto scope = active_word_scope(ctx.db(), ctx.learner_id());
  auto counts = queue_counts(ctx.db(), scope, ctx.now());
  json queue = {{"dueWordCount", counts.due_word_count},
                {"nextDueAt", optional_time(counts.next_due_at)},
                {"reviewedToday", counts.reviewed_today},
                {"items", json::array()}};
  // Due words get their questions written at once; the client polls until they are there.
  if (counts.due_word_count > 0) {
    // `starting` stays false here: repeated polling must not keep renewing an unstarted session.
    auto session = session_or_404(ctx, current_session_id(ctx, scope));
    // In any other status, such as while the session is being built, `items` remains the empty
    // array set above, which tells the client to ask again.
    if (session.status == "Ready" || session.status == "InProgress")
      queue["items"] = session_json(session)["items"];
  }
  return data_response(queue);
}

// GET /v1/practice/words
http_response list_practice_words(request_context& ctx) {
  // Both parameters are read before the database is touched, so a bad one is refused without any
  // query.
  auto group = read_group(ctx.request);
  auto limit = read_limit(ctx.request);
  auto scope = active_word_scope(ctx.db(), ctx.learner_id());
  return data_response(group_words_json(practice_words(ctx.db(), scope, group, limit, ctx.now())));
}

// GET /v1/practice/words/ids
http_response list_practice_word_ids(request_context& ctx) {
  // Takes no limit, unlike the word list: a `limit` in the query is ignored.
  auto group = read_group(ctx.request);
  auto scope = active_word_scope(ctx.db(), ctx.learner_id());
  return data_response(practice_word_ids(ctx.db(), scope, group, ctx.now()));
}

// GET /v1/practice/words/{vocabularyId}/log
http_response show_word_log(request_context& ctx) {
  auto log = word_log(ctx.db(), ctx.learner_id(), ctx.path_param("vocabularyId"));
  if (!log) throw api_error(404, "vocabulary.vocabulary.not_found", "This word is not saved.");
  return data_response(review_log_json(*log));
}

// GET /v1/exercises/stats
http_response show_exercise_stats(request_context& ctx) {
  auto stats = exercise_stats(ctx.db(), active_word_scope(ctx.db(), ctx.learner_id()), ctx.now());
  return data_response(exercise_stats_json(stats));
}

// GET /v1/exercises/sessions
http_response list_practice_sessions(request_context& ctx) {
  auto page = read_page_request(ctx.request);
  auto filter = read_session_filter(ctx.request);
  // Expiry runs before the listing, so that both the status filter and the statuses shown reflect
  // the current time.
  expire_stale_sessions(ctx.db(), ctx.learner_id(), ctx.now());
  auto sessions = list_sessions(ctx.db(), active_word_scope(ctx.db(), ctx.learner_id()), filter, page);
  json items = json::array();
  for (const auto& session : sessions.items) items.push_back(session_json(session));
  return page_response(items, page, sessions.total);
}

// GET /v1/exercises/sessions/current
http_response current_practice_session(request_context& ctx) {
  // This GET can write: it may expire sessions, create one, or renew an unstarted one. The session
  // is loaded by id only after that, so the response shows the state that results.
  auto scope = active_word_scope(ctx.db(), ctx.learner_id());
  return data_response(session_json(session_or_404(ctx, current_session_id(ctx, scope, true))));
}

// GET /v1/exercises/sessions/{id}
http_response show_practice_session(request_context& ctx) {
  return data_response(session_json(session_or_404(ctx, ctx.path_param("id"))));
}

// DELETE /v1/exercises/sessions/{id}
http_response abandon_practice_session(request_context& ctx) {
  // A false result means there was no such session to delete, and is answered with a 404 rather
  // than a silent success.
  if (!delete_session(ctx.db(), ctx.learner_id(), ctx.path_param("id"))) throw session_not_found();
  return http_response::no_content();
}

// POST /v1/exercises/sessions/{id}/items/{itemId}/attempts
http_response answer_item(request_context& ctx) {
  // The attempt must be judged by the session's status as of now, so stale sessions are expired
  // first.
  expire_stale_sessions(ctx.db(), ctx.learner_id(), ctx.now());
  // The body fits the contract: the answer is an object and the time a whole number of
  // milliseconds from 0 to max_response_time_ms.
  const auto& body = ctx.json_body();
  // Reading a member of a const json with [] requires that it exists, so these reads depend on the
  // contract check having passed.
  item_answer answer{body["submittedAnswer"], body["responseTimeMs"].get<std::int64_t>()};
  // `auto` copies the grade out of the temporary outcome, which is gone after this statement;
  // `const auto&` would dangle.
  auto grade = accepted(submit_attempt(ctx.db(), ctx.learner_id(), ctx.path_param("id"),
                                       ctx.path_param("itemId"), answer, ctx.now()));
  return data_response({{"isCorrect", grade.is_correct}, {"correctAnswer", grade.correct_answer}});
}

// POST /v1/exercises/sessions/{id}/complete
http_response complete_practice_session(request_context& ctx) {
  // As with answering, expiry goes first. Completing a session with unanswered items gives a 409
  // that carries their number.
  expire_stale_sessions(ctx.db(), ctx.learner_id(), ctx.now());
  return data_response(completion_json(
      accepted(complete_session(ctx.db(), ctx.learner_id(), ctx.path_param("id"), ctx.now()))));
}

// GET /v1/exercises/sessions/{id}/result
http_response show_session_result(request_context& ctx) {
  // No result at all means a 404, while a result without attempts gives an empty list.
  auto attempts = session_result(ctx.db(), ctx.learner_id(), ctx.path_param("id"));
  if (!attempts) throw session_not_found();
  json list = json::array();
  for (const auto& attempt : *attempts) {
    list.push_back({{"exerciseItemId", attempt.item_id},
                    {"isCorrect", attempt.is_correct},
                    {"submittedAnswer", attempt.submitted_answer},
                    {"correctAnswer", attempt.correct_answer}});
  }
  return data_response({{"attempts", std::move(list)}});
}

}  // namespace

// The handlers are local to this file, so a new one can be reached only once it is added here. The
// names in braces must match those the handlers pass to path_param.
void register_practice_routes(route_table& routes) {
  routes.add("GET", "/v1/practice/queue", show_practice_queue);
  routes.add("GET", "/v1/practice/words", list_practice_words);
  routes.add("GET", "/v1/practice/words/ids", list_practice_word_ids);
  routes.add("GET", "/v1/practice/words/{vocabularyId}/log", show_word_log);
  routes.add("GET", "/v1/exercises/stats", show_exercise_stats);
  routes.add("GET", "/v1/exercises/sessions", list_practice_sessions);
  // "current" would also fit the {id} pattern of the next route. Keep this one ahead of it unless
  // the route table is known to prefer literal paths.
  routes.add("GET", "/v1/exercises/sessions/current", current_practice_session);
  routes.add("GET", "/v1/exercises/sessions/{id}", show_practice_session);
  routes.add("DELETE", "/v1/exercises/sessions/{id}", abandon_practice_session);
  routes.add("POST", "/v1/exercises/sessions/{id}/items/{itemId}/attempts", answer_item);
  routes.add("POST", "/v1/exercises/sessions/{id}/complete", complete_practice_session);
  routes.add("GET", "/v1/exercises/sessions/{id}/result", show_session_result);
}

}  // namespace korvel::service
