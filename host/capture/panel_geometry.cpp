#include "capture/panel_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace korvel::capture {
namespace {

std::int32_t wrapping_add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t saturating_truncate(double value) {
  if (std::isnan(value)) return 0;
  constexpr double low = std::numeric_limits<std::int32_t>::min();
  constexpr double high = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(std::trunc(value), low, high));
}

// The index of the first monitor that contains `point`, if any.
std::optional<std::size_t> monitor_containing(const std::vector<panel_rect>& monitors, panel_point point) {
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const auto& m = monitors[i];
    const std::int64_t right = std::int64_t{m.x} + m.width, bottom = std::int64_t{m.y} + m.height;
    if (point.x >= m.x && point.x < right && point.y >= m.y && point.y < bottom) return i;
  }
  return std::nullopt;
}

}  // namespace

std::optional<panel_rect> panel_monitor(const std::vector<panel_rect>& monitors,
                                        std::optional<panel_point> pointer,
                                        std::optional<panel_rect> current) {
  if (pointer) {
    if (const auto index = monitor_containing(monitors, *pointer)) return monitors[*index];
  }
  return current;
}

panel_point capture_panel_position(const panel_rect& monitor, int panel_outer_width) {
  const auto difference = static_cast<std::int32_t>(static_cast<std::uint32_t>(monitor.width) -
                                                    static_cast<std::uint32_t>(panel_outer_width));
  const std::int32_t x_offset = difference / 2;  // C++ division rounds toward zero
  const std::int32_t y_offset = saturating_truncate(monitor.height * 0.08);
  return {wrapping_add(monitor.x, x_offset), wrapping_add(monitor.y, y_offset)};
}

double capture_panel_height(double requested, std::optional<double> monitor_logical_height) {
  const double upper = monitor_logical_height ? *monitor_logical_height * 0.85 : panel_fallback_max_height;
  // On a monitor so low that the upper bound falls under the lower one, the upper
  // bound wins: the panel must fit on its monitor.
  return std::min(std::max(requested, panel_min_height), upper);
}

}  // namespace korvel::capture
