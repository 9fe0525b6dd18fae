#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "clock.hpp"
#include "db/page_request.hpp"
#include "db/sqlite.hpp"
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

// One question of a session. Its prompt and the answer key the client may see differ by
// exercise type, so they stay the documents the item makers wrote.
struct session_item {
  std::string id;
  std::string type;
  std::int64_t position = 0;
  nlohmann::json prompt;
  std::string graded_by;
  nlohmann::json answer_key;  // empty: the client is not given one
};

// A practice session with its items.
struct practice_session {
  std::string id;
  std::string status;
  std::string source;
  std::vector<session_item> items;
  std::optional<double> total_score;  // once completed
  unix_seconds created_at = 0;
  std::vector<std::string> words;  // the lemmas its items ask about
  bool has_challenge = false;
};

// The learner's session, or nothing when they have no such session.
std::optional<practice_session> find_session(connection& db, const std::string& learner_id,
                                             const std::string& id);
bool delete_session(connection& db, const std::string& learner_id, const std::string& id);

struct session_filter {
  std::vector<std::string> statuses;
  std::vector<std::string> types;
  std::optional<unix_seconds> created_since;
};
struct session_page {
  std::vector<practice_session> items;
  std::int64_t total;
};
session_page list_sessions(connection& db, const word_scope& scope, const session_filter& filter,
                           const page_request& page);

// Why a session refused an answer or its completion.
struct session_refusal {
  enum class reason { session_not_found, item_not_found, not_in_progress, incomplete };
  reason why;
  std::string status;           // not_in_progress: the session's status
  std::int64_t unanswered = 0;  // incomplete: the items without an answer
};
template <typename Result>
using session_outcome = std::variant<Result, session_refusal>;

// An answer as the learner sends it: the submitted answer (its shape is the item type's) and
// the time taken, from 0 to max_response_time_ms.
struct item_answer {
  nlohmann::json submitted_answer;
  std::int64_t response_time_ms = 0;
};
struct answer_grade {
  bool is_correct = false;
  nlohmann::json correct_answer;
};
// Grades and stores an answer; the first answer of an item stands, a repeat gives its grade again.
session_outcome<answer_grade> submit_attempt(connection& db, const std::string& learner_id,
                                             const std::string& session_id, const std::string& item_id,
                                             const item_answer& answer, unix_seconds now);

struct session_completion {
  std::string session_id;
  double score = 0;  // percent right, to one decimal place
  std::int64_t completion_time_ms = 0;
  bool counts_toward_leaderboard = false;
  bool streak_credited = false;
  std::int64_t current_streak = 0;
};
// Scores the session, moves its words in the schedule and credits the day; a repeat gives the
// same completion again.
session_outcome<session_completion> complete_session(connection& db, const std::string& learner_id,
                                                     const std::string& session_id, unix_seconds now);

struct session_attempt {
  std::string item_id;
  bool is_correct = false;
  nlohmann::json submitted_answer;
  nlohmann::json correct_answer;
};
// The session's answers in item order; nothing when the learner has no such session.
std::optional<std::vector<session_attempt>> session_result(connection& db, const std::string& learner_id,
                                                           const std::string& session_id);

// The days (in the learner's calendar) held in a row up to today, or up to yesterday while
// today is not held yet.
std::int64_t current_streak(connection& db, const std::string& learner_id, unix_seconds now);

}  // namespace korvel::service
