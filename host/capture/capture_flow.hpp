#pragma once
// What a capture does with the clipboard's text once it has been read: the shortcut
// and the tray's capture entry open the panel with it, the watcher only records it.

#include <functional>
#include <optional>
#include <string>

#include "capture/capture_state.hpp"
#include "platform/state.hpp"

namespace korvel::capture {

struct capture_flow {
  platform::managed_state<ClipboardHistory>& history;
  std::function<void()> rebuild_tray_menu;
  std::function<void(const ClipboardCapture&)> open_capture_panel;
};

// Records `text` (trimmed, non-empty) under the history's lock; answers whether the
// history changed.
bool record_clipboard(platform::managed_state<ClipboardHistory>& history, std::string_view text);

// The shortcut's and the tray's capture: nothing for no text or blank text;
// otherwise records the trimmed text (rebuilding the tray menu when the history
// changed) and opens the panel with it, also when the history did not change.
void capture_clipboard_text(const capture_flow& flow, const std::optional<std::string>& clipboard_text);

// One read of the watcher: records the trimmed text and rebuilds the tray menu when
// the history changed. Never opens the panel.
void watch_clipboard_text(const capture_flow& flow, const std::optional<std::string>& clipboard_text);

// Takes the pending capture out, leaving none.
std::optional<ClipboardCapture> take_pending(platform::managed_state<PendingCapture>& pending);

}  // namespace korvel::capture
