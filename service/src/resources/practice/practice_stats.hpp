#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "clock.hpp"
#include "db/sqlite.hpp"
#include "resources/words/words_model.hpp"

// The practice statistics of the active profile (an ExerciseStats), all computed from the
// schedule and the stored answers. Days are the learner's (learner_calendar.hpp); a week runs
// Sunday to Saturday. A day is active when the learner answered on it; its progress is its
// answers over daily_answer_goal, at most 1. The trend is one entry per day of the last
// fourteen, oldest first.
namespace korvel::service {

inline constexpr int accuracy_trend_days = 14;

struct answer_counts {
  std::int64_t correct = 0;
  std::int64_t total = 0;
};
struct type_accuracy {
  std::string type;  // the exercise type
  answer_counts answers;
};

struct exercise_statistics {
  // The memory bands.
  std::int64_t learning = 0;
  std::int64_t settling = 0;
  std::int64_t settled = 0;
  std::int64_t quick_practice_word_count = 0;  // the words due now
  std::optional<unix_seconds> next_due_at;
  std::int64_t rescued_count = 0;
  std::vector<int> active_days_this_week;   // weekdays, Sunday 0
  std::array<double, 7> weekly_progress{};  // Sunday first
  std::int64_t current_streak = 0;
  double overall_accuracy = 0;                  // a percentage, to one decimal
  std::vector<type_accuracy> accuracy_by_type;  // by type name
  std::vector<answer_counts> accuracy_trend;    // oldest day first
};
exercise_statistics exercise_stats(connection& db, const word_scope& scope, unix_seconds now);

// The counts of a PracticeQueue (the caller adds the items).
struct practice_queue_counts {
  std::int64_t due_word_count = 0;
  std::optional<unix_seconds> next_due_at;
  std::int64_t reviewed_today = 0;
};
practice_queue_counts queue_counts(connection& db, const word_scope& scope, unix_seconds now);

}  // namespace korvel::service
