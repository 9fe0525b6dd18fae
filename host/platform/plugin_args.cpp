/*
 * Looks up one key in a plugin command's JSON arguments and answers the call's rejection itself
 * when the lookup fails, so a caller of required_arg just returns on an empty result.
 */
#include "platform/plugin_args.hpp"

namespace korvel::platform {

namespace {

std::string invalid_args(std::string_view key, std::string_view command, const std::string& reason) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + reason;
}

}  // namespace

// A key that is present with a null value counts as found and is returned; only an absent key, or
// arguments that are not an object, reject.
std::optional<nlohmann::json> required_arg(invoke_call& call, std::string_view command,
                                           std::string_view key) {
  const auto& args = call.request.args;
  if (args.is_object()) {
    auto found = args.find(key);
    if (found != args.end()) return *found;
  }
  call.responder.reject(invalid_args(
      key, command, "command " + std::string(command) + " missing required key " + std::string(key)));
  return std::nullopt;
}

std::optional<std::string> optional_string_arg(invoke_call& call, std::string_view command,
                                               std::string_view key) {
  const auto& args = call.request.args;
  if (!args.is_object()) return std::nullopt;
  auto found = args.find(key);
  if (found == args.end() || found->is_null()) return std::nullopt;
  // An empty result has two meanings: rejected here, or absent or null above with the call still
  // unanswered.
  if (!found->is_string()) {
    call.responder.reject(invalid_args(
        key, command, "invalid type: " + std::string(found->type_name()) + ", expected a string"));
    return std::nullopt;
  }
  return found->get<std::string>();
}

}  // namespace korvel::platform
