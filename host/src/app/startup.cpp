#include "src/app/startup.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "capture/capture_api.hpp"
#include "korvel/context/application_context.hpp"
#include "korvel/context/asset_store.hpp"
#include "platform/dialog_service.hpp"
#include "platform/shell_open.hpp"
#include "src/app/commands.hpp"
#include "src/lib/autostart.hpp"
#include "src/lib/links.hpp"
#include "src/lib/main_window.hpp"
#include "src/lib/settings_file.hpp"

namespace korvel {

namespace {

platform::window_options window_options_from(const context::window_definition& definition) {
  platform::window_options options;
  options.label = definition.label;
  options.url = definition.url;
  options.title = definition.title;
  options.width = definition.width;
  options.height = definition.height;
  options.min_width = definition.min_width;
  options.min_height = definition.min_height;
  options.max_width = definition.max_width;
  options.max_height = definition.max_height;
  options.x = definition.x;
  options.y = definition.y;
  options.center = definition.center;
  options.decorations = definition.decorations;
  options.transparent = definition.transparent;
  options.shadow = definition.shadow;
  options.resizable = definition.resizable;
  options.maximizable = definition.maximizable;
  options.minimizable = definition.minimizable;
  options.closable = definition.closable;
  options.visible = definition.visible;
  options.focus = definition.focus;
  options.focusable = definition.focusable;
  options.fullscreen = definition.fullscreen;
  options.maximized = definition.maximized;
  options.always_on_top = definition.always_on_top;
  options.always_on_bottom = definition.always_on_bottom;
  options.visible_on_all_workspaces = definition.visible_on_all_workspaces;
  options.skip_taskbar = definition.skip_taskbar;
  options.drag_drop_enabled = definition.drag_drop_enabled;
  options.zoom_hotkeys_enabled = definition.zoom_hotkeys_enabled;
  return options;
}

platform::app_config app_config_from(const context::application_context& built) {
  const auto& config = *built.config;
  platform::app_config app;
  app.product_name = config.product.product_name;
  app.version = config.product.version;
  app.identifier = config.product.identifier;
  app.package_file_name = built.package->package_name;
  app.package_name = built.package->name;
  for (const auto& definition : config.windows) {
    if (!definition.create) continue;
    auto options = window_options_from(definition);
    // The main window's page rounds its corners by the theme's chip radius, 12 px.
    if (definition.label == main_window_label) {
      options.ground = platform::window_ground{.corner_radius = 12};
      options.opaque_page = true;
    }
    app.windows.push_back(std::move(options));
  }
#ifdef KORVEL_TEST_BUILD
  // Test builds only: the tests may open the main window on a fixture page.
  if (const char* page = std::getenv("KORVEL_TEST_PAGE"); page && *page && !app.windows.empty())
    app.windows.front().url = page;
#endif
  if (built.default_window_icon) {
    const auto& icon = *built.default_window_icon;
    app.default_window_icon = platform::rgba_image{icon.width, icon.height, icon.pixels};
  }
  for (const auto scheme : config.plugins.deep_link.desktop_schemes)
    app.deep_link_schemes.emplace_back(scheme);

  const context::asset_table* assets = built.assets;
  app.serve_asset = [assets](const platform::asset_request& request) {
    auto answer = context::answer_asset_request(*assets, request.uri);
    return platform::asset_response{
        answer.status, answer.content_type, {}, std::string(answer.body.begin(), answer.body.end())};
  };
  app.allow_plugin_command = [](const platform::access_request& request) {
    const context::command_caller caller{request.window_label, request.webview_label,
                                         context::page_context_of(request.origin)};
    return context::check_access(request.command, caller).has_value();
  };
  return app;
}

[[noreturn]] void fail_to_spawn(const std::string& error) {
  std::fprintf(stderr, "failed to spawn thread: %s\n", error.c_str());
  std::fflush(nullptr);
  _exit(1);
}

}  // namespace

platform::result<void> setup_app(platform::app& app) {
  if (auto registered = register_url_schemes(app); !registered) {
    std::fprintf(stderr, "could not register the korvel:// scheme handler: %s\n",
                 registered.error_text().c_str());
  }
  if (auto tray = capture::create_tray_icon(app); !tray) return tray;
  capture::register_saved_capture_shortcut(app);
  if (auto menu = capture::build_first_tray_menu(app); !menu) return menu;
  configure_autostart_once(program_launch_entry(app), settings_path(app));
  if (auto started = capture::start_capture_panel_prebuild(app); !started)
    fail_to_spawn(started.error_text());
  if (auto started = capture::start_clipboard_watcher(app); !started) fail_to_spawn(started.error_text());
  return {};
}

int run() {
  platform::builder builder;
  add_single_instance_guard(builder);
  builder.manage(capture::PendingCapture{})
      .manage(capture::ClipboardHistory{})
      .manage(capture::CaptureShortcut{})
      .manage(capture::TrayLabelState{});
  builder.on_menu_event(handle_menu_event);
  builder.invoke_handler(dispatch_command);
  builder.add_service(platform::make_shell_service(context::shell_open_allowed));
  add_url_scheme_service(builder);
  capture::add_clipboard_service(builder);
  builder.add_service(platform::make_dialog_service());
  capture::add_global_shortcut_service(builder);
  // Launch at login needs no service object: its entry is written on demand (autostart.hpp).
  builder.setup(setup_app);
  builder.on_window_event(handle_window_event);

  const context::application_context built = context::build_context();
  if (!built.default_window_icon) {
    std::fprintf(stderr, "bundle ships an icon\n");
    return 1;
  }
  auto app = builder.build(app_config_from(built));
  if (!app) {
    std::fprintf(stderr, "error while running korvel desktop: %s\n", app.error_text().c_str());
    return 101;
  }
  // The run-event callback does nothing, so a request to exit is never held back.
  app.value()->run([](platform::app&, const platform::run_event&) {});
}

}  // namespace korvel
