#include "capture/panel_geometry.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace korvel::capture {
namespace {

TEST(CapturePanelPosition, CentresNearTheTopOfTheMonitor) {
  struct row {
    const char* name;
    panel_rect monitor;
    int panel_outer_width;
    panel_point expected;
  };
  const row rows[] = {
      {"full HD at the origin", {0, 0, 1920, 1080}, 680, {620, 86}},
      {"4K at scale 2 right of the first", {1920, 0, 3840, 2160}, 1360, {3160, 172}},
      {"odd difference rounds toward zero", {0, 0, 1001, 1000}, 680, {160, 80}},
      {"monitor above and left of the origin", {-1280, -1024, 1280, 1024}, 680, {-980, -943}},
      {"panel wider than its monitor starts left of it", {100, 0, 600, 800}, 680, {60, 64}},
      {"odd overhang rounds toward zero", {0, 0, 600, 800}, 681, {-40, 64}},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(capture_panel_position(r.monitor, r.panel_outer_width), r.expected) << r.name;
  }
}

TEST(CapturePanelPosition, StaysIn32BitsAtExtremes) {
  const int max = std::numeric_limits<int>::max();
  // The vertical offset saturates instead of overflowing; the sum wraps.
  const auto p = capture_panel_position({0, 0, 680, max}, 680);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, static_cast<int>(max * 0.08));
  EXPECT_NO_FATAL_FAILURE(capture_panel_position({max, max, max, max}, -max));
}

TEST(PanelMonitor, PrefersTheMonitorUnderThePointerThenTheCurrentOne) {
  const panel_rect first{0, 0, 1920, 1080}, second{1920, 0, 3840, 2160};
  const std::vector<panel_rect> monitors = {first, second};
  struct row {
    const char* name;
    std::optional<panel_point> pointer;
    std::optional<panel_rect> current;
    std::optional<panel_rect> expected;
  };
  const row rows[] = {
      {"pointer on the second monitor, panel on the first", panel_point{2000, 1500}, first, second},
      {"pointer on the first monitor's last pixel", panel_point{1919, 1079}, second, first},
      {"pointer on the second monitor's first pixel", panel_point{1920, 0}, first, second},
      {"pointer in the gap below the first monitor", panel_point{100, 1500}, second, second},
      {"pointer left of every monitor", panel_point{-1, 5}, first, first},
      {"pointer unknown", std::nullopt, second, second},
      {"pointer unknown and no current monitor", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& r : rows) EXPECT_EQ(panel_monitor(monitors, r.pointer, r.current), r.expected) << r.name;
  EXPECT_EQ(panel_monitor({}, panel_point{0, 0}, std::nullopt), std::nullopt);
}

TEST(CapturePanelHeight, KeepsTheViewBetween120AndMostOfTheMonitor) {
  struct row {
    double requested;
    std::optional<double> monitor_logical_height;
    double expected;
  };
  const row rows[] = {
      {50, 1080, 120},
      {2000, 1080, 918},
      {300, 1080, 300},
      {300.5, 1080, 300.5},
      {500, {}, 500},
      {1000, {}, 900},
      {-40, {}, 120},
      {2000, 1080.0 / 2, 459},
      // A monitor under about 141 pixels: the panel keeps to the monitor.
      {200, 100, 85},
  };
  for (const auto& r : rows) {
    EXPECT_DOUBLE_EQ(capture_panel_height(r.requested, r.monitor_logical_height), r.expected)
        << r.requested << " on " << (r.monitor_logical_height ? *r.monitor_logical_height : -1);
  }
}

}  // namespace
}  // namespace korvel::capture
