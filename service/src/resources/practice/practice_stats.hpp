#pragma once

#include <nlohmann/json.hpp>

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

nlohmann::json exercise_stats(connection& db, const word_scope& scope, unix_seconds now);

// {dueWordCount, nextDueAt, reviewedToday} of a PracticeQueue (the caller adds the items).
nlohmann::json queue_counts(connection& db, const word_scope& scope, unix_seconds now);

}  // namespace korvel::service
