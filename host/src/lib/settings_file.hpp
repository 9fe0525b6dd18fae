// The host's settings file, desktop-settings.json: one flat JSON object in the
// application's configuration folder. Read whole at every use, written whole
// at every change; a missing or damaged file reads as empty and never stops
// the program. Only the main thread reads and writes it.
#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/app.hpp"

namespace korvel {

inline constexpr std::string_view settings_file_name = "desktop-settings.json";

// Members by key; std::map keeps them in byte order of their keys.
using settings_map = std::map<std::string, nlohmann::json>;

// <configuration folder>/<identifier>/desktop-settings.json, or nothing when
// the home folder cannot be determined.
std::optional<std::filesystem::path> settings_path_for(std::string_view identifier);

// The members of the file at `path`; empty when there is no path, no file, an
// unreadable file, text that is not one JSON value, or a value that is not an
// object. Of a key given twice the later value counts.
settings_map read_settings_at(const std::optional<std::filesystem::path>& path);

// Sets one member, keeping the others: creates the folder, reads the file
// afresh, replaces the member and writes the whole file through a temporary
// file. Every failure is silent.
void write_setting_at(const std::optional<std::filesystem::path>& path, std::string_view key,
                      nlohmann::json value);

// Compact JSON, members in byte order of their keys, no line break at the end.
std::string serialize_settings(const settings_map& settings);

// The same for the running application (its identifier names the folder).
inline std::optional<std::filesystem::path> settings_path(const platform::app& app) {
  return settings_path_for(app.config().identifier);
}
inline settings_map read_settings(const platform::app& app) {
  return read_settings_at(settings_path(app));
}
inline void write_setting(const platform::app& app, std::string_view key, nlohmann::json value) {
  write_setting_at(settings_path(app), key, std::move(value));
}

}  // namespace korvel
