#include "platform/global_shortcut.hpp"

#include <glib.h>

#include <cstdlib>
#include <string_view>

namespace korvel::platform {

bool session_allows_key_grabs(const char* session_type, const char* wayland_display) {
  const auto valid = [](const char* value) { return value != nullptr && g_utf8_validate(value, -1, nullptr); };
  std::string type = valid(session_type) ? session_type : "";
  for (char& c : type) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (type == "wayland") return false;
  return !valid(wayland_display);
}

bool session_allows_key_grabs() {
  return session_allows_key_grabs(std::getenv("XDG_SESSION_TYPE"), std::getenv("WAYLAND_DISPLAY"));
}

}  // namespace korvel::platform
