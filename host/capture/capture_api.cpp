// Quick capture in the running application: its platform services, its setup
// steps, the capture panel, the tray menu and the bodies of its bridge commands.
// Everything here runs on the main thread (tray menus are made there too); the
// key-grab thread only posts presses to it, and the clipboard is read without
// blocking it.
#include "capture/capture_api.hpp"

#include <glib.h>

#include <cstdlib>
#include <utility>

#include "capture/capture_flow.hpp"
#include "capture/capture_shortcut.hpp"
#include "capture/clipboard_history.hpp"
#include "capture/panel_geometry.hpp"
#include "capture/tray_menu_model.hpp"
#include "platform/clipboard.hpp"
#include "platform/tray.hpp"
#include "src/lib/command_args.hpp"
#include "src/lib/main_window.hpp"
#include "src/lib/settings_file.hpp"

namespace korvel::capture {
namespace {

constexpr const char* capture_panel_label = "capture";
constexpr const char* tray_icon_id = "korvel-tray";
constexpr guint prebuild_delay_ms = 4000;
constexpr guint clipboard_poll_seconds = 1;

// What quick capture holds besides the four shared states. One per process.
struct capture_runtime {
  std::unique_ptr<platform::global_shortcut_service> shortcuts;
  std::unique_ptr<platform::tray_icon> tray;  // null without a tray library
  bool watcher_read_pending = false;
  bool tray_rebuild_scheduled = false;
};

capture_runtime& runtime() {
  static capture_runtime instance;
  return instance;
}

class global_shortcut_service_entry final : public platform::service {
 public:
  std::string_view name() const override { return "global-shortcut"; }
  platform::result<void> initialize(platform::app&) override {
    runtime().shortcuts = platform::make_x11_global_shortcut_service();
    return {};
  }
};

// The clipboard is GTK's and needs nothing set up; the entry keeps the
// services in their start-up order.
class clipboard_service_entry final : public platform::service {
 public:
  std::string_view name() const override { return "clipboard"; }
};

platform::result<void> rebuild_tray_menu(platform::app& app);
void request_tray_rebuild(platform::app& app);
void capture_current_clipboard(platform::app& app);

shortcut_context shortcut_context_for(platform::app& app) {
  return {*runtime().shortcuts,
          app.state<CaptureShortcut>(),
          [&app] { return read_settings(app); },
          [&app](std::string_view key, nlohmann::json value) { write_setting(app, key, std::move(value)); },
          [&app] { capture_current_clipboard(app); },
          [&app] { request_tray_rebuild(app); }};
}

platform::command_result answer(const platform::result<void>& outcome) {
  return outcome ? platform::command_result::ok() : platform::command_result::error(outcome.error_text());
}

// ---- capture panel ---------------------------------------------------------------

platform::window_options capture_panel_options() {
  platform::window_options options;
  options.label = capture_panel_label;
  options.url = "index.html";
  options.title = "Korvel";
  options.width = panel_width;
  options.height = panel_height;
  options.resizable = false;
  options.decorations = false;
  options.transparent = true;
  options.always_on_top = true;
  options.visible = false;
  options.focus = false;
  options.visible_on_all_workspaces = true;
  options.center = true;
  // Its page rounds the panel's corners by 15 px.
  options.reshown_corner_radius = 15;
  return options;
}

void build_capture_panel(platform::app& app) {
  if (app.get_window(capture_panel_label)) return;
  // A failure leaves no panel; the next capture or call tries again.
  (void)app.create_window(capture_panel_options());
}

panel_rect rect_of(const platform::monitor_info& monitor) {
  return {monitor.position.x, monitor.position.y, monitor.size.width, monitor.size.height};
}

// Moves the panel to the top middle of the monitor under the pointer (or of the one
// it is on). Every failure leaves the panel where it is.
void place_capture_panel(platform::app& app, platform::window& panel) {
  std::vector<panel_rect> monitors;
  for (const auto& monitor : app.available_monitors()) monitors.push_back(rect_of(monitor));
  std::optional<panel_point> pointer;
  if (const auto position = app.cursor_position()) pointer = panel_point{position->x, position->y};
  std::optional<panel_rect> current;
  if (auto on = panel.current_monitor(); on && on.value()) current = rect_of(*on.value());

  const auto monitor = panel_monitor(monitors, pointer, current);
  if (!monitor) return;
  const auto size = panel.outer_size();
  if (!size) return;
  const auto corner = capture_panel_position(*monitor, size.value().width);
  (void)panel.set_position({corner.x, corner.y});
}

void open_capture_panel(platform::app& app, const ClipboardCapture& capture) {
  if (capture.text.empty()) return;
  app.state<PendingCapture>().set(PendingCapture{capture});
  build_capture_panel(app);
  const auto panel = app.get_window(capture_panel_label);
  if (!panel) return;
  place_capture_panel(app, *panel);
  (void)panel->show();
  (void)panel->focus();
  app.emit_to(capture_panel_label, "clipboard-capture", capture_to_json(capture));
}

// ---- clipboard -------------------------------------------------------------------

capture_flow capture_flow_for(platform::app& app) {
  return {app.state<ClipboardHistory>(), [&app] { request_tray_rebuild(app); },
          [&app](const ClipboardCapture& capture) { open_capture_panel(app, capture); }};
}

void capture_current_clipboard(platform::app& app) {
  platform::read_clipboard_text(
      [&app](std::optional<std::string> text) { capture_clipboard_text(capture_flow_for(app), text); });
}

gboolean poll_clipboard(gpointer data) {
  auto& app = *static_cast<platform::app*>(data);
  // A clipboard owner that is slow to answer is not asked again meanwhile.
  if (runtime().watcher_read_pending) return G_SOURCE_CONTINUE;
  runtime().watcher_read_pending = true;
  platform::read_clipboard_text([&app](std::optional<std::string> text) {
    runtime().watcher_read_pending = false;
    watch_clipboard_text(capture_flow_for(app), text);
  });
  return G_SOURCE_CONTINUE;
}

// ---- tray ------------------------------------------------------------------------

platform::result<void> rebuild_tray_menu(platform::app& app) {
  const auto summaries = app.state<ClipboardHistory>().with_lock([](const ClipboardHistory& history) {
    std::vector<std::string> out;
    for (const auto& entry : history.entries) out.push_back(summarize(entry));
    return out;
  });
  const auto shortcut_display = app.state<CaptureShortcut>().with_lock(
      [](const CaptureShortcut& shortcut) { return pretty_shortcut(shortcut.accelerator); });
  const auto labels = app.state<TrayLabelState>().get().labels;
  const auto entries = tray_menu_entries(summaries, shortcut_display, labels);
  if (!runtime().tray) return {};
  return runtime().tray->set_menu(entries);
}

// Rebuilds the menu from the main loop once it has nothing more urgent to do, so a
// capture shows its panel first. Changes that come before it runs share one rebuild,
// which reads the states as they are then. A failed rebuild keeps the previous menu.
void request_tray_rebuild(platform::app& app) {
  app.run_on_main([&app] {
    if (std::exchange(runtime().tray_rebuild_scheduled, true)) return;
    g_idle_add_full(
        G_PRIORITY_LOW,
        [](gpointer data) {
          runtime().tray_rebuild_scheduled = false;
          (void)rebuild_tray_menu(*static_cast<platform::app*>(data));
          return G_SOURCE_REMOVE;
        },
        &app, nullptr);
  });
}

void handle_tray_menu_event(platform::app& app, const std::string& id) {
  if (id == "capture") return capture_current_clipboard(app);
  if (id == "open") return show_main_window(app);
  if (id == "quit") return app.exit(0);
  if (const auto index = history_index_of(id)) {
    const auto text = app.state<ClipboardHistory>().with_lock([&](const ClipboardHistory& history) {
      return *index < history.entries.size() ? std::optional(history.entries[*index]) : std::nullopt;
    });
    if (text) open_capture_panel(app, ClipboardCapture{*text, std::nullopt});
  }
}

}  // namespace

// ---- services and setup steps ----------------------------------------------------------

void add_clipboard_service(platform::builder& builder) {
  builder.add_service(std::make_unique<clipboard_service_entry>());
}

void add_global_shortcut_service(platform::builder& builder) {
  builder.add_service(std::make_unique<global_shortcut_service_entry>());
}

platform::result<void> create_tray_icon(platform::app& app) {
  const auto& icon = app.config().default_window_icon;
  if (!icon) return platform::fail("bundle ships an icon");
  auto tray = platform::create_tray_icon(tray_icon_id, *icon,
                                         [&app](const std::string& id) { app.deliver_menu_event(id); });
  if (!tray) return platform::fail(tray.error_text());
  runtime().tray = std::move(tray.value());
  app.add_menu_handler(handle_tray_menu_event);
  // Leaves no icon folder behind when the program ends.
  app.at_exit([] { runtime().tray.reset(); });
  return {};
}

void register_saved_capture_shortcut(platform::app& app) {
  register_startup_shortcut(shortcut_context_for(app));
}

platform::result<void> build_first_tray_menu(platform::app& app) {
  return rebuild_tray_menu(app);
}

platform::result<void> start_capture_panel_prebuild(platform::app& app) {
  g_timeout_add_once(
      prebuild_delay_ms, [](gpointer data) { build_capture_panel(*static_cast<platform::app*>(data)); },
      &app);
  return {};
}

platform::result<void> start_clipboard_watcher(platform::app& app) {
  g_timeout_add_seconds(clipboard_poll_seconds, poll_clipboard, &app);
  return {};
}

// ---- bridge command bodies -------------------------------------------------------------

platform::command_result get_capture_shortcut(platform::app& app) {
  return platform::command_result::ok(app.state<CaptureShortcut>().get().accelerator);
}

platform::command_result set_capture_shortcut(platform::app& app, const std::string& shortcut) {
  return answer(change_capture_shortcut(shortcut_context_for(app), shortcut));
}

platform::command_result suspend_capture_shortcut(platform::app& app) {
  return answer(suspend_shortcut(shortcut_context_for(app)));
}

platform::command_result resume_capture_shortcut(platform::app& app) {
  return answer(resume_shortcut(shortcut_context_for(app)));
}

platform::command_result supports_global_shortcut(platform::app&) {
  return platform::command_result::ok(
      session_supports_key_grabs(std::getenv("XDG_SESSION_TYPE"), std::getenv("WAYLAND_DISPLAY")));
}

platform::command_result take_pending_capture(platform::app& app) {
  const auto capture = take_pending(app.state<PendingCapture>());
  return platform::command_result::ok(capture ? capture_to_json(*capture) : nlohmann::json(nullptr));
}

platform::command_result set_tray_menu(platform::app& app, const nlohmann::json& labels) {
  auto read = read_tray_labels(labels);
  if (!read)
    return platform::command_result::error(invalid_args_text("labels", "set_tray_menu", read.error_text()));
  app.state<TrayLabelState>().set(TrayLabelState{std::move(read.value())});
  request_tray_rebuild(app);
  return platform::command_result::ok();
}

platform::command_result hide_capture_panel(platform::app& app) {
  const auto panel = app.get_window(capture_panel_label);
  if (!panel) return platform::command_result::ok(false);
  const auto visible = panel->is_visible();
  if (!visible || !visible.value()) return platform::command_result::ok(false);
  return platform::command_result::ok(panel->hide().ok());
}

platform::command_result resize_capture_panel(platform::app& app, double height) {
  const auto panel = app.get_window(capture_panel_label);
  if (!panel) return platform::command_result::ok();
  std::optional<double> monitor_height;
  if (auto on = panel->current_monitor(); on && on.value() && on.value()->scale_factor > 0) {
    monitor_height = on.value()->size.height / on.value()->scale_factor;
  }
  (void)panel->set_inner_size(panel_width, capture_panel_height(height, monitor_height));
  return platform::command_result::ok();
}

platform::command_result set_panel_vibrancy(platform::app&, bool, bool) {
  return platform::command_result::ok();
}

}  // namespace korvel::capture
