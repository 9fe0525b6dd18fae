// The four shared state objects of quick capture. The start-up registers each
// once, with these initial values, in this order: PendingCapture,
// ClipboardHistory, CaptureShortcut, TrayLabelState. Reach them with
// app.state<T>(); each has its own lock and no code holds two at once.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace korvel::capture {

inline constexpr const char* default_capture_shortcut = "CmdOrCtrl+Shift+V";

// One captured text on its way from the host to the capture view.
struct ClipboardCapture {
  std::string text;                       // trimmed, non-empty
  std::optional<std::string> source_url;  // always empty on this platform
};

// The latest capture sent to the capture panel, until its page takes it.
struct PendingCapture {
  std::optional<ClipboardCapture> capture;
};

// Recent clipboard texts, newest first, at most ten, no duplicates.
struct ClipboardHistory {
  std::vector<std::string> entries;
};

// Accelerator text of the capture shortcut in effect.
struct CaptureShortcut {
  std::string accelerator = default_capture_shortcut;
};

// The tray menu's texts, English until the main window's page sends its own.
struct TrayLabels {
  std::string open = "Open Korvel";
  std::string capture = "Look Up Clipboard";
  std::string quit = "Quit Korvel";
  std::string empty = "Nothing copied yet";
  std::string quit_onboarding = "Quit Onboarding";
  bool show_quit_onboarding = false;
};

struct TrayLabelState {
  TrayLabels labels;
};

}  // namespace korvel::capture
