// A table of bridge commands: each is registered in one statement with its name,
// where it runs, the arguments it reads (key and JSON kind, in order) and its
// body, which takes those arguments as typed values:
//
//   table.add("set_panel_vibrancy", runs_on::main, params(flag("enabled"), flag("dark")),
//             [](platform::app& app, bool enabled, bool dark) { ... });
//
// Reading the arguments and the rejection texts need no display; only the
// bodies touch the program (see commands.cpp for the program's own table).
#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/command.hpp"
#include "platform/result.hpp"

namespace korvel {

namespace platform {
class app;
}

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

// One argument of a command; T is the type its body receives.
template <typename T>
struct typed_param {
  command_param param;
};

inline typed_param<std::string> text(std::string_view key) {
  return {{key, arg_kind::string}};
}
inline typed_param<bool> flag(std::string_view key) {
  return {{key, arg_kind::boolean}};
}
inline typed_param<double> number(std::string_view key) {
  return {{key, arg_kind::number}};
}
inline typed_param<nlohmann::json> any_value(std::string_view key) {
  return {{key, arg_kind::any}};
}

// The arguments of a command, in the order they are read and passed to its body.
template <typename... T>
struct param_list {
  std::vector<command_param> params;
};

template <typename... T>
param_list<T...> params(typed_param<T>... each) {
  return {{each.param...}};
}

struct command_spec {
  std::string name;
  runs_on where = runs_on::main;
  std::vector<command_param> params;
  // Runs the body with the values read for `params`, in their order.
  std::function<platform::command_result(platform::app&, const std::vector<nlohmann::json>&)> run;
};

class command_table {
 public:
  template <typename... T, typename Body>
  void add(std::string_view name, runs_on where, param_list<T...> list, Body body) {
    m_commands.push_back(
        command_spec{std::string(name), where, std::move(list.params),
                     [body = std::move(body)](platform::app& app, const std::vector<nlohmann::json>& values) {
                       return call_body<T...>(body, app, values, std::index_sequence_for<T...>{});
                     }});
  }

  // A command without arguments: it ignores the arguments object whole.
  template <typename Body>
  void add(std::string_view name, runs_on where, Body body) {
    add(name, where, param_list<>{}, std::move(body));
  }

  const std::vector<command_spec>& commands() const { return m_commands; }

  // The command with exactly this name (byte for byte), or nullptr.
  const command_spec* find(std::string_view name) const;

 private:
  template <typename... T, typename Body, std::size_t... I>
  static platform::command_result call_body(const Body& body, platform::app& app,
                                            const std::vector<nlohmann::json>& values,
                                            std::index_sequence<I...>) {
    return body(app, values[I].template get<T>()...);
  }

  std::vector<command_spec> m_commands;
};

// "Command {name} not found".
std::string command_not_found_text(std::string_view name);

// The arguments of one call, read in the order of the command's parameters: one
// value per parameter, or the rejection text of the first that fails.
platform::result<std::vector<nlohmann::json>> read_command_args(const command_spec& command,
                                                                const nlohmann::json& args,
                                                                bool bytes_payload);

}  // namespace korvel
