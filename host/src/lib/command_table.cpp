#include "src/lib/command_table.hpp"

#include "src/lib/command_args.hpp"

namespace korvel {

namespace {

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

const command_spec* command_table::find(std::string_view name) const {
  for (const auto& command : m_commands) {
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
