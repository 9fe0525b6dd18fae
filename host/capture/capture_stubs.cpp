// Placeholders for quick capture until its own implementation lands: the setup
// steps do nothing and the commands answer "not available yet".
#include "capture/capture_api.hpp"

namespace korvel::capture {

namespace {
// The command functions below share this one error result, so a caller sees a failure with the
// same text whichever command it calls.
platform::command_result not_available() {
  return platform::command_result::error("not available yet");
}
}  // namespace

void add_clipboard_service(platform::builder&) {}
void add_global_shortcut_service(platform::builder&) {}

// An empty result<void> counts as success, so a caller that checks it carries on with its start-up
// although no icon was made.
platform::result<void> create_tray_icon(platform::app&) {
  return {};
}
void register_saved_capture_shortcut(platform::app&) {}
platform::result<void> build_first_tray_menu(platform::app&) {
  return {};
}
platform::result<void> start_capture_panel_prebuild(platform::app&) {
  return {};
}
platform::result<void> start_clipboard_watcher(platform::app&) {
  return {};
}

platform::command_result get_capture_shortcut(platform::app&) {
  return not_available();
}
// The accelerator parameter has no name because it is not read: a well-formed text and a malformed
// one get the same answer, and no shortcut state changes.
platform::command_result set_capture_shortcut(platform::app&, const std::string&) {
  return not_available();
}
platform::command_result suspend_capture_shortcut(platform::app&) {
  return not_available();
}
platform::command_result resume_capture_shortcut(platform::app&) {
  return not_available();
}
platform::command_result supports_global_shortcut(platform::app&) {
  return not_available();
}
// Answers with an error, not with an empty capture, so it differs from take_pending finding
// nothing.
platform::command_result take_pending_capture(platform::app&) {
  return not_available();
}
platform::command_result set_tray_menu(platform::app&, const nlohmann::json&) {
  return not_available();
}
platform::command_result hide_capture_panel(platform::app&) {
  return not_available();
}
platform::command_result resize_capture_panel(platform::app&, double) {
  return not_available();
}
platform::command_result set_panel_vibrancy(platform::app&, bool, bool) {
  return not_available();
}

}  // namespace korvel::capture
