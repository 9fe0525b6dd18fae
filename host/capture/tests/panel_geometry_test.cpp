#include "capture/panel_geometry.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "platform/screen_units.hpp"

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

// From what GDK reports (logical pixels and a scale) to where the panel goes:
// the pointer and the monitors are compared in physical pixels, so a pointer
// on the second monitor opens the panel there at every scale.
TEST(CapturePanelPlacement, PointerAndMonitorsInOneUnitAtScale1And2) {
  struct row {
    const char* name;
    int scale;
    int pointer_x, pointer_y;  // logical, as GDK reports it
    panel_rect expected_monitor;
    panel_point expected_corner;
  };
  const row rows[] = {
      {"scale 1, pointer on the second monitor", 1, 2500, 500, {1920, 0, 1920, 1080}, {2540, 86}},
      {"scale 1, pointer on the second monitor's first column",
       1,
       1920,
       0,
       {1920, 0, 1920, 1080},
       {2540, 86}},
      {"scale 1, pointer on the first monitor", 1, 1919, 1079, {0, 0, 1920, 1080}, {620, 86}},
      {"scale 2, pointer on the second monitor", 2, 2500, 500, {3840, 0, 3840, 2160}, {5080, 172}},
      {"scale 2, pointer on the second monitor's first column",
       2,
       1920,
       0,
       {3840, 0, 3840, 2160},
       {5080, 172}},
      {"scale 2, pointer on the first monitor", 2, 1000, 1000, {0, 0, 3840, 2160}, {1240, 172}},
  };
  for (const auto& r : rows) {
    // Two 1920 x 1080 logical monitors side by side (3840 x 2160 physical each at scale 2).
    const std::vector<platform::monitor_reading> readings = {{"left", 0, 0, 1920, 1080, r.scale},
                                                             {"right", 1920, 0, 1920, 1080, r.scale}};
    std::vector<panel_rect> monitors;
    for (const auto& reading : readings) {
      const auto m = platform::physical_monitor(reading);
      monitors.push_back({m.position.x, m.position.y, m.size.width, m.size.height});
    }
    const auto pointer = platform::physical_pointer(readings, r.pointer_x, r.pointer_y);
    const auto monitor = panel_monitor(monitors, panel_point{pointer.x, pointer.y}, monitors.front());
    ASSERT_TRUE(monitor) << r.name;
    EXPECT_EQ(*monitor, r.expected_monitor) << r.name;
    const int panel_outer_width = static_cast<int>(panel_width) * r.scale;
    EXPECT_EQ(capture_panel_position(*monitor, panel_outer_width), r.expected_corner) << r.name;
  }
}

TEST(CapturePanelPlacement, PointerOffEveryMonitorKeepsTheFirstMonitorsScale) {
  const std::vector<platform::monitor_reading> readings = {{"only", 0, 0, 1920, 1080, 2}};
  EXPECT_EQ(platform::physical_pointer(readings, -5, 3).x, -10);
  EXPECT_EQ(platform::physical_pointer({}, 7, 9).y, 9);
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
