// What the rest of the host calls of quick capture: the platform services it
// adds, the steps of the setup step, and the bodies of its bridge commands.
//
// Bridge command bodies run on the main thread, inside the dispatcher, with
// their arguments already read and checked for kind; each returns its answer
// (command_result::ok(value) or command_result::error(text)). The dispatcher
// adds no text of its own to an error.
//
// Useful neighbours:
//  - platform/app.hpp: state<T>(), run_on_main(), get_window(label),
//    create_window(), emit_to(label, ...), monitors, add_menu_handler().
//  - src/lib/settings_file.hpp: read_settings(app), write_setting(app, key, value).
//  - src/lib/command_args.hpp: invalid_args_text() and json_kind_error() for the
//    exact wording of argument errors (set_tray_menu reads its labels itself).
//  - src/lib/main_window.hpp: show_main_window(app).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "capture/capture_state.hpp"
#include "platform/app.hpp"
#include "platform/command.hpp"
#include "platform/result.hpp"

namespace korvel::capture {

// ---- platform services, added by the start-up in its service order ----------
void add_clipboard_service(platform::builder& builder);
void add_global_shortcut_service(platform::builder& builder);  // no shortcut, no handler

// ---- setup step, in the order the start-up calls them -----------------------
// Creates the tray icon `korvel-tray` with the configuration's default window
// icon, no menu and the tray's menu handler. An error ends the setup step.
platform::result<void> create_tray_icon(platform::app& app);
// Loads the saved capture shortcut, registers it (falling back to the
// default), and stores the shortcut in effect in CaptureShortcut.
void register_saved_capture_shortcut(platform::app& app);
// Builds the first tray menu. An error ends the setup step.
platform::result<void> build_first_tray_menu(platform::app& app);
// Starts the detached thread that creates the hidden capture panel 4 s later.
// An error carries the system's text; the start-up then prints
// "failed to spawn thread: {}" and ends.
platform::result<void> start_capture_panel_prebuild(platform::app& app);
// Starts the detached clipboard watcher thread (same error rule).
platform::result<void> start_clipboard_watcher(platform::app& app);

// ---- bridge command bodies (main thread) ---------------------------------------
platform::command_result get_capture_shortcut(platform::app& app);
platform::command_result set_capture_shortcut(platform::app& app, const std::string& shortcut);
platform::command_result suspend_capture_shortcut(platform::app& app);
platform::command_result resume_capture_shortcut(platform::app& app);
platform::command_result supports_global_shortcut(platform::app& app);
platform::command_result take_pending_capture(platform::app& app);
// `labels` is the argument's JSON value as sent (present, of any kind). A value
// that does not read as TrayLabels answers
// invalid_args_text("labels", "set_tray_menu", <the reader's reason>).
platform::command_result set_tray_menu(platform::app& app, const nlohmann::json& labels);
platform::command_result hide_capture_panel(platform::app& app);
platform::command_result resize_capture_panel(platform::app& app, double height);
platform::command_result set_panel_vibrancy(platform::app& app, bool enabled, bool dark);

}  // namespace korvel::capture
