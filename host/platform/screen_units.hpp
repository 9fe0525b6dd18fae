// GDK reports monitors and the pointer in logical pixels (physical pixels
// divided by the scale factor); the host's positions are physical pixels
// throughout. These turn GDK's readings into physical ones, so that the pointer
// and the monitors are always compared in the same unit.
#pragma once

#include <optional>
#include <vector>

#include "platform/window.hpp"

namespace korvel::platform {

// A monitor as GDK gives it: its area in logical pixels and its scale factor.
struct monitor_reading {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;
  int scale = 1;
};

monitor_info physical_monitor(const monitor_reading& reading);

// The pointer at logical (x, y) in physical pixels, scaled by the monitor it is
// on (the first monitor's scale when it is on none, 1 without monitors).
physical_position physical_pointer(const std::vector<monitor_reading>& monitors, int x, int y);

}  // namespace korvel::platform
