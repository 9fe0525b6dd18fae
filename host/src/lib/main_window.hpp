// The host's handlers around the main window: showing it, ending the program
// when it is closed, and the application-wide menu handler.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/app.hpp"
#include "src/lib/settings_file.hpp"

namespace korvel {

inline constexpr const char* main_window_label = "main";

// Unminimises, shows and focuses the window `main`; each failure is ignored and
// the next step still runs. Without a window `main` nothing happens. Any thread.
void show_main_window(platform::app& app);

// The settings member that remembers the ground the main window's page last named (the
// learner's theme), as "#RRGGBB": the next start shows it from the window's first picture.
inline constexpr std::string_view page_ground_key = "pageGround";

// The remembered ground as 0xRRGGBB; nothing when the member is missing or not a "#RRGGBB".
std::optional<std::uint32_t> remembered_page_ground(const settings_map& settings);

// A close request on `main` ends the program with status 0; the ground its page names is
// remembered in the settings file; everything else is left to the platform. Main thread.
void handle_window_event(platform::app& app, platform::window& window, const platform::window_event& event);

// Id `quit-onboarding`: shows the main window and sends `quit-onboarding` to
// it. Every other id: nothing. Main thread.
void handle_menu_event(platform::app& app, const std::string& id);

}  // namespace korvel
