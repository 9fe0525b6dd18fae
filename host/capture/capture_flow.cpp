/*
 * Turns one clipboard read into a history entry and, on the capture route, an opened panel. Both
 * routes pass through the same trimming step, so absent or blank text ends before the history lock
 * is taken. The tray and panel callbacks run after the locked call has returned, never inside it.
 */
#include "capture/capture_flow.hpp"

#include "capture/capture_text.hpp"
#include "capture/clipboard_history.hpp"

namespace korvel::capture {
namespace {

// The trimmed text worth recording, or nothing.
std::optional<std::string_view> usable_text(const std::optional<std::string>& clipboard_text) {
  if (!clipboard_text) return std::nullopt;
  const auto trimmed = trim_white_space(*clipboard_text);
  if (trimmed.empty()) return std::nullopt;
  // The view points into the caller's string, so that string must outlive it.
  return trimmed;
}

}  // namespace

bool record_clipboard(platform::managed_state<ClipboardHistory>& history, std::string_view text) {
  return history.with_lock([&](ClipboardHistory& entries) { return record_text(entries, text); });
}

void capture_clipboard_text(const capture_flow& flow, const std::optional<std::string>& clipboard_text) {
  const auto text = usable_text(clipboard_text);
  if (!text) return;
  if (record_clipboard(flow.history, *text)) flow.rebuild_tray_menu();
  flow.open_capture_panel(ClipboardCapture{std::string(*text), std::nullopt});
}

void watch_clipboard_text(const capture_flow& flow, const std::optional<std::string>& clipboard_text) {
  const auto text = usable_text(clipboard_text);
  if (text && record_clipboard(flow.history, *text)) flow.rebuild_tray_menu();
}

std::optional<ClipboardCapture> take_pending(platform::managed_state<PendingCapture>& pending) {
  // Reading and clearing happen under one lock, so two takers cannot both receive the same
  // capture.
  return pending.with_lock([](PendingCapture& state) { return std::exchange(state.capture, std::nullopt); });
}

}  // namespace korvel::capture
