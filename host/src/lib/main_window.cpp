/*
 * Reacts to events around the window labelled `main`: a request to close it ends the whole
 * program, and the onboarding menu item brings it forward before sending it the event.
 */
#include "src/lib/main_window.hpp"

namespace korvel {

void show_main_window(platform::app& app) {
  auto main = app.get_window(main_window_label);
  if (!main) return;
  (void)main->unminimize();
  (void)main->show();
  (void)main->focus();
}

void handle_window_event(platform::app& app, platform::window& window, const platform::window_event& event) {
  if (event.kind == platform::window_event_kind::close_requested && window.label() == main_window_label) {
    app.exit(0);
  }
}

void handle_menu_event(platform::app& app, const std::string& id) {
  if (id != "quit-onboarding") return;
  show_main_window(app);
  app.emit_to(main_window_label, "quit-onboarding", nullptr);
}

}  // namespace korvel
