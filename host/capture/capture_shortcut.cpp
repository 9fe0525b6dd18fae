/*
 * Keeps the capture accelerator registered with the platform service and remembers it in the
 * shared CaptureShortcut state. Start-up, change and resume all register through
 * register_capture_shortcut; start-up and change alone write the state. That is why suspending can
 * drop the registration and resuming can still find the accelerator to restore.
 */
#include "capture/capture_shortcut.hpp"

#include "capture/capture_text.hpp"

namespace korvel::capture {
namespace {

// Works byte by byte without the locale, so the bytes of multi-byte UTF-8 characters pass through
// unchanged.
std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string ascii_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace

std::string load_shortcut(const settings_map& settings) {
  const auto found = settings.find(std::string(capture_shortcut_setting));
  if (found != settings.end() && found->second.is_string()) return found->second.get<std::string>();
  return default_capture_shortcut;
}

platform::result<void> register_capture_shortcut(const shortcut_context& context,
                                                 std::string_view accelerator) {
  // Parsing has to come before the release below, which drops the working shortcut.
  auto parsed = platform::parse_accelerator(accelerator);
  if (!parsed) return platform::fail(parsed.error_text());
  if (auto released = context.service.unregister_all(); !released) return released;
  // The handler outlives this call and the context may be a temporary, so it keeps its own copy of
  // the callback instead of a reference to the context.
  auto on_press = context.on_press;
  return context.service.register_shortcut(parsed.value(), [on_press](platform::shortcut_state state) {
    if (state == platform::shortcut_state::pressed) on_press();
  });
}

std::string register_startup_shortcut(const shortcut_context& context) {
  std::string in_effect = load_shortcut(context.read_settings());
  if (!register_capture_shortcut(context, in_effect)) {
    in_effect = default_capture_shortcut;
    (void)register_capture_shortcut(context, in_effect);
  }
  context.shortcut.set(CaptureShortcut{in_effect});
  return in_effect;
}

platform::result<void> change_capture_shortcut(const shortcut_context& context, std::string_view text) {
  const std::string wanted(trim_white_space(text));
  if (wanted.empty()) return platform::fail("empty shortcut");
  // Read before the attempt, because a refused grab comes after the old shortcut has been released
  // and this is then needed to restore it.
  const std::string previous = context.shortcut.get().accelerator;
  if (auto registered = register_capture_shortcut(context, wanted); !registered) {
    (void)register_capture_shortcut(context, previous);
    // The caller gets the error of the wanted accelerator; the outcome of the restoring call is
    // dropped.
    return registered;
  }
  context.shortcut.set(CaptureShortcut{wanted});
  context.write_setting(capture_shortcut_setting, wanted);
  context.request_tray_rebuild();
  return {};
}

platform::result<void> suspend_shortcut(const shortcut_context& context) {
  return context.service.unregister_all();
}

platform::result<void> resume_shortcut(const shortcut_context& context) {
  return register_capture_shortcut(context, context.shortcut.get().accelerator);
}

bool session_supports_key_grabs(const char* session_type, const char* wayland_display) {
  // The null test must come first, since a string_view cannot be built from a null pointer.
  const auto is_set = [](const char* value) { return value != nullptr && is_valid_utf8(value); };
  const std::string type = is_set(session_type) ? ascii_lower(session_type) : "";
  return type != "wayland" && !is_set(wayland_display);
}

std::string pretty_shortcut(std::string_view accelerator) {
  std::string display;
  for (std::size_t start = 0;;) {
    const auto plus = accelerator.find('+', start);
    // After the last plus sign `plus` is npos and the count is huge, which substr cuts to the rest
    // of the text. For "Ctrl++" the parts are "ctrl", "" and "", and the empty ones add nothing,
    // leaving only the control symbol.
    const auto part = ascii_lower(trim_white_space(accelerator.substr(start, plus - start)));
    if (part == "cmdorctrl" || part == "cmd" || part == "command" || part == "super") {
      display += "\u2318";
    } else if (part == "ctrl" || part == "control") {
      display += "\u2303";
    } else if (part == "alt" || part == "option") {
      display += "\u2325";
    } else if (part == "shift") {
      display += "\u21E7";
    } else {
      display += ascii_upper(part);
    }
    if (plus == std::string_view::npos) break;
    start = plus + 1;
  }
  return display;
}

}  // namespace korvel::capture
