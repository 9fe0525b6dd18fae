// Launch at login: the first-run default and the two bridge commands. The entry
// itself is the state; the settings file records only that the choice is settled
// (`autostartConfigured`, only ever written true). Main thread.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/command.hpp"
#include "platform/launch_at_login.hpp"

namespace korvel {

inline constexpr std::string_view autostart_configured_key = "autostartConfigured";

// Enables the entry once per installation: unless the settings hold
// `autostartConfigured` = true, enable (its outcome dropped) and write the key.
void configure_autostart_once(const platform::launch_at_login& entry,
                              const std::optional<std::filesystem::path>& settings);

// true when the entry exists.
platform::command_result is_autostart_enabled(const platform::launch_at_login& entry);

// Enables or disables the entry; on success writes `autostartConfigured` = true
// and answers null, on failure answers the system's text and writes nothing.
platform::command_result set_autostart_enabled(const platform::launch_at_login& entry,
                                               const std::optional<std::filesystem::path>& settings,
                                               bool enabled);

}  // namespace korvel
