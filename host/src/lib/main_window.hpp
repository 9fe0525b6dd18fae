// The host's handlers around the main window: showing it, ending the program
// when it is closed, and the application-wide menu handler.
#pragma once

#include <string>

#include "platform/app.hpp"

namespace korvel {

inline constexpr const char* main_window_label = "main";

// Unminimises, shows and focuses the window `main`; each failure is ignored and
// the next step still runs. Without a window `main` nothing happens. Any thread.
void show_main_window(platform::app& app);

// A close request on `main` ends the program with status 0; everything else is
// left to the platform. Main thread.
void handle_window_event(platform::app& app, platform::window& window, const platform::window_event& event);

// Id `quit-onboarding`: shows the main window and sends `quit-onboarding` to
// it. Every other id: nothing. Main thread.
void handle_menu_event(platform::app& app, const std::string& id);

}  // namespace korvel
