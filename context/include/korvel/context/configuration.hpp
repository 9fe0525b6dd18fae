#pragma once
// The application's configuration record: identity, the main window, the pages'
// security settings, switches, build, bundle and plug-in settings, and the package
// information. Fixed when the program is built; nothing changes it at run time.

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace korvel::context {

// The host's own URL scheme that serves the embedded assets; a page's origin is
// "korvel-app://localhost" (also the key of the web view's local storage).
inline constexpr std::string_view asset_scheme = "korvel-app";
inline constexpr std::string_view asset_host = "localhost";
inline constexpr std::string_view page_origin = "korvel-app://localhost";

struct identity {
  std::string_view product_name;
  std::string_view version;
  std::string_view identifier;
};

// One window of the configuration. Fields left empty are not set: the window
// system's or the web view's own default applies.
struct window_definition {
  std::string_view label;
  bool create = true;
  std::string_view url;  // a page of the application's own assets
  std::string_view title;
  double width = 800, height = 600;  // initial inner size, logical pixels
  std::optional<double> min_width, min_height;
  std::optional<double> max_width, max_height;
  std::optional<double> x, y;
  bool center = false;
  bool decorations = true;
  bool transparent = false;
  bool shadow = true;
  bool resizable = true, maximizable = true, minimizable = true, closable = true;
  bool visible = true;
  bool focus = true, focusable = true;
  bool fullscreen = false, maximized = false;
  bool always_on_top = false, always_on_bottom = false, visible_on_all_workspaces = false;
  bool skip_taskbar = false;
  bool content_protected = false;
  bool drag_drop_enabled = true;
  std::optional<std::string_view> theme;  // not set: follows the desktop
  std::optional<std::string_view> background_color;
  bool incognito = false;  // false: local storage and cookies persist between runs
  bool zoom_hotkeys_enabled = false;
  bool javascript_disabled = false;
  std::optional<bool> devtools;
  std::optional<std::string_view> user_agent, proxy_url, data_directory, additional_browser_args, parent;
};

struct security_settings {
  std::optional<std::string_view> content_security_policy;      // none: no policy header, no nonces
  std::optional<std::string_view> dev_content_security_policy;  // none
  bool freeze_prototype = false;
  bool file_access_enabled = false;  // file-access scheme for local files, with an empty scope
  bool bridge_isolation = false;     // pages call the host directly
  // No extra response headers; permissions are the resolved list of permissions.hpp.
};

struct app_switches {
  bool inject_bridge = true;                    // hostBridge and the global scripts in every page
  bool application_id_from_identifier = false;  // the toolkit application gets no application id
  bool foreign_private_api = true;              // another platform's private window API; no effect here
};

// The member groups that the seven global scripts add to hostBridge, in injection
// order. The first script defines hostBridge itself; each of the others runs only
// when hostBridge exists and wraps the commands of one host service.
struct global_script {
  std::string_view member;  // empty for the first script: it is the object itself
  std::string_view service;
};
inline constexpr std::array<global_script, 7> global_scripts = {{
    {"", "core bridge"},
    {"autostart", "launch at login"},
    {"clipboardManager", "clipboard"},
    {"deepLink", "URL scheme"},
    {"dialog", "native dialogs"},
    {"globalShortcut", "system-wide shortcuts"},
    {"shell", "shell opener"},
}};
// The member groups of hostBridge that the first script defines.
inline constexpr std::array<std::string_view, 12> bridge_core_groups = {
    "app",   "core", "dpi",  "event",   "image",         "menu",
    "mocks", "path", "tray", "webview", "webviewWindow", "window",
};

struct build_settings {
  std::string_view frontend_dist;           // relative to the host's source directory
  std::optional<std::string_view> dev_url;  // development builds only
};

struct bundle_settings {
  std::array<std::string_view, 5> icons;
  std::string_view licence;
};

struct deep_link_configuration {
  std::span<const std::string_view> desktop_schemes;
};

struct plugin_configuration {
  deep_link_configuration deep_link;
};

struct semantic_version {
  int major = 0, minor = 0, patch = 0;
};

struct package_info {
  std::string_view name;
  semantic_version version;
  std::string_view authors;
  std::string_view description;
  std::string_view package_name;
};

struct configuration {
  identity product;
  std::span<const window_definition> windows;  // exactly one: "main"
  security_settings security;
  app_switches switches;
  build_settings build;
  bundle_settings bundle;
  plugin_configuration plugins;
};

// The program's configuration record and package information.
const configuration& app_configuration();
const package_info& app_package_info();

// The configuration's window with this label, or nullptr.
const window_definition* find_window(const configuration& config, std::string_view label);

}  // namespace korvel::context
