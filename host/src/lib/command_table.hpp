// The program's own bridge commands: their names, the arguments each reads (key
// and JSON kind, in order) and where each runs. The bodies are bound in
// commands.cpp; this table and the argument reading need no display.
#pragma once

#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.hpp"

namespace korvel {

enum class arg_kind {
  string,   // a JSON string
  boolean,  // true or false
  number,   // any JSON number
  any,      // present, of any kind; the command reads it itself (the tray labels)
};

struct command_param {
  std::string_view key;
  arg_kind kind;
};

// main: on the main thread, inside the dispatcher; task: on the task runtime,
// the dispatcher returning at once.
enum class runs_on { main, task };

struct command_spec {
  std::string_view name;
  runs_on where;
  std::span<const command_param> params;
};

// The sixteen commands.
std::span<const command_spec> command_table();

// The command with exactly this name (byte for byte), or nullptr.
const command_spec* find_command(std::string_view name);

// "Command {name} not found".
std::string command_not_found_text(std::string_view name);

// The arguments of one call, read in the order of the command's parameters: one
// value per parameter, or the rejection text of the first that fails.
platform::result<std::vector<nlohmann::json>> read_command_args(const command_spec& command,
                                                                const nlohmann::json& args,
                                                                bool bytes_payload);

}  // namespace korvel
