/*
 * Runs the host function that an incoming call names. dispatch_command looks the name up in a
 * table built once, then runs the body either in place or in a spawned task, as the entry's
 * runs_on value says. Both ways end in run_command, which reads the arguments as the entry
 * declares them and answers through the call's own responder.
 */
#include "src/app/commands.hpp"

#include <memory>

#include "capture/capture_api.hpp"
#include "korvel/context/brand_icons.hpp"
#include "platform/png_image.hpp"
#include "src/app/export_save.hpp"
#include "src/lib/autostart.hpp"
#include "src/lib/command_table.hpp"
#include "src/lib/main_window.hpp"
#include "src/lib/settings_file.hpp"

namespace korvel {

namespace {

using platform::command_result;

command_result set_app_icon(platform::app& app, const std::string& mark) {
  const auto* icon = context::find_brand_icon(mark);
  if (!icon) return command_result::error("unknown brand mark: " + mark);
  // Decoding comes before the loop, so an unknown mark or an unreadable PNG returns an error with
  // no window changed.
  auto image = platform::decode_png(icon->png);
  if (!image) return command_result::error("could not decode the icon: " + image.error_text());
  // Each window is done even when another refuses its icon.
  for (const auto& window : app.windows()) (void)window->set_icon(image.value());
  return command_result::ok();
}

command_table build_program_commands() {
  using platform::app;
  command_table table;
  // Each params item gives an argument's name and kind: text reaches the body as a string, flag as
  // a bool.
  table.add("set_app_icon", runs_on::main, params(text("mark")), set_app_icon);
  table.add("focus_main_window", runs_on::main, [](app& app) {
    show_main_window(app);
    return command_result::ok();
  });
  // Registered although it only fails, so the page gets this error text instead of
  // dispatch_command returning false.
  table.add("start_web_auth", runs_on::task, params(text("url")),
            [](app&, const std::string&) { return command_result::error("web-auth-unsupported"); });
  table.add("get_capture_shortcut", runs_on::main, capture::get_capture_shortcut);
  table.add("set_capture_shortcut", runs_on::main, params(text("shortcut")), capture::set_capture_shortcut);
  table.add("suspend_capture_shortcut", runs_on::main, capture::suspend_capture_shortcut);
  table.add("resume_capture_shortcut", runs_on::main, capture::resume_capture_shortcut);
  table.add("supports_global_shortcut", runs_on::main, capture::supports_global_shortcut);
  table.add("take_pending_capture", runs_on::main, capture::take_pending_capture);
  table.add("set_tray_menu", runs_on::main, params(any_value("labels")), capture::set_tray_menu);
  table.add("hide_capture_panel", runs_on::main, capture::hide_capture_panel);
  table.add("resize_capture_panel", runs_on::main, params(number("height")), capture::resize_capture_panel);
  table.add("set_panel_vibrancy", runs_on::main, params(flag("enabled"), flag("dark")),
            capture::set_panel_vibrancy);
  table.add("save_export_file", runs_on::task, params(text("suggestedName"), text("contents")),
            save_export_file);
  table.add("is_autostart_enabled", runs_on::main,
            [](app& app) { return is_autostart_enabled(program_launch_entry(app)); });
  table.add("set_autostart_enabled", runs_on::main, params(flag("enabled")), [](app& app, bool enabled) {
    return set_autostart_enabled(program_launch_entry(app), settings_path(app), enabled);
  });
  return table;
}

// Reads the arguments, runs the body and answers; the body's error text is passed on unchanged.
void run_command(platform::app& app, const command_spec& command, platform::invoke_call& call) {
  auto args = read_command_args(command, call.request.args, call.request.bytes_payload);
  // When the arguments don't fit the declaration, the call is rejected here and the body never
  // runs.
  if (!args) return call.responder.reject(args.error_text());
  call.responder.respond(command.run(app, args.value()));
}

}  // namespace

// Both autostart commands build their entry here, so the query and the change address the same
// one.
platform::launch_at_login program_launch_entry(const platform::app& app) {
  return platform::launch_at_login(app.config().package_name, platform::current_executable().value_or(""),
                                   platform::launch_at_login::user_autostart_dir());
}

const command_table& program_commands() {
  // Built on the first call and kept until the program ends, so pointers to its entries stay valid
  // inside tasks.
  static const command_table table = build_program_commands();
  return table;
}

bool dispatch_command(platform::app& app, platform::invoke_call& call) {
  const command_spec* command = program_commands().find(call.request.command);
  // The call is neither moved nor answered at this point, so the caller can still use it.
  if (!command) return false;
  if (command->where == runs_on::task) {
    // The task can outlive the caller's reference, so it takes over the call, leaving the caller's
    // object moved-from. Sharing it keeps the lambda copyable and the call modifiable. The app is
    // captured by reference and must outlive the task.
    auto moved = std::make_shared<platform::invoke_call>(std::move(call));
    app.spawn_task([&app, command, moved] { run_command(app, *command, *moved); });
    // True means the command was found; the task may still be running, and its failure goes to the
    // responder.
    return true;
  }
  // This runs on the calling thread, so runs_on::main holds only if dispatch_command is called on
  // the main thread.
  run_command(app, *command, call);
  return true;
}

}  // namespace korvel
