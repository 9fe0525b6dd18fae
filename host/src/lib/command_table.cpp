#include "src/lib/command_table.hpp"

#include <array>

#include "src/lib/command_args.hpp"

namespace korvel {

namespace {

constexpr std::array<command_param, 0> no_params{};
constexpr std::array mark_param{command_param{"mark", arg_kind::string}};
constexpr std::array url_param{command_param{"url", arg_kind::string}};
constexpr std::array shortcut_param{command_param{"shortcut", arg_kind::string}};
constexpr std::array labels_param{command_param{"labels", arg_kind::any}};
constexpr std::array height_param{command_param{"height", arg_kind::number}};
constexpr std::array vibrancy_params{command_param{"enabled", arg_kind::boolean},
                                     command_param{"dark", arg_kind::boolean}};
constexpr std::array export_params{command_param{"suggestedName", arg_kind::string},
                                   command_param{"contents", arg_kind::string}};
constexpr std::array enabled_param{command_param{"enabled", arg_kind::boolean}};

constexpr std::array<command_spec, 16> commands{{
    {"set_app_icon", runs_on::main, mark_param},
    {"focus_main_window", runs_on::main, no_params},
    {"start_web_auth", runs_on::task, url_param},
    {"get_capture_shortcut", runs_on::main, no_params},
    {"set_capture_shortcut", runs_on::main, shortcut_param},
    {"suspend_capture_shortcut", runs_on::main, no_params},
    {"resume_capture_shortcut", runs_on::main, no_params},
    {"supports_global_shortcut", runs_on::main, no_params},
    {"take_pending_capture", runs_on::main, no_params},
    {"set_tray_menu", runs_on::main, labels_param},
    {"hide_capture_panel", runs_on::main, no_params},
    {"resize_capture_panel", runs_on::main, height_param},
    {"set_panel_vibrancy", runs_on::main, vibrancy_params},
    {"save_export_file", runs_on::task, export_params},
    {"is_autostart_enabled", runs_on::main, no_params},
    {"set_autostart_enabled", runs_on::main, enabled_param},
}};

platform::result<nlohmann::json> read_one(const command_args& reader, const command_param& param) {
  switch (param.kind) {
    case arg_kind::string: {
      auto value = reader.string(param.key);
      if (!value) return platform::fail(value.error_text());
      return nlohmann::json(std::move(value).value());
    }
    case arg_kind::boolean: {
      auto value = reader.boolean(param.key);
      if (!value) return platform::fail(value.error_text());
      return nlohmann::json(value.value());
    }
    case arg_kind::number: {
      auto value = reader.number(param.key);
      if (!value) return platform::fail(value.error_text());
      return nlohmann::json(value.value());
    }
    case arg_kind::any:
      return reader.value(param.key);
  }
  return platform::fail("unknown argument kind");
}

}  // namespace

std::span<const command_spec> command_table() {
  return commands;
}

const command_spec* find_command(std::string_view name) {
  for (const auto& command : commands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

std::string command_not_found_text(std::string_view name) {
  return "Command " + std::string(name) + " not found";
}

platform::result<std::vector<nlohmann::json>> read_command_args(const command_spec& command,
                                                                const nlohmann::json& args,
                                                                bool bytes_payload) {
  const command_args reader(command.name, args, bytes_payload);
  std::vector<nlohmann::json> values;
  for (const auto& param : command.params) {
    auto value = read_one(reader, param);
    if (!value) return platform::fail(value.error_text());
    values.push_back(std::move(value).value());
  }
  return values;
}

}  // namespace korvel
