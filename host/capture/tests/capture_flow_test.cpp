/*
 * Drives the capture flow against a real history and recording callbacks, so the tests can compare
 * three effects: what was recorded, how often the tray was rebuilt and which captures opened the
 * panel. The capture and watcher routes are checked separately because only the former opens the
 * panel. The last test covers the one-time take of a pending capture.
 */
#include "capture/capture_flow.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace korvel::capture {
namespace {

struct flow_fixture {
  platform::managed_state<ClipboardHistory> history{ClipboardHistory{}};
  int tray_rebuilds = 0;
  std::vector<ClipboardCapture> opened;

  capture_flow flow() {
    // The flow refers to this fixture's history and its callbacks hold `this`, so the fixture must
    // outlive it. Repeated calls give new flows that share the same counters.
    return {history, [this] { ++tray_rebuilds; }, [this](const ClipboardCapture& c) { opened.push_back(c); }};
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& c : opened) out.push_back(c.text);
    return out;
  }
};

TEST(CaptureClipboardText, OpensThePanelWithTheTrimmedTextEveryTime) {
  flow_fixture f;
  capture_clipboard_text(f.flow(), "  persistent effort \n");
  // Equals the first text after trimming, so record_text answers false, yet the panel must still
  // open.
  capture_clipboard_text(f.flow(), "persistent effort");
  EXPECT_EQ(f.texts(), (std::vector<std::string>{"persistent effort", "persistent effort"}));
  EXPECT_FALSE(f.opened.front().source_url);
  EXPECT_EQ(f.tray_rebuilds, 1) << "the second press changed no history";
  EXPECT_EQ(f.history.get().entries, std::vector<std::string>{"persistent effort"});
}

TEST(CaptureClipboardText, NoTextDoesNothing) {
  // Covers an unset value, an empty string and text that only becomes empty by trimming, including
  // a no-break space. Both routes run on one fixture, so neither may leave a trace.
  for (const std::optional<std::string>& clipboard :
       {std::optional<std::string>(), std::optional<std::string>(""),
        std::optional<std::string>(" \t\n\u00A0")}) {
    flow_fixture f;
    capture_clipboard_text(f.flow(), clipboard);
    watch_clipboard_text(f.flow(), clipboard);
    EXPECT_TRUE(f.opened.empty());
    EXPECT_EQ(f.tray_rebuilds, 0);
    EXPECT_TRUE(f.history.get().entries.empty());
  }
}

TEST(WatchClipboardText, RecordsWithoutOpeningAndRebuildsOnlyOnChange) {
  flow_fixture f;
  // The history goes [A], unchanged, unchanged, [B, A], [A, B]. The third poll shows that
  // comparison follows trimming, and the last that an older entry moves to the front without a
  // duplicate.
  const char* polls[] = {"A", "A", " A ", "B", "A"};
  for (const char* text : polls) watch_clipboard_text(f.flow(), text);
  EXPECT_TRUE(f.opened.empty());
  EXPECT_EQ(f.tray_rebuilds, 3);  // A, B, A again
  EXPECT_EQ(f.history.get().entries, (std::vector<std::string>{"A", "B"}));
}

TEST(TakePending, GivesTheCaptureOnceThenNothing) {
  platform::managed_state<PendingCapture> pending{PendingCapture{ClipboardCapture{"Wort", std::nullopt}}};
  const auto first = take_pending(pending);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->text, "Wort");
  EXPECT_FALSE(take_pending(pending));
}

}  // namespace
}  // namespace korvel::capture
