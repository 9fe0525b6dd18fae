#include "openapi_contract.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "http/text_length.hpp"

namespace korvel::service::testing {

namespace {

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool has_type(const nlohmann::json& value, const std::string& type) {
  if (type == "object") return value.is_object();
  if (type == "array") return value.is_array();
  if (type == "string") return value.is_string();
  if (type == "boolean") return value.is_boolean();
  // A whole number written as a float (1.0, 1e19) is an integer too; casting a float beyond
  // the range of long long to it, as this once did, is undefined.
  if (type == "integer")
    return value.is_number_integer() || (value.is_number_float() && std::isfinite(value.get<double>()) &&
                                         std::trunc(value.get<double>()) == value.get<double>());
  if (type == "number") return value.is_number();
  return false;
}

}  // namespace

const openapi_contract& openapi_contract::instance() {
  static const openapi_contract contract = [] {
    std::ifstream in(KORVEL_OPENAPI_JSON);
    if (!in) throw std::runtime_error("cannot read " KORVEL_OPENAPI_JSON);
    return openapi_contract(nlohmann::json::parse(in));
  }();
  return contract;
}

openapi_contract::openapi_contract(nlohmann::json document) : m_doc(std::move(document)) {}

const nlohmann::json& openapi_contract::resolve(const nlohmann::json& maybe_ref) const {
  if (!maybe_ref.is_object() || !maybe_ref.contains("$ref")) return maybe_ref;
  auto ref = maybe_ref["$ref"].get<std::string>();
  if (!ref.starts_with("#/")) throw std::runtime_error("only local references are followed: " + ref);
  return resolve(m_doc.at(nlohmann::json::json_pointer(ref.substr(1))));
}

bool openapi_contract::has_operation(const std::string& method, const std::string& path_template) const {
  auto paths = m_doc.find("paths");
  if (paths == m_doc.end() || !paths->contains(path_template)) return false;
  return (*paths)[path_template].contains(lower(method));
}

std::vector<std::string> openapi_contract::check_answer(const std::string& method,
                                                        const std::string& path_template, int status,
                                                        const nlohmann::json& body) const {
  if (!has_operation(method, path_template))
    return {method + " " + path_template + " is not in the contract"};
  const auto& responses = m_doc["paths"][path_template][lower(method)]["responses"];
  auto key = std::to_string(status);
  const nlohmann::json* described = nullptr;
  if (responses.contains(key))
    described = &responses[key];
  else if (responses.contains("default"))
    described = &responses["default"];
  if (!described) return {"status " + key + " is not an answer of " + method + " " + path_template};
  const auto& response = resolve(*described);
  auto content = response.find("content");
  if (content == response.end()) {
    if (!body.is_null()) return {"status " + key + " has no body in the contract, but one came"};
    return {};
  }
  auto json_content = content->find("application/json");
  if (json_content == content->end()) return {};  // streams and other media are checked elsewhere
  if (body.is_null()) return {"status " + key + " should carry a JSON body"};
  std::vector<std::string> problems;
  check((*json_content)["schema"], body, "body", problems);
  return problems;
}

std::vector<std::string> openapi_contract::check_value(const nlohmann::json& schema,
                                                       const nlohmann::json& value) const {
  std::vector<std::string> problems;
  check(schema, value, "value", problems);
  return problems;
}

void openapi_contract::check(const nlohmann::json& schema_or_ref, const nlohmann::json& value,
                             const std::string& where, std::vector<std::string>& problems) const {
  const auto& schema = resolve(schema_or_ref);
  if (!schema.is_object()) return;
  if (value.is_null()) {
    if (!schema.value("nullable", false) && (schema.contains("type") || schema.contains("properties"))) {
      problems.push_back(where + " is null");
    }
    return;
  }
  auto sub_problems = [&](const nlohmann::json& sub) {
    std::vector<std::string> found;
    check(sub, value, where, found);
    return found;
  };
  if (schema.contains("allOf")) {
    for (const auto& part : schema["allOf"]) check(part, value, where, problems);
  }
  for (const char* keyword : {"anyOf", "oneOf"}) {
    if (!schema.contains(keyword)) continue;
    std::size_t fitting = 0;
    for (const auto& part : schema[keyword]) fitting += sub_problems(part).empty() ? 1 : 0;
    if (fitting == 0)
      problems.push_back(where + " fits none of " + keyword + ": " + value.dump());
    else if (std::string(keyword) == "oneOf" && fitting > 1)
      problems.push_back(where + " fits several of oneOf");
  }
  if (schema.contains("type") && !has_type(value, schema["type"].get<std::string>())) {
    problems.push_back(where + " should be " + schema["type"].get<std::string>() + ": " + value.dump());
    return;
  }
  if (schema.contains("enum")) {
    const auto& choices = schema["enum"];
    if (std::find(choices.begin(), choices.end(), value) == choices.end()) {
      problems.push_back(where + " is not one of " + choices.dump() + ": " + value.dump());
    }
  }
  if (value.is_number()) {
    if (schema.contains("minimum") && value.get<double>() < schema["minimum"].get<double>()) {
      problems.push_back(where + " is below " + schema["minimum"].dump());
    }
    if (schema.contains("maximum") && value.get<double>() > schema["maximum"].get<double>()) {
      problems.push_back(where + " is above " + schema["maximum"].dump());
    }
  }
  if (value.is_string()) {
    // Lengths are in characters (code points), not bytes of UTF-8.
    auto length = character_count(value.get<std::string>());
    if (schema.contains("minLength") && length < schema["minLength"].get<std::size_t>()) {
      problems.push_back(where + " is shorter than " + schema["minLength"].dump());
    }
    if (schema.contains("maxLength") && length > schema["maxLength"].get<std::size_t>()) {
      problems.push_back(where + " is longer than " + schema["maxLength"].dump());
    }
  }
  if (value.is_array()) {
    if (schema.contains("minItems") && value.size() < schema["minItems"].get<std::size_t>()) {
      problems.push_back(where + " has fewer than " + schema["minItems"].dump() + " entries");
    }
    if (schema.contains("items")) {
      for (std::size_t i = 0; i < value.size(); ++i) {
        check(schema["items"], value[i], where + "[" + std::to_string(i) + "]", problems);
      }
    }
  }
  if (value.is_object()) {
    if (schema.contains("required")) {
      for (const auto& name : schema["required"]) {
        if (!value.contains(name.get<std::string>()))
          problems.push_back(where + " lacks " + name.get<std::string>());
      }
    }
    const auto properties = schema.value("properties", nlohmann::json::object());
    for (const auto& [name, member] : value.items()) {
      if (properties.contains(name)) {
        check(properties[name], member, where + "." + name, problems);
      } else if (schema.contains("additionalProperties")) {
        const auto& extra = schema["additionalProperties"];
        if (extra.is_boolean() && !extra.get<bool>())
          problems.push_back(where + " has an unexpected member " + name);
        else if (extra.is_object())
          check(extra, member, where + "." + name, problems);
      }
    }
  }
}

std::vector<openapi_contract::body_operation> openapi_contract::body_operations() const {
  std::vector<body_operation> operations;
  for (const auto& [path_template, item] : m_doc["paths"].items()) {
    for (const auto& [method, operation] : item.items()) {
      if (!operation.is_object() || !operation.contains("requestBody")) continue;
      const auto& body = resolve(operation["requestBody"]);
      auto content = body.find("content");
      if (content == body.end() || !content->contains("application/json")) continue;
      std::string upper = method;
      std::transform(upper.begin(), upper.end(), upper.begin(),
                     [](unsigned char c) { return std::toupper(c); });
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
    for (const auto& part : schema["allOf"]) merged.update(example_value(part, every_member));
    return merged;
  }
  for (const char* keyword : {"oneOf", "anyOf"}) {
    if (schema.contains(keyword)) return example_value(schema[keyword][0], every_member);
  }
  auto type = schema.value("type", schema.contains("properties") ? "object" : "");
  if (type == "object") {
    auto value = nlohmann::json::object();
    auto required = schema.value("required", nlohmann::json::array());
    const auto properties = schema.value("properties", nlohmann::json::object());
    for (const auto& [name, member_or_ref] : properties.items()) {
      const auto& member = resolve(member_or_ref);
      bool needed = std::find(required.begin(), required.end(), name) != required.end();
      if (member.value("readOnly", false) || !(needed || every_member)) continue;
      value[name] = example_value(member, every_member);
    }
    return value;
  }
  if (type == "array") {
    auto count = std::max<std::size_t>(schema.value("minItems", std::size_t{0}), every_member ? 1 : 0);
    auto value = nlohmann::json::array();
    for (std::size_t i = 0; i < count; ++i)
      value.push_back(example_value(schema.value("items", nlohmann::json::object()), every_member));
    return value;
  }
  if (type == "integer" || type == "number") {
    double number = schema.value("minimum", 1.0);
    if (schema.contains("maximum")) number = std::min(number, schema["maximum"].get<double>());
    return type == "integer" ? nlohmann::json(static_cast<long long>(number)) : nlohmann::json(number);
  }
  if (type == "boolean") return true;
  if (type == "string") {
    auto format = schema.value("format", "");
    if (format == "date-time") return "2026-12-01T10:00:00.000Z";
    if (format == "date") return "2026-12-01";
    if (format == "uri") return "https://example.org/page";
    if (format == "email") return "ada@example.org";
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
    for (const auto& part : schema["allOf"]) length = std::max(length, min_length(part));
  }
  return length;
}

bool openapi_contract::allows_unknown_members(const nlohmann::json& schema_or_ref) const {
  const auto& schema = resolve(schema_or_ref);
  if (!schema.is_object()) return true;
  if (schema.contains("allOf")) {
    for (const auto& part : schema["allOf"]) {
      if (!allows_unknown_members(part)) return false;
    }
  }
  auto extra = schema.find("additionalProperties");
  return extra == schema.end() || !extra->is_boolean() || extra->get<bool>();
}

}  // namespace korvel::service::testing
