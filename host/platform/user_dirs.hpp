// The per-user folders of the desktop (XDG base directories).
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace korvel::platform {

// The user's home folder: $HOME when set and not empty, otherwise the
// password database's entry; nothing when neither gives one.
std::optional<std::filesystem::path> home_dir();

// $XDG_CONFIG_HOME when it is an absolute path, otherwise ~/.config.
std::optional<std::filesystem::path> user_config_dir();

// $XDG_DATA_HOME when it is an absolute path, otherwise ~/.local/share.
std::optional<std::filesystem::path> user_data_dir();

// The application's own folders: the user folders joined with its identifier.
std::optional<std::filesystem::path> app_config_dir(std::string_view identifier);
std::optional<std::filesystem::path> app_data_dir(std::string_view identifier);

}  // namespace korvel::platform
