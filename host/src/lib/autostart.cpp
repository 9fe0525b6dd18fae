#include "src/lib/autostart.hpp"

#include "src/lib/settings_file.hpp"

namespace korvel {

void configure_autostart_once(const platform::launch_at_login& entry,
                              const std::optional<std::filesystem::path>& settings) {
  const auto members = read_settings_at(settings);
  const auto found = members.find(std::string(autostart_configured_key));
  if (found != members.end() && found->second.is_boolean() && found->second.get<bool>()) return;
  // A failed first attempt is not repeated on later starts.
  (void)entry.enable();
  write_setting_at(settings, autostart_configured_key, true);
}

platform::command_result is_autostart_enabled(const platform::launch_at_login& entry) {
  return platform::command_result::ok(entry.is_enabled());
}

platform::command_result set_autostart_enabled(const platform::launch_at_login& entry,
                                               const std::optional<std::filesystem::path>& settings,
                                               bool enabled) {
  auto changed = enabled ? entry.enable() : entry.disable();
  if (!changed) return platform::command_result::error(changed.error_text());
  write_setting_at(settings, autostart_configured_key, true);
  return platform::command_result::ok();
}

}  // namespace korvel
