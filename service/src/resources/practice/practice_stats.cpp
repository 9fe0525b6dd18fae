/*
 * Turns the stored reviews and exercise answers of one learner, optionally narrowed to one
 * language, into the figures of the practice queue and the statistics page. Both entry points
 * first load the learner's calendar and compare whole day numbers rather than timestamps. Group
 * sizes and the next due time come from the schedule queries, while the answer figures come from
 * one pass over the attempts that fills several tallies together.
 */
#include "resources/practice/practice_stats.hpp"

#include <array>
#include <cmath>
#include <map>
#include <set>

#include "resources/practice/learner_calendar.hpp"
#include "resources/practice/schedule.hpp"
#include "resources/practice/sessions_model.hpp"

namespace korvel::service {

namespace {

// Scaling to thousandths before rounding keeps one decimal: 2 of 3 gives 666.67, rounds to 667 and
// returns 66.7. With no answers the result is 0 instead of a division by zero.
double percent(std::int64_t part, std::int64_t whole) {
  return whole == 0 ? 0.0 : std::round(1000.0 * double(part) / double(whole)) / 10.0;
}

}  // namespace

practice_queue_counts queue_counts(connection& db, const word_scope& scope, unix_seconds now) {
  auto calendar = calendar_of(db, scope.learner_id);
  auto today = calendar.day_of(now);
  // Reviews of the last two days, kept when they fall on the learner's today.
  auto reviews = db.prepare(
      "SELECT r.user_vocabulary_id, r.reviewed_at FROM practice_review r"
      " JOIN user_vocabulary u ON u.id = r.user_vocabulary_id JOIN vocabulary v ON v.id = u.vocabulary_id"
      " WHERE u.learner_id = :learner AND (:language IS NULL OR v.language = :language) AND r.reviewed_at >= "
      ":since");
  // The time window only limits how many rows are read; whether a review counts is decided by
  // day_of in the loop below.
  reviews->bind(":learner", scope.learner_id)
      .bind(":language", scope.language)
      .bind(":since", now - 2 * schedule_day);
  // A set, so a word reviewed three times today counts once.
  std::set<std::int64_t> reviewed;
  while (reviews->step()) {
    if (calendar.day_of(reviews->integer(1)) == today) reviewed.insert(reviews->integer(0));
  }
  return {practice_group_size(db, scope, practice_group::now, now), next_due_at(db, scope, now),
          static_cast<std::int64_t>(reviewed.size())};
}

exercise_statistics exercise_stats(connection& db, const word_scope& scope, unix_seconds now) {
  auto calendar = calendar_of(db, scope.learner_id);
  auto today = calendar.day_of(now);
  // If today is day 100 and its weekday is 3, the week is days 97 to 103.
  auto week_start = today - calendar.weekday_of_day(today);

  std::array<std::int64_t, 7> week_answers{};
  std::map<std::int64_t, answer_counts> by_day;
  std::map<std::string, answer_counts> by_type;
  answer_counts overall;
  auto attempts = db.prepare(
      "SELECT i.type, a.is_correct, a.answered_at FROM exercise_attempt a JOIN exercise_item i ON i.id = "
      "a.item_id"
      " JOIN exercise_session s ON s.id = a.session_id"
      " WHERE s.learner_id = :learner AND (:language IS NULL OR s.language = :language)");
  attempts->bind(":learner", scope.learner_id).bind(":language", scope.language);
  while (attempts->step()) {
    bool right = attempts->integer(1) != 0;
    auto day = calendar.day_of(attempts->integer(2));
    // The map lookups create a zero tally the first time a type or day appears.
    for (auto* counts : {&by_type[attempts->text(0)], &by_day[day], &overall}) {
      counts->correct += right;
      counts->total += 1;
    }
    // The query has no time limit, so older answers arrive here too; this test keeps the array
    // index within 0 to 6.
    if (day >= week_start && day < week_start + 7)
      week_answers[static_cast<std::size_t>(day - week_start)] += 1;
  }

  exercise_statistics stats;
  stats.learning = practice_group_size(db, scope, practice_group::learning, now);
  stats.settling = practice_group_size(db, scope, practice_group::settling, now);
  stats.settled = practice_group_size(db, scope, practice_group::settled, now);
  stats.quick_practice_word_count = practice_group_size(db, scope, practice_group::now, now);
  stats.next_due_at = next_due_at(db, scope, now);
  stats.rescued_count = practice_group_size(db, scope, practice_group::rescued, now);
  for (int weekday = 0; weekday < 7; ++weekday) {
    auto answers = week_answers[static_cast<std::size_t>(weekday)];
    if (answers > 0) stats.active_days_this_week.push_back(weekday);
    stats.weekly_progress[static_cast<std::size_t>(weekday)] =
        std::min(1.0, double(answers) / double(daily_answer_goal));
  }
  stats.current_streak = current_streak(db, scope.learner_id, now);
  stats.overall_accuracy = percent(overall.correct, overall.total);
  for (const auto& [type, answers] : by_type) stats.accuracy_by_type.push_back({type, answers});
  // Starts thirteen days back so that today is the fourteenth entry. A day without answers gets a
  // zero tally, because readers can tell the day only by its position.
  for (auto day = today - accuracy_trend_days + 1; day <= today; ++day) {
    auto found = by_day.find(day);
    stats.accuracy_trend.push_back(found == by_day.end() ? answer_counts{} : found->second);
  }
  return stats;
}

}  // namespace korvel::service
