/*
 * Multiplies GDK's logical coordinates by a whole scale factor, treating zero or negative factors
 * as 1.
 */
#include "platform/screen_units.hpp"

namespace korvel::platform {

monitor_info physical_monitor(const monitor_reading& reading) {
  const int scale = reading.scale > 0 ? reading.scale : 1;
  return monitor_info{reading.name,
                      {reading.x * scale, reading.y * scale},
                      {reading.width * scale, reading.height * scale},
                      static_cast<double>(scale)};
}

physical_position physical_pointer(const std::vector<monitor_reading>& monitors, int x, int y) {
  int scale = monitors.empty() ? 1 : monitors.front().scale;
  for (const auto& m : monitors) {
    // Right and bottom edges are exclusive: with a 1920-wide monitor at x 0, x 1919 is on it and
    // 1920 belongs to its neighbour.
    if (x >= m.x && y >= m.y && x < m.x + m.width && y < m.y + m.height) {
      scale = m.scale;
      break;
    }
  }
  if (scale <= 0) scale = 1;
  return {x * scale, y * scale};
}

}  // namespace korvel::platform
