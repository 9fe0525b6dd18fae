/*
 * Turns UTC seconds into day numbers in a learner's time zone, using the stored preferences and
 * GLib's zone data.
 */
#include "resources/practice/learner_calendar.hpp"

#include <glib.h>

#include "resources/account/preferences_store.hpp"

namespace korvel::service {

learner_calendar::learner_calendar(const std::string& zone) {
  GTimeZone* found = zone.empty() ? nullptr : g_time_zone_new_identifier(zone.c_str());
  if (!found) found = g_time_zone_new_utc();
  // Copies of a calendar share this zone; the last one releases it.
  m_zone = std::shared_ptr<GTimeZone>(found, g_time_zone_unref);
}

std::int64_t learner_calendar::day_of(unix_seconds t) const {
  int interval = g_time_zone_find_interval(m_zone.get(), G_TIME_TYPE_UNIVERSAL, t);
  std::int64_t local = t + (interval < 0 ? 0 : g_time_zone_get_offset(m_zone.get(), interval));
  // Integer division truncates toward zero, so negative times are shifted to round down: -1 gives
  // -86400 / 86400 = day -1, not day 0.
  return local >= 0 ? local / 86'400 : (local - 86'399) / 86'400;
}

learner_calendar calendar_of(connection& db, const std::string& learner_id) {
  auto preferences = read_preferences(db, learner_id);
  auto zone = preferences.contains("timezone") && preferences["timezone"].is_string()
                  ? preferences["timezone"].get<std::string>()
                  : std::string();
  return learner_calendar(zone);
}

}  // namespace korvel::service
