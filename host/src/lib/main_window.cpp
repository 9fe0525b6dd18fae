#include "src/lib/main_window.hpp"

#include <cstdio>

namespace korvel {

namespace {

std::string color_text(std::uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", rgb & 0xFFFFFFU);
  return text;
}

}  // namespace

std::optional<std::uint32_t> remembered_page_ground(const settings_map& settings) {
  const auto found = settings.find(std::string(page_ground_key));
  if (found == settings.end() || !found->second.is_string()) return std::nullopt;
  return platform::rgb_from_text(found->second.get_ref<const std::string&>());
}

void show_main_window(platform::app& app) {
  auto main = app.get_window(main_window_label);
  if (!main) return;
  (void)main->unminimize();
  (void)main->show();
  (void)main->focus();
}

void handle_window_event(platform::app& app, platform::window& window, const platform::window_event& event) {
  if (window.label() != main_window_label) return;
  if (event.kind == platform::window_event_kind::close_requested) app.exit(0);
  // The default ground needs no member: a first start with the default theme writes none.
  if (event.kind == platform::window_event_kind::ground_named &&
      remembered_page_ground(read_settings(app)).value_or(platform::first_page_ground) != event.ground)
    write_setting(app, page_ground_key, color_text(event.ground));
}

void handle_menu_event(platform::app& app, const std::string& id) {
  if (id != "quit-onboarding") return;
  show_main_window(app);
  app.emit_to(main_window_label, "quit-onboarding", nullptr);
}

}  // namespace korvel
