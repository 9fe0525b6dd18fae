/*
 * Reads the system clock as whole seconds and writes such a time as UTC text; gmtime_r fills a
 * local buffer, so concurrent calls share no state.
 */
#include "clock.hpp"

#include <chrono>
#include <ctime>

namespace korvel::service {

unix_seconds system_now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string iso8601(unix_seconds t) {
  std::time_t value = static_cast<std::time_t>(t);
  std::tm parts{};
  gmtime_r(&value, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

}  // namespace korvel::service
