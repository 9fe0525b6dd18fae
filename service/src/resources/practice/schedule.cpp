/*
 * Schedules saved words and phrases in five boxes, where a review decides the next box and due
 * time. Recording reads the current place, passes it through after_review, stores the new place
 * and then appends a log row; words and phrases use separate tables but the same rule. The queries
 * over groups of words are put together from shared SQL fragments plus one condition per group,
 * and bind_scope then fills in their common parameters.
 */
#include "resources/practice/schedule.hpp"

#include <algorithm>
#include <charconv>

namespace korvel::service {

namespace {

// Every saved word in scope with its place in the schedule; a word never reviewed is in box 1,
// due since it was saved.
constexpr std::string_view scheduled_words =
    " FROM user_vocabulary u JOIN vocabulary v ON v.id = u.vocabulary_id"
    " LEFT JOIN practice_schedule s ON s.user_vocabulary_id = u.id"
    " WHERE u.learner_id = :learner AND (:language IS NULL OR v.language = :language)";
// These two fallbacks are written out again in record_reviews and word_log. They have to stay
// equal, or a word without a schedule row would be listed in one place and reviewed from another.
constexpr std::string_view box_column = "COALESCE(s.box, 1)";
constexpr std::string_view due_column = "COALESCE(s.due_at, u.created_at)";

// Gives a condition to append after AND, relying on the u and s aliases of scheduled_words. The
// first three groups split words by due time and the next three by box, so a word belongs to one
// of each. A word due exactly now is in the first group, and one due exactly seven days from now
// is still in this_week.
std::string group_condition(practice_group group) {
  const std::string box(box_column), due(due_column);
  switch (group) {
    case practice_group::now:
      return due + " <= :now";
    case practice_group::this_week:
      return due + " > :now AND " + due + " <= :now + 7 * 86400";
    case practice_group::later:
      return due + " > :now + 7 * 86400";
    case practice_group::learning:
      return box + " <= 2";
    case practice_group::settling:
      return box + " IN (3, 4)";
    case practice_group::settled:
      return box + " = 5";
    case practice_group::rescued:
      // Only the latest review decides, with the id breaking ties within a second. A word never
      // reviewed yields NULL, which does not equal 1, so it stays out.
      return "(SELECT r.rescued FROM practice_review r WHERE r.user_vocabulary_id = u.id"
             " ORDER BY r.reviewed_at DESC, r.id DESC LIMIT 1) = 1";
  }
  return "0";
}

// Expects :learner and :language in the statement, as scheduled_words has them. Further names such
// as :limit are left to the caller.
void bind_scope(statement& q, const word_scope& scope, unix_seconds now) {
  q.bind(":learner", scope.learner_id).bind(":language", scope.language);
  // Not every query uses :now; binding a name the statement lacks is an error, so look first.
  if (q.sql().find(":now") != std::string::npos) q.bind(":now", now);
}

}  // namespace

// A right answer in box 5 stays there, and a miss drops to box 1 from any box.
int box_after(int box, bool correct) {
  return correct ? std::min(box + 1, 5) : 1;
}

// Boxes count from 1 and the array from 0. The clamp keeps the index in range, so box 0 uses the
// first interval and box 9 the fifth.
unix_seconds due_after_review(int box, unix_seconds reviewed_at) {
  return reviewed_at + box_intervals[static_cast<std::size_t>(std::clamp(box, 1, 5) - 1)];
}

// A right answer before the due time changes nothing, so repeating a word early cannot push it up
// the boxes; an early miss still counts. Take box 3 due at 1000: right at 900 keeps box 3 and
// 1000, right at 1000 moves to box 4, and wrong at 900 moves to box 1 with its interval counted
// from 900.
std::pair<int, unix_seconds> after_review(int box, unix_seconds due_at, bool correct, unix_seconds now) {
  if (correct && now < due_at) return {box, due_at};
  int next = box_after(box, correct);
  return {next, due_after_review(next, now)};
}

// The limits here mirror the box conditions in group_condition; change both together.
std::string_view band_of_box(int box) {
  return box <= 2 ? "learning" : box <= 4 ? "settling" : "settled";
}

void record_reviews(connection& db, const std::string& session_id, const std::vector<word_review>& reviews,
                    unix_seconds now) {
  // Each review reads the stored place afresh, so a word that appears twice in the list has its
  // second review build on the result of the first.
  for (const auto& review : reviews) {
    auto current = db.prepare(
        "SELECT COALESCE(s.box, 1), COALESCE(s.due_at, u.created_at) FROM user_vocabulary u"
        " LEFT JOIN practice_schedule s ON s.user_vocabulary_id = u.id WHERE u.id = :id");
    current->bind(":id", review.user_vocabulary_id);
    if (!current->step()) continue;  // deleted since the session was built
    int box = static_cast<int>(current->integer(0));
    auto due = current->integer(1);
    // Measured against the old due time, so it must be worked out from the values read above, not
    // from next_due. Only a right answer can be a rescue.
    bool rescued = review.correct && now - due >= slipping_after;
    auto [next, next_due] = after_review(box, due, review.correct, now);

    auto schedule = db.prepare(
        "INSERT INTO practice_schedule (user_vocabulary_id, box, due_at) VALUES (:id, :box, :due)"
        " ON CONFLICT (user_vocabulary_id) DO UPDATE SET box = excluded.box, due_at = excluded.due_at");
    // The first review of a word inserts its row and later ones overwrite it; the conflict clause
    // depends on user_vocabulary_id being unique in the table.
    schedule->bind(":id", review.user_vocabulary_id).bind(":box", next).bind(":due", next_due).run();
    auto log = db.prepare(
        "INSERT INTO practice_review (user_vocabulary_id, session_id, reviewed_at, box, is_correct, rescued)"
        " VALUES (:id, :session, :now, :box, :correct, :rescued)");
    // The logged box is the one after the review: a miss in box 4 is logged with box 1.
    log->bind(":id", review.user_vocabulary_id)
        .bind(":session", session_id)
        .bind(":now", now)
        .bind(":box", next)
        .bind(":correct", review.correct ? 1 : 0)
        .bind(":rescued", rescued ? 1 : 0)
        .run();
  }
}

// Follows the same steps as record_reviews for a single phrase, without a rescue flag. A phrase
// that no longer exists is skipped and leaves no log row.
void record_phrase_review(connection& db, std::int64_t user_phrase_id, const std::string& session_id,
                          bool correct, unix_seconds now) {
  auto current = db.prepare(
      "SELECT COALESCE(s.box, 1), COALESCE(s.due_at, p.created_at) FROM user_phrase p"
      " LEFT JOIN phrase_schedule s ON s.user_phrase_id = p.id WHERE p.id = :id");
  current->bind(":id", user_phrase_id);
  if (!current->step()) return;
  auto [next, next_due] =
      after_review(static_cast<int>(current->integer(0)), current->integer(1), correct, now);
  auto schedule = db.prepare(
      "INSERT INTO phrase_schedule (user_phrase_id, box, due_at) VALUES (:id, :box, :due)"
      " ON CONFLICT (user_phrase_id) DO UPDATE SET box = excluded.box, due_at = excluded.due_at");
  schedule->bind(":id", user_phrase_id).bind(":box", next).bind(":due", next_due).run();
  auto log = db.prepare(
      "INSERT INTO phrase_review (user_phrase_id, session_id, reviewed_at, box, is_correct)"
      " VALUES (:id, :session, :now, :box, :correct)");
  log->bind(":id", user_phrase_id)
      .bind(":session", session_id)
      .bind(":now", now)
      .bind(":box", next)
      .bind(":correct", correct ? 1 : 0)
      .run();
}

// The match is exact and case-sensitive, so "thisweek" gives no group.
std::optional<practice_group> parse_practice_group(std::string_view text) {
  static constexpr std::pair<std::string_view, practice_group> names[] = {
      {"now", practice_group::now},           {"thisWeek", practice_group::this_week},
      {"later", practice_group::later},       {"learning", practice_group::learning},
      {"settling", practice_group::settling}, {"settled", practice_group::settled},
      {"rescued", practice_group::rescued}};
  for (const auto& [name, group] : names) {
    if (name == text) return group;
  }
  return std::nullopt;
}

group_words practice_words(connection& db, const word_scope& scope, practice_group group, int limit,
                           unix_seconds now) {
  // ORDER BY 4 means the fourth selected column, the due time. Reordering the columns would change
  // the sorting as well as the reads by position below.
  auto rows = db.prepare("SELECT u.vocabulary_id, v.lemma, v.part_of_speech, " + std::string(due_column) +
                         ", " + std::string(box_column) + std::string(scheduled_words) + " AND " +
                         group_condition(group) + " ORDER BY 4, u.id LIMIT :limit");
  bind_scope(*rows, scope, now);
  rows->bind(":limit", limit);
  group_words found;
  while (rows->step()) {
    found.words.push_back(
        {rows->integer(0), rows->text(1), rows->text(2), rows->integer(3), rows->integer(4)});
  }
  // Counted without the limit, so a list cut to 20 words can still report a total of 57.
  found.total = practice_group_size(db, scope, group, now);
  return found;
}

// Returns the shared entry ids as text, the form word_log accepts, in the same order as
// practice_words but without a limit.
std::vector<std::string> practice_word_ids(connection& db, const word_scope& scope, practice_group group,
                                           unix_seconds now) {
  auto rows = db.prepare("SELECT u.vocabulary_id" + std::string(scheduled_words) + " AND " +
                         group_condition(group) + " ORDER BY " + std::string(due_column) + ", u.id");
  bind_scope(*rows, scope, now);
  std::vector<std::string> ids;
  while (rows->step()) ids.push_back(std::to_string(rows->integer(0)));
  return ids;
}

std::int64_t practice_group_size(connection& db, const word_scope& scope, practice_group group,
                                 unix_seconds now) {
  auto count =
      db.prepare("SELECT COUNT(*)" + std::string(scheduled_words) + " AND " + group_condition(group));
  bind_scope(*count, scope, now);
  // COUNT without grouping yields a row even when nothing matches, so the result of step needs no
  // check.
  count->step();
  return count->integer(0);
}

std::optional<unix_seconds> next_due_at(connection& db, const word_scope& scope, unix_seconds now) {
  auto first = db.prepare("SELECT MIN(" + std::string(due_column) + ")" + std::string(scheduled_words) +
                          " AND " + std::string(due_column) + " > :now");
  bind_scope(*first, scope, now);
  // MIN over no rows yields one row holding NULL, which becomes an empty optional. With words due
  // at 900, 1200 and 1500 and now at 1000, the answer is 1200.
  first->step();
  return first->optional_integer(0);
}

// The statement must already be bound and must select the time, box and correctness in that order;
// the history keeps the order of its rows.
review_history review_log(statement& reviews, std::optional<unix_seconds> next_due_at,
                          std::int64_t current_box) {
  review_history log;
  log.next_due_at = next_due_at;
  log.current_box = current_box;
  while (reviews.step()) {
    bool correct = reviews.integer(2) != 0;
    log.miss_count += correct ? 0 : 1;
    log.reviews.push_back({reviews.integer(0), reviews.integer(1), correct});
  }
  return log;
}

std::optional<review_history> word_log(connection& db, const std::string& learner_id,
                                       std::string_view vocabulary_id) {
  std::int64_t entry = 0;
  auto [end, error] =
      std::from_chars(vocabulary_id.data(), vocabulary_id.data() + vocabulary_id.size(), entry);
  // The whole text has to be a number that fits: "12abc" stops short of the end, while empty or
  // overflowing text sets an error. All of these answer as if the word were not found.
  if (error != std::errc() || end != vocabulary_id.data() + vocabulary_id.size()) return std::nullopt;
  auto word = db.prepare(
      "SELECT u.id, COALESCE(s.box, 1), COALESCE(s.due_at, u.created_at) FROM user_vocabulary u"
      " LEFT JOIN practice_schedule s ON s.user_vocabulary_id = u.id"
      " WHERE u.learner_id = :learner AND u.vocabulary_id = :entry");
  word->bind(":learner", learner_id).bind(":entry", entry);
  if (!word->step()) return std::nullopt;
  auto reviews = db.prepare(
      "SELECT reviewed_at, box, is_correct FROM practice_review WHERE user_vocabulary_id = :id"
      " ORDER BY reviewed_at, id");
  reviews->bind(":id", word->integer(0));
  return review_log(*reviews, word->integer(2), word->integer(1));
}

std::vector<std::int64_t> words_to_practise(connection& db, const word_scope& scope, unix_seconds now,
                                            int count) {
  const std::string due(due_column);
  // Due words come first, the longest overdue leading. For the others the CASE is NULL, so they
  // tie there and are ordered by lowest box, then by due time. With now at 100, A (due 90, box 5),
  // B (due 95, box 1), C (due 200, box 3) and D (due 300, box 1) come out as A, B, D, C. Words not
  // yet due thus fill the list when too few are due.
  auto rows = db.prepare("SELECT u.id" + std::string(scheduled_words) + " ORDER BY (" + due +
                         " <= :now) DESC," + " CASE WHEN " + due + " <= :now THEN " + due + " END, " +
                         std::string(box_column) + ", " + due + ", u.id LIMIT :limit");
  bind_scope(*rows, scope, now);
  rows->bind(":limit", count);
  std::vector<std::int64_t> ids;
  while (rows->step()) ids.push_back(rows->integer(0));
  return ids;
}

}  // namespace korvel::service
