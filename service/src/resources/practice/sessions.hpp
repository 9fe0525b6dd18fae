#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "clock.hpp"
#include "db/sqlite.hpp"
#include "http/api_error.hpp"
#include "resources/practice/session_memory.hpp"
#include "resources/words/words_model.hpp"

namespace korvel::analysis {
class wordnet;
}

// Practice sessions. A new session is Pending; the builder (session_builder.hpp) takes it to
// Generating and, with its items written, to Ready. The first answer makes it InProgress and
// the completion Completed. A session left unfinished for a week is Expired.
namespace korvel::service {

inline constexpr std::size_t session_word_count = 10;
inline constexpr unix_seconds session_lifetime = 7 * 86'400;
// No answer takes longer than its session lives.
inline constexpr std::int64_t max_response_time_ms = session_lifetime * 1000;
// A day counts towards the streak once this many answers of finished sessions fall on it.
inline constexpr std::int64_t answers_to_hold_a_day = 5;
// The answers of one day that fill its bar of the week.
inline constexpr std::int64_t daily_answer_goal = 20;

// A new Pending session of the learner's active profile; gives its id.
std::string create_session(connection& db, const word_scope& scope, std::string_view source,
                           unix_seconds now);
// Picks the session's words and writes its items; Pending -> Generating -> Ready.
void build_session(connection& db, const std::string& session_id, const analysis::wordnet* lexicon);

// A Ready session nobody has answered yet is built again when words saved since it was built
// would now be among its words (the learner saved a word while it waited): it keeps its id and
// goes back to Pending. Gives whether it did; the caller queues the build.
bool renew_unstarted_session(connection& db, const word_scope& scope, const std::string& session_id,
                             unix_seconds now);

// The learner's session that can still be taken (Pending, Generating, Ready or InProgress).
std::optional<std::string> open_session_id(connection& db, const word_scope& scope);
void expire_stale_sessions(connection& db, const std::string& learner_id, unix_seconds now);

// An ExerciseSession, or nothing when the learner has no such session.
std::optional<nlohmann::json> find_session(connection& db, const std::string& learner_id,
                                           const std::string& id);
bool delete_session(connection& db, const std::string& learner_id, const std::string& id);

struct session_filter {
  std::vector<std::string> statuses;
  std::vector<std::string> types;
  std::optional<unix_seconds> created_since;
};
struct session_page {
  nlohmann::json items;
  std::int64_t total;
};
session_page list_sessions(connection& db, const word_scope& scope, const session_filter& filter,
                           const page_request& page);

// Grades and stores an answer (`body`: an attempt as the contract describes it); the first
// answer of an item stands, a repeat gives its grade again.
nlohmann::json submit_attempt(connection& db, const std::string& learner_id, const std::string& session_id,
                              const std::string& item_id, const nlohmann::json& body, unix_seconds now);
// Scores the session, moves its words in the schedule and credits the day; a repeat gives the
// same completion again.
nlohmann::json complete_session(connection& db, const std::string& learner_id, const std::string& session_id,
                                unix_seconds now);
// {attempts: [SessionAttempt]} in item order.
nlohmann::json session_result(connection& db, const std::string& learner_id, const std::string& session_id);

// The days (in the learner's calendar) held in a row up to today, or up to yesterday while
// today is not held yet.
std::int64_t current_streak(connection& db, const std::string& learner_id, unix_seconds now);

}  // namespace korvel::service
