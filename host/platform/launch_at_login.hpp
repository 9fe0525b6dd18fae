// The launch-at-login entry: a desktop entry file named after the program in the
// user's autostart folder (<configuration folder>/autostart). The entry exists
// exactly when launch at login is on.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.hpp"

namespace korvel::platform {

// The eight lines of the entry, joined by line feeds, no line feed at the end.
// The Exec line is the executable, one blank and no extra arguments; a path with
// a blank or another character the Desktop Entry rules reserve is quoted. A path
// holding a control character is refused.
result<std::string> launch_entry_text(std::string_view name, std::string_view executable);

// The Exec value for a path: as it is, or quoted and escaped where the Desktop
// Entry rules ask for it. Nothing for a path with control characters.
std::optional<std::string> exec_argument(std::string_view executable);

// The path of the running program: $APPIMAGE when that is set, otherwise the
// process's own executable.
std::optional<std::string> current_executable();

class launch_at_login {
 public:
  // `autostart_dir` is the folder that holds the entry; nothing when the user's
  // folders cannot be determined (every change then fails).
  launch_at_login(std::string name, std::string executable,
                  std::optional<std::filesystem::path> autostart_dir);

  // <configuration folder>/autostart for this user.
  static std::optional<std::filesystem::path> user_autostart_dir();

  // Writes the entry whole, creating missing folders. The error is the system's text.
  result<void> enable() const;
  // Removes the entry; a missing entry is success.
  result<void> disable() const;
  // Whether the entry exists (a failure to look counts as no).
  bool is_enabled() const;

  std::optional<std::filesystem::path> entry_path() const;

 private:
  std::string m_name;
  std::string m_executable;
  std::optional<std::filesystem::path> m_dir;
};

}  // namespace korvel::platform
