/*
 * Finds per-user folders from the environment first, then from the home folder. The app folders
 * build on the user folders, whose fallback builds on home_dir, so an empty result there passes up
 * unchanged. Paths are only computed; no folder is created or checked for existence.
 */
#include "platform/user_dirs.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace korvel::platform {

namespace {

// An empty value counts as unset too, since an empty path is not absolute.
std::optional<std::filesystem::path> absolute_env_dir(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  std::filesystem::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

std::optional<std::filesystem::path> under_home(const char* relative) {
  auto home = home_dir();
  if (!home) return std::nullopt;
  return *home / relative;
}

}  // namespace

std::optional<std::filesystem::path> home_dir() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return std::filesystem::path(home);
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf answers -1 when it has no limit to give; the buffer is then 16384 bytes.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry gives 0 with found left null, so both are checked.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
    return std::nullopt;
  if (found->pw_dir == nullptr || *found->pw_dir == '\0') return std::nullopt;
  // pw_dir points into buffer, so the path copies the text before buffer goes.
  return std::filesystem::path(found->pw_dir);
}

std::optional<std::filesystem::path> user_config_dir() {
  if (auto dir = absolute_env_dir("XDG_CONFIG_HOME")) return dir;
  return under_home(".config");
}

std::optional<std::filesystem::path> user_data_dir() {
  if (auto dir = absolute_env_dir("XDG_DATA_HOME")) return dir;
  return under_home(".local/share");
}

std::optional<std::filesystem::path> app_config_dir(std::string_view identifier) {
  auto dir = user_config_dir();
  if (!dir) return std::nullopt;
  return *dir / identifier;
}

std::optional<std::filesystem::path> app_data_dir(std::string_view identifier) {
  auto dir = user_data_dir();
  if (!dir) return std::nullopt;
  return *dir / identifier;
}

}  // namespace korvel::platform
