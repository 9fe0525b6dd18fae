// Reading the arguments of a "plugin:" command, with the same rejection texts as
// the program's own commands ("invalid args `{key}` for command `{command}`: ...").
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/invoke.hpp"

namespace korvel::platform {

// The text of an argument, or nothing when it is missing or null; a value of
// another kind answers the call's rejection and gives nothing too.
std::optional<std::string> optional_string_arg(invoke_call& call, std::string_view command,
                                               std::string_view key);
// A required argument of any kind; a missing one rejects the call.
std::optional<nlohmann::json> required_arg(invoke_call& call, std::string_view command, std::string_view key);

}  // namespace korvel::platform
