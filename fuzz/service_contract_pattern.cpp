// Every `pattern` of the contract built into the service, checked against text made from the
// input: as it came, and repeated to a long text (a backtracking matcher recursed once a
// character and ended the process on tens of thousands of spaces). The check must answer,
// whatever the text, in time and stack linear in it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "contract/api_contract.hpp"

namespace {

// Every schema of the contract that carries a pattern, as it stands (with its lengths).
void collect(const nlohmann::json& node, std::vector<nlohmann::json>& out) {
  if (node.is_object()) {
    if (node.contains("pattern") && node["pattern"].is_string()) out.push_back(node);
    for (const auto& [name, member] : node.items()) collect(member, out);
  } else if (node.is_array()) {
    for (const auto& member : node) collect(member, out);
  }
}

const std::vector<nlohmann::json>& patterned_schemas() {
  static const std::vector<nlohmann::json> schemas = [] {
    std::vector<nlohmann::json> out;
    collect(korvel::service::api_contract::built_in().document(), out);
    return out;
  }();
  return schemas;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& schemas = patterned_schemas();
  if (size == 0 || schemas.empty()) return 0;
  const auto& schema = schemas[data[0] % schemas.size()];
  // JSON text is UTF-8: what the service checks has come through the parser.
  std::string text = nlohmann::json(std::string(reinterpret_cast<const char*>(data) + 1, size - 1))
                         .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  text = nlohmann::json::parse(text).get<std::string>();
  std::string repeated;
  if (!text.empty()) {
    while (repeated.size() < 300'000) repeated += text;
  }
  const auto& contract = korvel::service::api_contract::built_in();
  const auto pattern = schema["pattern"].get<std::string>();
  for (const auto* candidate : {&text, &repeated}) {
    (void)korvel::service::matches_pattern(pattern, *candidate);
    (void)contract.check(schema, *candidate);
    (void)contract.check(nlohmann::json{{"type", "string"}, {"pattern", pattern}}, *candidate);
  }
  return 0;
}
