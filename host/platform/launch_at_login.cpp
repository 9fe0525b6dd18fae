#include "platform/launch_at_login.hpp"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <system_error>

#include "platform/file_io.hpp"
#include "platform/user_dirs.hpp"

namespace korvel::platform {

namespace {

// Characters that make the Desktop Entry rules quote an Exec argument.
constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";

std::string os_error_text(const std::error_code& code) {
  return code.message() + " (os error " + std::to_string(code.value()) + ")";
}

}  // namespace

std::optional<std::string> exec_argument(std::string_view executable) {
  for (unsigned char c : executable) {
    if (c < 0x20 || c == 0x7f) return std::nullopt;
  }
  std::string argument;
  const bool quote = executable.find_first_of(reserved) != std::string_view::npos;
  if (quote) argument += '"';
  for (char c : executable) {
    // Inside quotes, these four are escaped with a backslash.
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) argument += '\\';
    argument += c;
  }
  if (quote) argument += '"';
  // The value is a string of the file format too: its backslashes are doubled,
  // and a literal percent sign is written twice for the field codes.
  std::string value;
  for (char c : argument) {
    if (c == '\\') value += '\\';
    if (c == '%') value += '%';
    value += c;
  }
  return value;
}

result<std::string> launch_entry_text(std::string_view name, std::string_view executable) {
  const auto exec = exec_argument(executable);
  if (!exec) return fail("the program's path holds a control character");
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f) return fail("the program's name holds a control character");
  }
  const std::string title(name);
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Version=1.0\n"
         "Name=" +
         title + "\n" + "Comment=" + title + "startup script\n" + "Exec=" + *exec + " \n" +
         "StartupNotify=false\n"
         "Terminal=false";
}

std::optional<std::string> current_executable() {
  if (const char* image = std::getenv("APPIMAGE"); image && *image) return std::string(image);
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  return path.string();
}

launch_at_login::launch_at_login(std::string name, std::string executable,
                                 std::optional<std::filesystem::path> autostart_dir)
    : m_name(std::move(name)), m_executable(std::move(executable)), m_dir(std::move(autostart_dir)) {}

std::optional<std::filesystem::path> launch_at_login::user_autostart_dir() {
  auto config = user_config_dir();
  if (!config) return std::nullopt;
  return *config / "autostart";
}

std::optional<std::filesystem::path> launch_at_login::entry_path() const {
  if (!m_dir) return std::nullopt;
  return *m_dir / (m_name + ".desktop");
}

result<void> launch_at_login::enable() const {
  const auto path = entry_path();
  if (!path) return fail("the user's configuration folder is unknown");
  auto text = launch_entry_text(m_name, m_executable);
  if (!text) return fail(text.error_text());
  if (auto made = create_folders(*m_dir); !made) return made;
  return write_file_replacing(*path, text.value());
}

result<void> launch_at_login::disable() const {
  const auto path = entry_path();
  if (!path) return fail("the user's configuration folder is unknown");
  std::error_code error;
  std::filesystem::remove(*path, error);
  if (error) return fail(os_error_text(error));
  return {};
}

bool launch_at_login::is_enabled() const {
  const auto path = entry_path();
  if (!path) return false;
  std::error_code error;
  return std::filesystem::exists(*path, error) && !error;
}

}  // namespace korvel::platform
