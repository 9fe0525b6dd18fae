/*
 * Keeps the window, product and package data as compile-time constants and hands out references to
 * them. The main window is built first, placed in an array, and that array goes into the
 * configuration. Nothing is read or parsed at run time, so the references stay valid for the whole
 * run and need no call order.
 */
#include "korvel/context/configuration.hpp"

namespace korvel::context {
namespace {

// The lambda is called on the spot, so fields can be set one by one and the result is still a
// constant. A field not set here keeps its default.
constexpr window_definition main_window = [] {
  window_definition w;
  w.label = "main";
  w.create = true;
  w.url = "index.html";
  w.title = "Korvel";
  w.width = 1280;
  w.height = 832;
  w.min_width = 1024;
  w.min_height = 700;
  w.center = true;
  // The page draws its own window chrome, drag area and background.
  w.decorations = false;
  w.transparent = true;
  w.shadow = true;
  w.resizable = w.maximizable = w.minimizable = w.closable = true;
  w.visible = true;
  w.focus = w.focusable = true;
  w.fullscreen = w.maximized = false;
  w.always_on_top = w.always_on_bottom = w.visible_on_all_workspaces = false;
  w.skip_taskbar = false;
  w.content_protected = false;
  w.drag_drop_enabled = true;
  // The sign-in session and the learner's local settings live in local storage.
  w.incognito = false;
  w.zoom_hotkeys_enabled = false;
  w.javascript_disabled = false;
  return w;
}();

constexpr window_definition windows[] = {main_window};
constexpr std::string_view deep_link_schemes[] = {"korvel"};

constexpr configuration config{
    .product = {.product_name = "Korvel", .version = "1.0.3", .identifier = "app.korvel.desktop"},
    .windows = windows,
    .security = {},
    .switches = {},
    .build = {.frontend_dist = "../frontend-dist", .dev_url = std::nullopt},
    .bundle = {.icons = {"icons/icon.icns", "icons/icon.ico", "icons/32x32.png", "icons/128x128.png",
                         "icons/128x128@2x.png"},
               .licence = "Proprietary"},
    .plugins = {.deep_link = {.desktop_schemes = deep_link_schemes}},
};

// The version stands here as numbers and in config as the text "1.0.3"; change both together.
constexpr package_info package{
    .name = "Korvel",
    .version = {1, 0, 3},
    .authors = "The Korvel team",
    .description = "Collect the words you meet while reading, with their passages, and practise them later.",
    .package_name = "korvel-desktop",
};

}  // namespace

const configuration& app_configuration() {
  return config;
}
const package_info& app_package_info() {
  return package;
}

// Labels must match exactly, so "Main" does not find "main". The pointer refers into the given
// configuration's windows, and an unknown label gives nullptr.
const window_definition* find_window(const configuration& configuration, std::string_view label) {
  for (const window_definition& window : configuration.windows) {
    if (window.label == label) return &window;
  }
  return nullptr;
}

}  // namespace korvel::context
