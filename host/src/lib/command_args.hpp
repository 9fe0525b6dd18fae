// Reading the arguments of a bridge command by key and JSON kind, with the
// rejection texts pages see:
//   "invalid args `{key}` for command `{command}`: {reason}"
// where the reason is one of
//   "command {command} missing required key {key}"
//   "invalid type: {found}, expected {expected}"   (the JSON reader's words)
//   "command {command} expected a value for key {key} but the IPC call used a bytes payload"
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/result.hpp"

namespace korvel {

std::string invalid_args_text(std::string_view key, std::string_view command, std::string_view reason);

// How the JSON reader names a value it did not expect: `string "yes"`,
// `integer `5``, `floating point `1.5``, `boolean `true``, `null`, `map`,
// `sequence`.
std::string describe_json_value(const nlohmann::json& value);

// "invalid type: {describe_json_value(found)}, expected {expected}", for
// example expected "a string", "a boolean", "f64" or "struct TrayLabels".
std::string json_kind_error(const nlohmann::json& found, std::string_view expected);

// The arguments of one call of `command`. Each read answers the value or the
// whole rejection text.
class command_args {
 public:
  command_args(std::string_view command, const nlohmann::json& args, bool bytes_payload = false);

  platform::result<std::string> string(std::string_view key) const;    // a JSON string
  platform::result<bool> boolean(std::string_view key) const;          // true or false only
  platform::result<double> number(std::string_view key) const;         // any JSON number
  platform::result<nlohmann::json> value(std::string_view key) const;  // present, any kind (null too)

 private:
  platform::result<const nlohmann::json*> find(std::string_view key) const;
  platform::error kind_error(std::string_view key, const nlohmann::json& found,
                             std::string_view expected) const;

  std::string m_command;
  const nlohmann::json& m_args;
  bool m_bytes_payload;
};

}  // namespace korvel
