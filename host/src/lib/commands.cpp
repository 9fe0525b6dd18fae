/*
 * Answers the bridge calls that name one of the program's own commands. `dispatch_command` looks
 * the name up in the command table and either runs the call at once or moves it into a task. Both
 * ways end in `run_command`, which reads the arguments, picks the handler from a map and sends its
 * result back. The handlers share one signature and take their arguments by position, so they rely
 * on the count, order and types that the reading step has already enforced.
 */
#include "src/lib/commands.hpp"

#include <map>
#include <memory>

#include "capture/capture_api.hpp"
#include "korvel/context/brand_icons.hpp"
#include "platform/png_image.hpp"
#include "src/lib/autostart.hpp"
#include "src/lib/command_table.hpp"
#include "src/lib/main_window.hpp"
#include "src/lib/settings_file.hpp"

namespace korvel {

namespace {

using platform::command_result;
using values = std::vector<nlohmann::json>;
using command_body = command_result (*)(platform::app&, const values&);

command_result set_app_icon(platform::app& app, const values& args) {
  const auto mark = args[0].get<std::string>();
  const auto* icon = context::find_brand_icon(mark);
  if (!icon) return command_result::error("unknown brand mark: " + mark);
  // Decoded before any window is touched, so a picture that cannot be read leaves every icon as it
  // was.
  auto image = platform::decode_png(icon->png);
  if (!image) return command_result::error("could not decode the icon: " + image.error_text());
  // Each window is done even when another refuses its icon.
  for (const auto& window : app.windows()) (void)window->set_icon(image.value());
  return command_result::ok();
}

command_result focus_main_window(platform::app& app, const values&) {
  show_main_window(app);
  return command_result::ok();
}

// Being listed at all means a page gets this text and not the "not found" answer of an unknown
// name.
command_result start_web_auth(platform::app&, const values&) {
  return command_result::error("web-auth-unsupported");
}

// The export save dialog lands with the word bank's export.
command_result save_export_file(platform::app&, const values&) {
  return command_result::error("not available yet");
}

command_result is_autostart_enabled_command(platform::app& app, const values&) {
  return is_autostart_enabled(program_launch_entry(app));
}

// The settings path goes along because a successful change also records that the user's choice is
// settled, which keeps the first-run default from applying later.
command_result set_autostart_enabled_command(platform::app& app, const values& args) {
  return set_autostart_enabled(program_launch_entry(app), settings_path(app), args[0].get<bool>());
}

// The quick-capture commands live in capture/; these adapt their arguments.
command_result get_capture_shortcut(platform::app& app, const values&) {
  return capture::get_capture_shortcut(app);
}
command_result set_capture_shortcut(platform::app& app, const values& args) {
  return capture::set_capture_shortcut(app, args[0].get<std::string>());
}
command_result suspend_capture_shortcut(platform::app& app, const values&) {
  return capture::suspend_capture_shortcut(app);
}
command_result resume_capture_shortcut(platform::app& app, const values&) {
  return capture::resume_capture_shortcut(app);
}
command_result supports_global_shortcut(platform::app& app, const values&) {
  return capture::supports_global_shortcut(app);
}
command_result take_pending_capture(platform::app& app, const values&) {
  return capture::take_pending_capture(app);
}
// The labels go on as raw JSON. The reading step lets any present value through, even null, so
// their shape is still unchecked here.
command_result set_tray_menu(platform::app& app, const values& args) {
  return capture::set_tray_menu(app, args[0]);
}
command_result hide_capture_panel(platform::app& app, const values&) {
  return capture::hide_capture_panel(app);
}
// Whole and fractional heights both arrive here: 300 and 300.5 each read as a double.
command_result resize_capture_panel(platform::app& app, const values& args) {
  return capture::resize_capture_panel(app, args[0].get<double>());
}
// Position 0 is `enabled` and position 1 is `dark`, in the table's order and not the order in
// which the page wrote the keys.
command_result set_panel_vibrancy(platform::app& app, const values& args) {
  return capture::set_panel_vibrancy(app, args[0].get<bool>(), args[1].get<bool>());
}

// Maps each name to its handler. A new command needs an entry both here and in the command table,
// since the two are looked up one after the other.
const std::map<std::string_view, command_body>& command_bodies() {
  // Built on first use; C++ makes that initialisation thread-safe, which matters because tasks
  // come here too. The keys are views of string literals, so they stay valid for the whole run.
  static const std::map<std::string_view, command_body> bodies{
      {"set_app_icon", set_app_icon},
      {"focus_main_window", focus_main_window},
      {"start_web_auth", start_web_auth},
      {"get_capture_shortcut", get_capture_shortcut},
      {"set_capture_shortcut", set_capture_shortcut},
      {"suspend_capture_shortcut", suspend_capture_shortcut},
      {"resume_capture_shortcut", resume_capture_shortcut},
      {"supports_global_shortcut", supports_global_shortcut},
      {"take_pending_capture", take_pending_capture},
      {"set_tray_menu", set_tray_menu},
      {"hide_capture_panel", hide_capture_panel},
      {"resize_capture_panel", resize_capture_panel},
      {"set_panel_vibrancy", set_panel_vibrancy},
      {"save_export_file", save_export_file},
      {"is_autostart_enabled", is_autostart_enabled_command},
      {"set_autostart_enabled", set_autostart_enabled_command},
  };
  return bodies;
}

// Reads the arguments, runs the body and answers; the body's error text is passed on unchanged.
void run_command(platform::app& app, const command_spec& command, platform::invoke_call& call) {
  // Arguments come first, so a call with bad ones is rejected before any handler is looked up.
  auto args = read_command_args(command, call.request.args, call.request.bytes_payload);
  if (!args) return call.responder.reject(args.error_text());
  const auto body = command_bodies().find(command.name);
  // Reached when the table knows the name but the map has no handler for it; the page then sees
  // the same text as for an unknown command.
  if (body == command_bodies().end()) return call.responder.reject(command_not_found_text(command.name));
  call.responder.respond(body->second(app, args.value()));
}

}  // namespace

platform::launch_at_login program_launch_entry(const platform::app& app) {
  // An unknown executable path becomes an empty one, so building the entry does not fail here.
  return platform::launch_at_login(app.config().package_name, platform::current_executable().value_or(""),
                                   platform::launch_at_login::user_autostart_dir());
}

bool dispatch_command(platform::app& app, platform::invoke_call& call) {
  const command_spec* command = find_command(call.request.command);
  // The call has not been moved yet, so the caller can still answer it.
  if (!command) return false;
  if (command->where == runs_on::task) {
    // The task may outlive this function, so the call moves to the heap and the caller must not
    // use its own copy after a true result. The shared pointer keeps the lambda copyable even if a
    // call is not. `app` and `command` are only referred to, so both have to outlive the task.
    auto moved = std::make_shared<platform::invoke_call>(std::move(call));
    app.spawn_task([&app, command, moved] { run_command(app, *command, *moved); });
    return true;
  }
  run_command(app, *command, call);
  return true;
}

}  // namespace korvel
