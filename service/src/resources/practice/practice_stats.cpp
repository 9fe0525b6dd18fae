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

using nlohmann::json;

json optional_time(const std::optional<unix_seconds>& t) {
  return t ? json(iso8601(*t)) : json(nullptr);
}

double percent(std::int64_t part, std::int64_t whole) {
  return whole == 0 ? 0.0 : std::round(1000.0 * double(part) / double(whole)) / 10.0;
}

}  // namespace

json queue_counts(connection& db, const word_scope& scope, unix_seconds now) {
  auto calendar = calendar_of(db, scope.learner_id);
  auto today = calendar.day_of(now);
  // Reviews of the last two days, kept when they fall on the learner's today.
  auto reviews = db.prepare(
      "SELECT r.user_vocabulary_id, r.reviewed_at FROM practice_review r"
      " JOIN user_vocabulary u ON u.id = r.user_vocabulary_id JOIN vocabulary v ON v.id = u.vocabulary_id"
      " WHERE u.learner_id = :learner AND (:language IS NULL OR v.language = :language) AND r.reviewed_at >= "
      ":since");
  reviews->bind(":learner", scope.learner_id)
      .bind(":language", scope.language)
      .bind(":since", now - 2 * schedule_day);
  std::set<std::int64_t> reviewed;
  while (reviews->step()) {
    if (calendar.day_of(reviews->integer(1)) == today) reviewed.insert(reviews->integer(0));
  }
  return {{"dueWordCount", practice_group_size(db, scope, practice_group::now, now)},
          {"nextDueAt", optional_time(next_due_at(db, scope, now))},
          {"reviewedToday", reviewed.size()}};
}

json exercise_stats(connection& db, const word_scope& scope, unix_seconds now) {
  auto calendar = calendar_of(db, scope.learner_id);
  auto today = calendar.day_of(now);
  auto week_start = today - calendar.weekday_of_day(today);

  std::array<std::int64_t, 7> week_answers{};
  std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> by_day;  // day -> correct, total
  std::map<std::string, std::pair<std::int64_t, std::int64_t>> by_type;
  std::int64_t correct = 0, total = 0;
  auto attempts = db.prepare(
      "SELECT i.type, a.is_correct, a.answered_at FROM exercise_attempt a JOIN exercise_item i ON i.id = "
      "a.item_id"
      " JOIN exercise_session s ON s.id = a.session_id"
      " WHERE s.learner_id = :learner AND (:language IS NULL OR s.language = :language)");
  attempts->bind(":learner", scope.learner_id).bind(":language", scope.language);
  while (attempts->step()) {
    bool right = attempts->integer(1) != 0;
    auto day = calendar.day_of(attempts->integer(2));
    auto& type = by_type[attempts->text(0)];
    type.first += right;
    type.second += 1;
    correct += right;
    total += 1;
    auto& daily = by_day[day];
    daily.first += right;
    daily.second += 1;
    if (day >= week_start && day < week_start + 7)
      week_answers[static_cast<std::size_t>(day - week_start)] += 1;
  }

  json active = json::array(), progress = json::array();
  for (int weekday = 0; weekday < 7; ++weekday) {
    auto answers = week_answers[static_cast<std::size_t>(weekday)];
    if (answers > 0) active.push_back(weekday);
    progress.push_back(std::min(1.0, double(answers) / double(daily_answer_goal)));
  }
  json accuracy_by_type = json::array();
  for (const auto& [type, counts] : by_type) {
    accuracy_by_type.push_back({{"type", type}, {"correct", counts.first}, {"total", counts.second}});
  }
  json trend = json::array();
  for (auto day = today - accuracy_trend_days + 1; day <= today; ++day) {
    auto found = by_day.find(day);
    auto counts = found == by_day.end() ? std::make_pair<std::int64_t, std::int64_t>(0, 0) : found->second;
    trend.push_back({{"correct", counts.first}, {"total", counts.second}});
  }

  return {{"memoryBands",
           {{"learning", practice_group_size(db, scope, practice_group::learning, now)},
            {"settling", practice_group_size(db, scope, practice_group::settling, now)},
            {"settled", practice_group_size(db, scope, practice_group::settled, now)}}},
          {"quickPracticeWordCount", practice_group_size(db, scope, practice_group::now, now)},
          {"nextDueAt", optional_time(next_due_at(db, scope, now))},
          {"rescuedCount", practice_group_size(db, scope, practice_group::rescued, now)},
          {"activeDaysThisWeek", std::move(active)},
          {"weeklyProgress", std::move(progress)},
          {"currentStreak", current_streak(db, scope.learner_id, now)},
          {"overallAccuracy", percent(correct, total)},
          {"accuracyByType", std::move(accuracy_by_type)},
          {"accuracyTrend", std::move(trend)}};
}

}  // namespace korvel::service
