#pragma once
// Where the capture panel goes and how tall it may be. Positions and sizes are
// physical pixels unless a name says logical.

#include <optional>
#include <vector>

namespace korvel::capture {

struct panel_rect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const panel_rect&, const panel_rect&) = default;
};

struct panel_point {
  int x = 0, y = 0;
  friend bool operator==(const panel_point&, const panel_point&) = default;
};

inline constexpr double panel_width = 680;       // logical
inline constexpr double panel_height = 420;      // logical, at creation
inline constexpr double panel_min_height = 120;  // logical
inline constexpr double panel_fallback_max_height = 900;

// The monitor the panel opens on: the one under the pointer, else the one the
// panel is on now, else none (the panel then stays where it is).
std::optional<panel_rect> panel_monitor(const std::vector<panel_rect>& monitors,
                                        std::optional<panel_point> pointer,
                                        std::optional<panel_rect> current);

// The panel's top-left corner on `monitor`: centred horizontally, its top 8 % of the
// monitor's height below the monitor's top. 32-bit arithmetic: a panel wider than
// the monitor starts left of it.
panel_point capture_panel_position(const panel_rect& monitor, int panel_outer_width);

// The logical height the capture view may have: `requested` raised to 120, then
// lowered to 0.85 of the monitor's logical height (900 when it is unknown).
double capture_panel_height(double requested, std::optional<double> monitor_logical_height);

}  // namespace korvel::capture
