/*
 * Keeps practice sessions, their items and their answers as SQLite rows and turns those rows into
 * the types callers see. A session's life runs through create_session, build_session,
 * submit_attempt and complete_session, which meet only in the database: the status column decides
 * what each may do next. Grades are stored with the answers as they arrive, and completion folds
 * them into word reviews, a score and the day's streak. Completed sessions are in turn what the
 * streak is counted from, so completion and current_streak share the same helpers. JSON columns
 * whose text does not parse are read as empty values rather than raising an error.
 */
#include "resources/practice/sessions_model.hpp"

#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <set>

#include "crypto/crypto.hpp"
#include "resources/account/preferences_store.hpp"
#include "resources/practice/exercise_items.hpp"
#include "resources/practice/grading.hpp"
#include "resources/practice/learner_calendar.hpp"
#include "resources/practice/phrase_items.hpp"
#include "resources/practice/practice_phrase.hpp"
#include "resources/practice/practice_word.hpp"
#include "resources/practice/schedule.hpp"
#include "text/json_text.hpp"

namespace korvel::service {

namespace {

using nlohmann::json;

// Covers both an unknown id and a session of another learner, since load_session does not tell the
// two apart.
session_refusal missing_session_refusal() {
  return {session_refusal::reason::session_not_found, {}, 0};
}

// The status travels with the refusal so that the caller can tell, say, an Expired session from a
// Completed one.
session_refusal not_in_progress(const std::string& status) {
  return {session_refusal::reason::not_in_progress, status, 0};
}

// With exceptions switched off, the parser returns a discarded value for bad text, and the
// fallback takes its place. The fallback also sets the shape callers get: an array where they loop
// over a list, an object where they look up keys.
json parsed(const std::string& text, json fallback) {
  auto value = json::parse(text, nullptr, false);
  return value.is_discarded() ? fallback : value;
}

// Entries that are not integers are skipped and anything but an array gives an empty list, so [4,
// "x", 9] yields 4 and 9.
std::vector<std::int64_t> id_list(const json& value) {
  std::vector<std::int64_t> ids;
  if (value.is_array()) {
    for (const auto& id : value) {
      if (id.is_number_integer()) ids.push_back(id.get<std::int64_t>());
    }
  }
  return ids;
}

// One exercise_session row as stored, before its items are read. The completion is absent while
// the column is NULL; a column with unreadable text gives an empty object instead, which still
// counts as present.
struct session_row {
  std::string id;
  std::string learner_id;
  std::optional<std::string> language;
  std::string status;
  std::string source;
  json words;
  unix_seconds created_at = 0;
  std::optional<json> completion;
};

// read_row takes these columns by position, so the order here and the indexes there must change
// together. The names carry no table alias, which lets list_sessions put them in front of its
// aliased query.
constexpr std::string_view session_columns =
    "id, learner_id, language, status, source, words, created_at, completion";

// The statement must already stand on a row: callers step it first.
session_row read_row(statement& q) {
  session_row row;
  row.id = q.text(0);
  row.learner_id = q.text(1);
  row.language = q.optional_text(2);
  row.status = q.text(3);
  row.source = q.text(4);
  row.words = parsed(q.text(5), json::array());
  row.created_at = q.integer(6);
  if (auto completion = q.optional_text(7)) row.completion = parsed(*completion, json::object());
  return row;
}

// The learner is part of the condition, so an id that belongs to someone else comes back as
// nothing, just like an id that does not exist.
std::optional<session_row> load_session(connection& db, const std::string& learner_id,
                                        const std::string& id) {
  auto q = db.prepare("SELECT " + std::string(session_columns) +
                      " FROM exercise_session WHERE id = :id AND learner_id = :learner");
  q->bind(":id", id).bind(":learner", learner_id);
  if (!q->step()) return std::nullopt;
  return read_row(*q);
}

// The stored answer key does not leave as it is: client_answer_key first reduces it, by item type,
// to what the client may see. Grading in submit_attempt reads the full key from the table itself,
// so it must not be fed from these items.
std::vector<session_item> items_of(connection& db, const std::string& session_id) {
  auto q = db.prepare(
      "SELECT id, type, position, prompt, answer_key, graded_by FROM exercise_item WHERE session_id = :id"
      " ORDER BY position");
  q->bind(":id", session_id);
  std::vector<session_item> items;
  while (q->step()) {
    auto type = q->text(1);
    auto key = client_answer_key(type, parsed(q->text(4), json::object()));
    items.push_back({.id = q->text(0),
                     .type = type,
                     .position = q->integer(2),
                     .prompt = parsed(q->text(3), json::object()),
                     .graded_by = q->text(5),
                     .answer_key = std::move(key)});
  }
  return items;
}

std::vector<std::string> lemmas_of(const json& words) {
  std::vector<std::string> lemmas;
  if (words.is_array()) {
    for (const auto& word : words) {
      if (word.is_string()) lemmas.push_back(word.get<std::string>());
    }
  }
  return lemmas;
}

// Runs two further queries, one for the challenge and one for the items, so a page of 20 sessions
// costs 40 queries on top of its own.
practice_session session_of(connection& db, const session_row& row) {
  auto challenge = db.prepare("SELECT 1 FROM challenge WHERE session_id = :id");
  challenge->bind(":id", row.id);
  practice_session session{.id = row.id,
                           .status = row.status,
                           .source = row.source,
                           .items = items_of(db, row.id),
                           .total_score = std::nullopt,
                           .created_at = row.created_at,
                           .words = lemmas_of(row.words),
                           .has_challenge = challenge->step()};
  // A session without a completion, or whose stored score is not a number, keeps an empty total
  // score instead of showing 0.
  if (row.completion && row.completion->contains("score") && (*row.completion)["score"].is_number())
    session.total_score = (*row.completion)["score"].get<double>();
  return session;
}

// The keys must match those complete_session writes. A key missing from the stored document takes
// the default given here, so an empty object gives a score of 0 and no credit.
session_completion completion_of(const json& stored) {
  return {.session_id = stored.value("sessionId", ""),
          .score = stored.value("score", 0.0),
          .completion_time_ms = stored.value("completionTimeMs", std::int64_t{0}),
          .counts_toward_leaderboard = stored.value("countsTowardLeaderboard", false),
          .streak_credited = stored.value("streakCredited", false),
          .current_streak = stored.value("currentStreak", std::int64_t{0})};
}

// Does not look at the current status: the caller checks that the move is allowed. The moves to
// Ready and Completed do not go through here, because they write other columns in the same UPDATE.
void set_status(connection& db, const std::string& id, std::string_view status) {
  auto q = db.prepare("UPDATE exercise_session SET status = :status WHERE id = :id");
  q->bind(":status", status).bind(":id", id).run();
}

// Answers of finished sessions per day of the learner's calendar.
std::map<std::int64_t, std::int64_t> held_answers_by_day(connection& db, const std::string& learner_id,
                                                         const learner_calendar& calendar) {
  // Items stand in for answers: complete_session refuses a session with an unanswered item, so the
  // two counts agree once it is Completed. They fall on the day the session was completed, so an
  // answer given before midnight in a session finished after it counts for the later day.
  auto q = db.prepare(
      "SELECT s.completed_at, (SELECT COUNT(*) FROM exercise_item i WHERE i.session_id = s.id)"
      " FROM exercise_session s WHERE s.learner_id = :learner AND s.status = 'Completed'");
  q->bind(":learner", learner_id);
  std::map<std::int64_t, std::int64_t> by_day;
  while (q->step()) by_day[calendar.day_of(q->integer(0))] += q->integer(1);
  return by_day;
}

// Walks back day by day from the newest held day until one falls short. With 6 answers on day 10,
// 5 on day 9, 4 on day 8 and today being day 11, it starts at day 10 and gives 2, because day 8
// misses the five. A day absent from the map is not held.
std::int64_t streak_from(const std::map<std::int64_t, std::int64_t>& by_day, std::int64_t today) {
  auto held = [&](std::int64_t day) {
    auto found = by_day.find(day);
    return found != by_day.end() && found->second >= answers_to_hold_a_day;
  };
  // A today still short of its answers does not break the streak; it just adds nothing yet. If
  // yesterday is not held either, the loop below ends at once and the streak is 0.
  std::int64_t day = held(today) ? today : today - 1;
  std::int64_t streak = 0;
  while (held(day)) {
    ++streak;
    --day;
  }
  return streak;
}

// A list filter as bound text: NULL lets every row through.
std::optional<std::string> list_or_null(const std::vector<std::string>& values) {
  // An empty list has to become NULL and not "[]": the query would match no row against an empty
  // array, while NULL switches the filter off.
  if (values.empty()) return std::nullopt;
  return json_text(values);
}

// The exercise types the learner picked in the practice modules of their preferences; none
// when fewer than three known ones are picked (then every type is equal).
std::set<std::string, std::less<>> preferred_types(connection& db, const std::string& learner_id) {
  static constexpr std::size_t least_modules = 3;
  std::set<std::string, std::less<>> picked;
  auto preferences = read_preferences(db, learner_id);
  if (preferences.contains("practiceModules") && preferences["practiceModules"].is_array()) {
    for (const auto& type : preferences["practiceModules"]) {
      if (type.is_string() && is_exercise_type(type.get<std::string>()))
        picked.insert(type.get<std::string>());
    }
  }
  // The set drops repeats, so naming one type three times counts as one pick and clears the
  // choice.
  if (picked.size() < least_modules) picked.clear();
  return picked;
}

// The words of a new session: the first of the learner's words in practice order about which
// some item can be asked; a word none can ask about (no meaning, no sentence) is passed over
// rather than taking a place it cannot fill.
std::vector<practice_word> askable_words(connection& db, const word_scope& scope, unix_seconds now,
                                         const analysis::wordnet* lexicon) {
  // Thirty candidates for ten places leave room for words that get passed over. The session still
  // ends up with fewer than ten when too few of the thirty can be asked about.
  constexpr int candidates = 3 * static_cast<int>(session_word_count);
  auto native = read_preferences(db, scope.learner_id).value("nativeLanguage", json());
  auto pool = load_practice_words(db, words_to_practise(db, scope, now, candidates),
                                  native.is_string() ? native.get<std::string>() : std::string());
  std::vector<practice_word> words;
  for (const auto& word : pool) {
    if (words.size() == session_word_count) break;
    // The check gets the whole pool, not just the words chosen so far, so its result does not
    // depend on how many were taken before.
    if (can_be_asked(word, pool, lexicon)) words.push_back(word);
  }
  return words;
}

// The saved words the session's items ask about.
std::set<std::int64_t> words_of_session(connection& db, const std::string& session_id) {
  // An item may name several words and a word may appear in several items; the set keeps each id
  // once.
  auto q = db.prepare("SELECT word_ids FROM exercise_item WHERE session_id = :id");
  q->bind(":id", session_id);
  std::set<std::int64_t> ids;
  while (q->step()) {
    for (auto id : id_list(parsed(q->text(0), json::array()))) ids.insert(id);
  }
  return ids;
}

}  // namespace

// Compares the ten words that would come first now with the words the items already use. A missing
// word alone is not enough, since it may have been passed over at build time; it must also have
// been saved at or after the session's created_at.
bool renew_unstarted_session(connection& db, const word_scope& scope, const std::string& session_id,
                             unix_seconds now) {
  // The status alone would nearly do, as the first answer moves a session to InProgress, but the
  // check for attempts makes sure that no stored answer loses its item below.
  auto q = db.prepare(
      "SELECT created_at FROM exercise_session WHERE id = :id AND status = 'Ready'"
      " AND NOT EXISTS (SELECT 1 FROM exercise_attempt a WHERE a.session_id = exercise_session.id)");
  q->bind(":id", session_id);
  if (!q->step()) return false;
  auto created = q->integer(0);
  auto in_session = words_of_session(db, session_id);
  bool newer = false;
  for (auto id : words_to_practise(db, scope, now, static_cast<int>(session_word_count))) {
    if (in_session.contains(id)) continue;
    auto saved = db.prepare("SELECT created_at FROM user_vocabulary WHERE id = :id");
    saved->bind(":id", id);
    // The comparison includes equality because times are whole seconds: a word saved in the same
    // second as the session may have come just after it. Once one newer word is found, the
    // remaining lookups are not stepped.
    newer = newer || (saved->step() && saved->integer(0) >= created);
  }
  if (!newer) return false;
  // The old items and the Ready status go together. Were the status to change without the
  // deletion, the next build would add its items beside the old ones.
  transaction tx(db);
  auto items = db.prepare("DELETE FROM exercise_item WHERE session_id = :id");
  items->bind(":id", session_id).run();
  // Moving created_at to now does two things: build_session picks words as of this moment, so the
  // new word can be among them, and the week until expiry starts again.
  auto pending = db.prepare(
      "UPDATE exercise_session SET status = 'Pending', created_at = :now, words = '[]' WHERE id = :id");
  pending->bind(":now", now).bind(":id", session_id).run();
  tx.commit();
  return true;
}

// Writes the session row alone; it has no items until build_session has run on the returned id.
std::string create_session(connection& db, const word_scope& scope, std::string_view source,
                           unix_seconds now) {
  auto id = new_uuid();
  auto q = db.prepare(
      "INSERT INTO exercise_session (id, learner_id, language, status, source, created_at)"
      " VALUES (:id, :learner, :language, 'Pending', :source, :now)");
  q->bind(":id", id)
      .bind(":learner", scope.learner_id)
      .bind(":language", scope.language)
      .bind(":source", source);
  q->bind(":now", now).run();
  return id;
}

void build_session(connection& db, const std::string& session_id, const analysis::wordnet* lexicon) {
  auto q = db.prepare("SELECT " + std::string(session_columns) + " FROM exercise_session WHERE id = :id");
  q->bind(":id", session_id);
  // A session deleted while its build was waiting is simply left alone.
  if (!q->step()) return;
  auto row = read_row(*q);
  // "Generating" without items is a build that failed part way (its items are written in one
  // transaction): it is built again.
  if (row.status != "Pending" && row.status != "Generating") return;
  // Written before the transaction below opens, so a build that fails later leaves this status
  // behind and the next call picks the session up again.
  set_status(db, session_id, "Generating");

  // The scope comes from the row, so the language the session was created with applies even if the
  // learner has switched profile since.
  word_scope scope{row.learner_id, row.language};
  // The creation time serves as "now" in place of the clock, so a build repeated after a failure
  // judges which words are due by the same moment.
  auto words = askable_words(db, scope, row.created_at, lexicon);
  // The same session always gets the same items.
  std::seed_seq seed(session_id.begin(), session_id.end());
  std::mt19937 random(seed);
  // A few of the learner's phrases each get one item; the words fill the rest.
  auto phrases = load_practice_phrases(db, scope, row.created_at);
  auto drafts = compose_session(words, phrases, lexicon, random, preferred_types(db, row.learner_id));

  // A chosen word may end up without an item, for instance when phrases take places. Only words
  // some draft asks about are listed in the session, in practice order.
  std::set<std::int64_t> used;
  for (const auto& draft : drafts) used.insert(draft.word_ids.begin(), draft.word_ids.end());
  json lemmas = json::array();
  for (const auto& word : words) {
    if (used.contains(word.id)) lemmas.push_back(word.lemma);
  }

  // Items and the Ready status are committed as one, so a Ready session has its full set and a
  // failed build leaves no partial one. Positions count from 0 in draft order.
  transaction tx(db);
  for (std::size_t i = 0; i < drafts.size(); ++i) {
    auto insert = db.prepare(
        "INSERT INTO exercise_item (id, session_id, position, type, prompt, answer_key, graded_by, word_ids,"
        " phrase_id) VALUES (:id, :session, :position, :type, :prompt, :key, :graded, :words, :phrase)");
    insert->bind(":id", new_uuid())
        .bind(":session", session_id)
        .bind(":position", static_cast<std::int64_t>(i))
        .bind(":type", drafts[i].type)
        .bind(":prompt", json_text(drafts[i].prompt))
        .bind(":key", json_text(drafts[i].answer_key))
        .bind(":graded", drafts[i].graded_by)
        .bind(":words", json_text(drafts[i].word_ids))
        .bind(":phrase", drafts[i].phrase_id)
        .run();
  }
  auto ready = db.prepare("UPDATE exercise_session SET status = 'Ready', words = :words WHERE id = :id");
  ready->bind(":words", json_text(lemmas)).bind(":id", session_id).run();
  tx.commit();
}

std::optional<std::string> open_session_id(connection& db, const word_scope& scope) {
  // "language IS" also matches a NULL language with NULL, which "=" would not. The newest session
  // wins, and rowid settles a tie within one second. Age is not checked: a session past its week
  // is still returned until expire_stale_sessions has marked it.
  auto q = db.prepare(
      "SELECT id FROM exercise_session WHERE learner_id = :learner AND language IS :language"
      " AND status IN ('Pending', 'Generating', 'Ready', 'InProgress') ORDER BY created_at DESC, rowid DESC "
      "LIMIT 1");
  q->bind(":learner", scope.learner_id).bind(":language", scope.language);
  if (!q->step()) return std::nullopt;
  return q->text(0);
}

// The limit is inclusive: a session created exactly 604,800 seconds ago expires. The age counts
// from created_at, not from the last answer, so answering does not extend a session.
void expire_stale_sessions(connection& db, const std::string& learner_id, unix_seconds now) {
  auto q = db.prepare(
      "UPDATE exercise_session SET status = 'Expired' WHERE learner_id = :learner"
      " AND status IN ('Pending', 'Generating', 'Ready', 'InProgress') AND created_at <= :cutoff");
  q->bind(":learner", learner_id).bind(":cutoff", now - session_lifetime).run();
}

std::optional<practice_session> find_session(connection& db, const std::string& learner_id,
                                             const std::string& id) {
  auto row = load_session(db, learner_id, id);
  if (!row) return std::nullopt;
  return session_of(db, *row);
}

// Gives false when nothing matched, including a session of another learner. A deleted Completed
// session no longer adds to its day, so a streak worked out later can be shorter.
bool delete_session(connection& db, const std::string& learner_id, const std::string& id) {
  auto q = db.prepare("DELETE FROM exercise_session WHERE id = :id AND learner_id = :learner");
  q->bind(":id", id).bind(":learner", learner_id).run();
  // Reports on the latest statement of the connection, so no other write may come between the
  // DELETE and this line.
  return db.changes() > 0;
}

session_page list_sessions(connection& db, const word_scope& scope, const session_filter& filter,
                           const page_request& page) {
  // The count and the page share this text so that both filter alike. Unlike open_session_id, a
  // NULL language here means all languages. The type filter asks for at least one matching item:
  // such a session is listed with all its items, and one not built yet has none and drops out.
  const std::string where =
      " FROM exercise_session s WHERE s.learner_id = :learner AND (:language IS NULL OR s.language = "
      ":language)"
      " AND (:since IS NULL OR s.created_at >= :since)"
      " AND (:statuses IS NULL OR s.status IN (SELECT value FROM json_each(:statuses)))"
      " AND (:types IS NULL OR EXISTS (SELECT 1 FROM exercise_item i WHERE i.session_id = s.id"
      " AND i.type IN (SELECT value FROM json_each(:types))))";
  auto bind = [&](statement& q) {
    q.bind(":learner", scope.learner_id)
        .bind(":language", scope.language)
        .bind(":since", filter.created_since);
    q.bind(":statuses", list_or_null(filter.statuses)).bind(":types", list_or_null(filter.types));
  };
  // The total covers the whole filter, not the page, so it stays the same from page to page.
  auto count = db.prepare("SELECT COUNT(*)" + where);
  bind(*count);
  count->step();
  session_page result{{}, count->integer(0)};
  auto rows = db.prepare("SELECT " + std::string(session_columns) + where +
                         " ORDER BY s.created_at DESC, s.rowid DESC LIMIT :limit OFFSET :offset");
  bind(*rows);
  rows->bind(":limit", page.limit).bind(":offset", page.offset());
  // The page's rows are read out first; session_of then runs its own queries for each.
  std::vector<session_row> found;
  while (rows->step()) found.push_back(read_row(*rows));
  for (const auto& row : found) result.items.push_back(session_of(db, row));
  return result;
}

session_outcome<answer_grade> submit_attempt(connection& db, const std::string& learner_id,
                                             const std::string& session_id, const std::string& item_id,
                                             const item_answer& answer, unix_seconds now) {
  // Grade, phrase review and status change are stored together or not at all. The early returns
  // below leave before anything has been written.
  transaction tx(db);
  auto session = load_session(db, learner_id, session_id);
  if (!session) return missing_session_refusal();
  // Asking for the session as well ties the item to the learner, whose ownership was checked only
  // on the session.
  auto item = db.prepare(
      "SELECT answer_key, graded_by, word_ids, phrase_id FROM exercise_item WHERE id = :id AND session_id ="
      " :session");
  item->bind(":id", item_id).bind(":session", session_id);
  if (!item->step()) return session_refusal{session_refusal::reason::item_not_found, {}, 0};
  auto key = parsed(item->text(0), json::object());
  auto graded_by = item->text(1);
  auto word_ids = id_list(parsed(item->text(2), json::array()));
  auto phrase_id = item->optional_integer(3);

  // A repeat (the offline queue may send an answer twice) gives the first grade again.
  auto earlier = db.prepare("SELECT is_correct, correct_answer FROM exercise_attempt WHERE item_id = :id");
  earlier->bind(":id", item_id);
  if (earlier->step()) {
    return answer_grade{earlier->integer(0) != 0, parsed(earlier->text(1), json::object())};
  }
  if (session->status != "Ready" && session->status != "InProgress") return not_in_progress(session->status);

  auto grade = grade_answer(graded_by, key, answer.submitted_answer, word_ids, lexical_lemmas());
  // Object keys in JSON are text, so word 12 answered right is stored as {"12": true};
  // complete_session turns the key back into a number.
  json word_results = json::object();
  for (const auto& [id, right] : grade.word_results) word_results[std::to_string(id)] = right;
  auto store = db.prepare(
      "INSERT INTO exercise_attempt (item_id, session_id, submitted_answer, correct_answer, is_correct, "
      "word_results,"
      " response_time_ms, answered_at) VALUES (:item, :session, :submitted, :correct, :is_correct, :words, "
      ":ms, :now)");
  store->bind(":item", item_id)
      .bind(":session", session_id)
      .bind(":submitted", json_text(answer.submitted_answer))
      .bind(":correct", json_text(grade.correct_answer))
      .bind(":is_correct", grade.is_correct ? 1 : 0)
      .bind(":words", json_text(word_results))
      .bind(":ms", answer.response_time_ms)
      .bind(":now", now)
      .run();
  // A phrase is reviewed as soon as it is answered, while words wait for complete_session, because
  // several items may test one word and their results must be combined first.
  if (phrase_id) record_phrase_review(db, *phrase_id, session_id, grade.is_correct, now);
  if (session->status == "Ready") set_status(db, session_id, "InProgress");
  tx.commit();
  return answer_grade{grade.is_correct, grade.correct_answer};
}

session_outcome<session_completion> complete_session(connection& db, const std::string& learner_id,
                                                     const std::string& session_id, unix_seconds now) {
  transaction tx(db);
  auto session = load_session(db, learner_id, session_id);
  if (!session) return missing_session_refusal();
  // Must come before the status check, which would refuse a Completed session. Returning here also
  // keeps a repeat from recording the word reviews a second time.
  if (session->status == "Completed" && session->completion) return completion_of(*session->completion);
  if (session->status != "Ready" && session->status != "InProgress") return not_in_progress(session->status);

  // The left join keeps items without an answer: COUNT(*) counts them and COUNT(a.item_id) does
  // not. The sums are NULL over no answers, hence COALESCE. A negative time counts as 0.
  auto counts = db.prepare(
      "SELECT COUNT(*), COUNT(a.item_id), COALESCE(SUM(a.is_correct), 0), "
      // Each answer counts for at most what one may take, so that no sum overflows, whatever
      // an earlier version stored.
      "COALESCE(SUM(MIN(MAX(a.response_time_ms, 0), :most)), 0)"
      " FROM exercise_item i LEFT JOIN exercise_attempt a ON a.item_id = i.id WHERE i.session_id = :id");
  counts->bind(":id", session_id).bind(":most", max_response_time_ms);
  counts->step();
  auto items = counts->integer(0), answered = counts->integer(1), correct = counts->integer(2);
  auto time_ms = counts->integer(3);
  // With 10 items and 7 answers the refusal carries 3. A session without items passes, scores 0
  // and does not count toward the leaderboard.
  if (answered < items) return session_refusal{session_refusal::reason::incomplete, {}, items - answered};

  // A word is held when every item that tested it was answered right.
  std::map<std::int64_t, bool> verdicts;
  auto attempts = db.prepare("SELECT word_results FROM exercise_attempt WHERE session_id = :id");
  attempts->bind(":id", session_id);
  while (attempts->step()) {
    auto results = parsed(attempts->text(0), json::object());
    for (const auto& [id, right] : results.items()) {
      // The first result for a word is entered as it is; later ones can only turn it to wrong.
      // Word 12 right in one item and wrong in another ends up wrong. A stored value other than
      // true counts as wrong.
      auto [at, inserted] = verdicts.emplace(std::stoll(id), right == true);
      if (!inserted) at->second = at->second && right == true;
    }
  }
  std::vector<word_review> reviews;
  for (const auto& [id, right] : verdicts) reviews.push_back({id, right});
  record_reviews(db, session_id, reviews, now);

  auto calendar = calendar_of(db, learner_id);
  auto today = calendar.day_of(now);
  // Must run before the UPDATE that marks this session Completed: the query does not see the
  // session yet, so its items are added by hand just below. After the UPDATE they would count
  // twice.
  auto by_day = held_answers_by_day(db, learner_id, calendar);
  bool held_before = by_day[today] >= answers_to_hold_a_day;
  by_day[today] += items;

  // Rounding tenths of a percent as whole numbers gives one decimal: 7 right of 9 is 777.8,
  // rounded to 778, so 77.8.
  auto score = items == 0 ? 0.0 : std::round(1000.0 * double(correct) / double(items)) / 10.0;
  session_completion completion{.session_id = session_id,
                                .score = score,
                                .completion_time_ms = time_ms,
                                .counts_toward_leaderboard = items > 0,
                                .streak_credited = !held_before && by_day[today] >= answers_to_hold_a_day,
                                .current_streak = streak_from(by_day, today)};
  // Kept as the completion was answered, so that a repeat gives it again.
  json stored = {{"sessionId", completion.session_id},
                 {"score", completion.score},
                 {"completionTimeMs", completion.completion_time_ms},
                 {"countsTowardLeaderboard", completion.counts_toward_leaderboard},
                 {"streakCredited", completion.streak_credited},
                 {"currentStreak", completion.current_streak}};
  // completed_at takes the same moment that gave today's day above, so later streak counts place
  // these answers on that day as long as the learner's calendar stays the same.
  auto finish = db.prepare(
      "UPDATE exercise_session SET status = 'Completed', completed_at = :now, completion = :completion WHERE "
      "id = :id");
  finish->bind(":now", now).bind(":completion", json_text(stored)).bind(":id", session_id).run();
  tx.commit();
  return completion;
}

std::optional<std::vector<session_attempt>> session_result(connection& db, const std::string& learner_id,
                                                           const std::string& session_id) {
  // Loaded just to check that the session is the learner's. Nothing means no such session, while
  // an empty list means one without answers yet.
  if (!load_session(db, learner_id, session_id)) return std::nullopt;
  // The join supplies the item's position for the order. Items without an answer have no entry, so
  // a session under way gives a shorter list than its items.
  auto q = db.prepare(
      "SELECT a.item_id, a.is_correct, a.submitted_answer, a.correct_answer FROM exercise_attempt a"
      " JOIN exercise_item i ON i.id = a.item_id WHERE a.session_id = :id ORDER BY i.position");
  q->bind(":id", session_id);
  std::vector<session_attempt> attempts;
  while (q->step()) {
    attempts.push_back({.item_id = q->text(0),
                        .is_correct = q->integer(1) != 0,
                        .submitted_answer = parsed(q->text(2), json::object()),
                        .correct_answer = parsed(q->text(3), json::object())});
  }
  return attempts;
}

// Worked out anew from the finished sessions on each call, so it can differ from the streak kept
// in a completion, which stays as it was when that session ended.
std::int64_t current_streak(connection& db, const std::string& learner_id, unix_seconds now) {
  auto calendar = calendar_of(db, learner_id);
  return streak_from(held_answers_by_day(db, learner_id, calendar), calendar.day_of(now));
}

}  // namespace korvel::service
