#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "clock.hpp"
#include "db/sqlite.hpp"

typedef struct _GTimeZone GTimeZone;

// The learner's days: streaks, active days and daily progress are counted in the calendar of
// the time zone the learner's preferences name (UTC when they name none the system knows).
namespace korvel::service {

class learner_calendar {
 public:
  // An IANA zone name ("Europe/Berlin"); an empty or unknown one gives UTC.
  explicit learner_calendar(const std::string& zone);

  // Days since 1970-01-01 in the learner's zone.
  std::int64_t day_of(unix_seconds t) const;
  // 0 = Sunday ... 6 = Saturday.
  static int weekday_of_day(std::int64_t day) { return static_cast<int>(((day + 4) % 7 + 7) % 7); }
  int weekday_of(unix_seconds t) const { return weekday_of_day(day_of(t)); }

 private:
  std::shared_ptr<GTimeZone> m_zone;
};

learner_calendar calendar_of(connection& db, const std::string& learner_id);

}  // namespace korvel::service
