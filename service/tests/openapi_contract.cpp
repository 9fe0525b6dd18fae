/*
 * Checks service answers against an OpenAPI document and builds sample request bodies from the
 * same schemas. Answers go from operation to status to response to JSON schema, and the schema
 * check itself is left to the wrapped contract. Sample bodies start from the listed operations,
 * whose schemas are then walked recursively. Schemas may be given inline or as a $ref, so the
 * walkers resolve their argument before reading it. The methods are const and share just the
 * contract held by the object.
 */
#include "openapi_contract.hpp"

#include <algorithm>
#include <cctype>

namespace korvel::service::testing {

namespace {

// Takes unsigned char because std::tolower is undefined for negative char values.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

// The static local is built on the first call, from the built-in document, and every later caller
// gets the same object.
const openapi_contract& openapi_contract::instance() {
  static const openapi_contract contract(api_contract::built_in().document());
  return contract;
}

bool openapi_contract::has_operation(const std::string& method, const std::string& path_template) const {
  return m_contract.has_operation(method, path_template);
}

std::vector<std::string> openapi_contract::check_answer(const std::string& method,
                                                        const std::string& path_template, int status,
                                                        const nlohmann::json& body) const {
  // Must come before the lookups below, which index by path and method and rely on both being
  // present.
  if (!has_operation(method, path_template))
    return {method + " " + path_template + " is not in the contract"};
  // Path items in OpenAPI key their operations in lower case, so "GET" is looked up as "get".
  const auto& responses = m_contract.document()["paths"][path_template][lower(method)]["responses"];
  auto key = std::to_string(status);
  // An exact status wins over "default": with "200" and "default" described, 404 is checked
  // against "default".
  const nlohmann::json* described = nullptr;
  if (responses.contains(key))
    described = &responses[key];
  else if (responses.contains("default"))
    described = &responses["default"];
  if (!described) return {"status " + key + " is not an answer of " + method + " " + path_template};
  const auto& response = resolve(*described);
  auto content = response.find("content");
  // A response without content promises no body, so null is the one value that fits.
  if (content == response.end()) {
    if (!body.is_null()) return {"status " + key + " has no body in the contract, but one came"};
    return {};
  }
  auto json_content = content->find("application/json");
  if (json_content == content->end()) return {};  // streams and other media are checked elsewhere
  if (body.is_null()) return {"status " + key + " should carry a JSON body"};
  return check_value((*json_content)["schema"], body);
}

std::vector<std::string> openapi_contract::check_value(const nlohmann::json& schema,
                                                       const nlohmann::json& value) const {
  std::vector<std::string> problems;
  // An empty field means the whole body, giving "body ..."; field "name" gives "body.name ...".
  // The text ends with the whole checked value, cut to 200 bytes, and the replace handler keeps
  // invalid UTF-8 from throwing in dump.
  for (const auto& problem : m_contract.check(schema, value))
    problems.push_back((problem.field.empty() ? "body" : "body." + problem.field) + " " + problem.message +
                       " " +
                       value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).substr(0, 200));
  return problems;
}

std::vector<openapi_contract::body_operation> openapi_contract::body_operations() const {
  std::vector<body_operation> operations;
  for (const auto& [path_template, item] : m_contract.document()["paths"].items()) {
    for (const auto& [method, operation] : item.items()) {
      // Path items can also hold entries that are not operations, such as a shared "parameters"
      // array.
      if (!operation.is_object() || !operation.contains("requestBody")) continue;
      const auto& body = resolve(operation["requestBody"]);
      auto content = body.find("content");
      if (content == body.end() || !content->contains("application/json")) continue;
      std::string upper = method;
      std::transform(upper.begin(), upper.end(), upper.begin(),
                     [](unsigned char c) { return std::toupper(c); });
      // The schema is stored unresolved, so it may still be a $ref.
      operations.push_back({upper, path_template, (*content)["application/json"]["schema"]});
    }
  }
  return operations;
}

nlohmann::json openapi_contract::example_value(const nlohmann::json& schema_or_ref, bool every_member) const {
  const auto& schema = resolve(schema_or_ref);
  if (!schema.is_object()) return nullptr;
  if (schema.contains("example")) return schema["example"];
  if (schema.contains("enum")) return schema["enum"][0];
  if (schema.contains("allOf")) {
    auto merged = nlohmann::json::object();
    // update() overwrites equal keys, so later parts win. It also needs an object from each part
    // and throws on anything else.
    for (const auto& part : schema["allOf"]) merged.update(example_value(part, every_member));
    return merged;
  }
  for (const char* keyword : {"oneOf", "anyOf"}) {
    if (schema.contains(keyword)) return example_value(schema[keyword][0], every_member);
  }
  // A schema without a type counts as an object if it has properties; otherwise the empty type
  // matches no branch and ends as null.
  auto type = schema.value("type", schema.contains("properties") ? "object" : "");
  if (type == "object") {
    auto value = nlohmann::json::object();
    auto required = schema.value("required", nlohmann::json::array());
    // Kept in a named local because items() refers to the object it iterates, and value() returns
    // a temporary.
    const auto properties = schema.value("properties", nlohmann::json::object());
    for (const auto& [name, member_or_ref] : properties.items()) {
      const auto& member = resolve(member_or_ref);
      bool needed = std::find(required.begin(), required.end(), name) != required.end();
      // readOnly wins over required: such a member is left out even when the schema lists it as
      // needed.
      if (member.value("readOnly", false) || !(needed || every_member)) continue;
      value[name] = example_value(member, every_member);
    }
    return value;
  }
  if (type == "array") {
    // With minItems 3 this gives three equal elements; without minItems it gives one under
    // every_member and none otherwise.
    auto count = std::max<std::size_t>(schema.value("minItems", std::size_t{0}), every_member ? 1 : 0);
    auto value = nlohmann::json::array();
    for (std::size_t i = 0; i < count; ++i)
      value.push_back(example_value(schema.value("items", nlohmann::json::object()), every_member));
    return value;
  }
  if (type == "integer" || type == "number") {
    // Starts at the minimum, or 1 without one, and is lowered to the maximum: a maximum of 0 alone
    // gives 0.
    double number = schema.value("minimum", 1.0);
    if (schema.contains("maximum")) number = std::min(number, schema["maximum"].get<double>());
    return type == "integer" ? nlohmann::json(static_cast<long long>(number)) : nlohmann::json(number);
  }
  if (type == "boolean") return true;
  if (type == "string") {
    // A known format returns at once, before the length bounds are applied.
    auto format = schema.value("format", "");
    if (format == "date-time") return "2026-12-01T10:00:00.000Z";
    if (format == "date") return "2026-12-01";
    if (format == "uri") return "https://example.org/page";
    if (format == "email") return "ada@example.org";
    // Padded first, then cut: minLength 6 gives "textxx", maxLength 2 gives "te", and minLength 2
    // leaves "text".
    std::string text = "text";
    if (schema.contains("minLength"))
      text.resize(std::max(text.size(), schema["minLength"].get<std::size_t>()), 'x');
    if (schema.contains("maxLength"))
      text.resize(std::min(text.size(), schema["maxLength"].get<std::size_t>()));
    return text;
  }
  return nullptr;
}

nlohmann::json openapi_contract::properties_of(const nlohmann::json& schema_or_ref) const {
  const auto& schema = resolve(schema_or_ref);
  auto properties = nlohmann::json::object();
  if (!schema.is_object()) return properties;
  if (schema.contains("allOf")) {
    for (const auto& part : schema["allOf"]) properties.update(properties_of(part));
  }
  // Applied after the allOf parts, so the schema's own definition replaces a part's member of the
  // same name.
  properties.update(schema.value("properties", nlohmann::json::object()));
  return properties;
}

std::size_t openapi_contract::min_length(const nlohmann::json& schema_or_ref) const {
  const auto& schema = resolve(schema_or_ref);
  if (!schema.is_object()) return 0;
  std::size_t length = schema.value("minLength", std::size_t{0});
  // A list of choices without the empty text, or a pattern (ours all need characters), refuses it too.
  if (schema.contains("pattern")) length = std::max<std::size_t>(length, 1);
  if (schema.contains("enum")) {
    const auto& choices = schema["enum"];
    if (std::find(choices.begin(), choices.end(), "") == choices.end())
      length = std::max<std::size_t>(length, 1);
  }
  if (schema.contains("allOf")) {
    // A value must satisfy all parts at once, so the largest bound counts: parts of 2 and 5 give
    // 5.
    for (const auto& part : schema["allOf"]) length = std::max(length, min_length(part));
  }
  return length;
}

bool openapi_contract::allows_unknown_members(const nlohmann::json& schema_or_ref) const {
  const auto& schema = resolve(schema_or_ref);
  if (!schema.is_object()) return true;
  if (schema.contains("allOf")) {
    for (const auto& part : schema["allOf"]) {
      // One closed part closes the whole, since the value has to pass that part too.
      if (!allows_unknown_members(part)) return false;
    }
  }
  auto extra = schema.find("additionalProperties");
  // Only a literal false forbids extra members. An absent keyword or a schema in its place allows
  // them, and the is_boolean test must precede get<bool>, which throws on other types.
  return extra == schema.end() || !extra->is_boolean() || extra->get<bool>();
}

}  // namespace korvel::service::testing
