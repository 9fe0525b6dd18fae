#pragma once
// The capture shortcut: which accelerator is in effect, how it is registered,
// changed, paused and resumed, and its display form for the tray menu.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "capture/capture_state.hpp"
#include "platform/global_shortcut.hpp"
#include "platform/result.hpp"
#include "platform/state.hpp"
#include "src/lib/settings_file.hpp"

namespace korvel::capture {

inline constexpr std::string_view capture_shortcut_setting = "captureShortcut";

// What the capture shortcut works with. The application fills it in
// (capture_api.cpp); the unit tests give fakes.
struct shortcut_context {
  platform::global_shortcut_service& service;
  platform::managed_state<CaptureShortcut>& shortcut;
  std::function<settings_map()> read_settings;
  std::function<void(std::string_view key, nlohmann::json value)> write_setting;
  std::function<void()> on_press;              // a press of the shortcut: capture the clipboard
  std::function<void()> request_tray_rebuild;  // rebuild the tray menu soon, on the main thread
};

// The saved accelerator when the settings hold `captureShortcut` as a string (as it
// is, even empty), otherwise the default.
std::string load_shortcut(const settings_map& settings);

// Parses `accelerator`, gives back every shortcut held and registers it. A text that
// does not parse changes nothing; a refused grab leaves no shortcut held.
platform::result<void> register_capture_shortcut(const shortcut_context& context,
                                                 std::string_view accelerator);

// The start-up registration: the saved accelerator, or the default when that fails
// (whose own outcome is not looked at). Stores and answers the accelerator in effect;
// the settings file is left as it is.
std::string register_startup_shortcut(const shortcut_context& context);

// The command bodies. `change_capture_shortcut` trims the text, registers it and on
// success stores, saves and asks for a tray rebuild; on failure it registers the
// previous accelerator again.
platform::result<void> change_capture_shortcut(const shortcut_context& context, std::string_view text);
platform::result<void> suspend_shortcut(const shortcut_context& context);
platform::result<void> resume_shortcut(const shortcut_context& context);

// Whether the desktop session lets a program grab keys: not on a Wayland session
// (XDG_SESSION_TYPE "wayland" in any letter case, or WAYLAND_DISPLAY set at all,
// even empty). A null pointer is a variable that is not set; a value that is not
// valid UTF-8 counts as not set.
bool session_supports_key_grabs(const char* session_type, const char* wayland_display);

// The display form: "CmdOrCtrl+Shift+V" gives "⌘⇧V", "ctrl + alt + f5" gives "⌃⌥F5".
std::string pretty_shortcut(std::string_view accelerator);

}  // namespace korvel::capture
