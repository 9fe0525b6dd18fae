/*
 * Checks a JSON value against a schema by walking both together, and finds the schema of an
 * operation's request body in the OpenAPI document. A caller takes the schema from
 * request_body_schema and hands it to the public check, which starts the recursive one with an
 * empty path and collects each problem under the path of the member it concerns. References are
 * followed on the way down, against the same document the schema came from. The document is not
 * changed after construction; the one state shared between contracts is the mutex-guarded table of
 * compiled patterns.
 */
#include "contract/api_contract.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

#include <re2/re2.h>

#include "http/text_length.hpp"

namespace korvel::service {

namespace {

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char may hold for bytes above 127.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// A whole number the service can hold: 1.0 and 1e18 are, 1.5, 1e19 and 2^64 are not.
bool is_integer(const nlohmann::json& value) {
  // The parser stores non-negative literals as unsigned, so the upper limit is tested here:
  // 9223372036854775807 passes, 9223372036854775808 does not.
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= INT64_MAX;
  if (value.is_number_integer()) return true;
  if (!value.is_number_float()) return false;
  // A literal too large even for 64 unsigned bits is parsed as a double, so 2^64 arrives here and
  // fails the last comparison. The lower bound is inclusive because -2^63 is itself a valid signed
  // value.
  auto number = value.get<double>();
  // 2^63 is the first double beyond the signed range.
  return std::isfinite(number) && std::trunc(number) == number && number >= -0x1p63 && number < 0x1p63;
}

bool has_type(const nlohmann::json& value, const std::string& type) {
  if (type == "object") return value.is_object();
  if (type == "array") return value.is_array();
  if (type == "string") return value.is_string();
  if (type == "boolean") return value.is_boolean();
  if (type == "integer") return is_integer(value);
  if (type == "number") return value.is_number();
  return false;
}

std::string type_message(const std::string& type) {
  if (type == "object") return "must be an object.";
  if (type == "array") return "must be a list.";
  if (type == "string") return "must be a string.";
  if (type == "boolean") return "must be true or false.";
  if (type == "integer") return "must be a whole number.";
  return "must be a number.";
}

// Strings are written bare, since dump would put quotes around them; other values use their JSON
// form. The choices "easy" and 3 become "easy, 3".
std::string choices_text(const nlohmann::json& choices) {
  std::string out;
  for (const auto& choice : choices)
    out += (out.empty() ? "" : ", ") + (choice.is_string() ? choice.get<std::string>() : choice.dump());
  return out;
}

// At the top level the path is empty and the name stands alone, without a leading dot; below
// "answers[2]" the name "id" gives "answers[2].id".
std::string member_of(const std::string& where, const std::string& name) {
  return where.empty() ? name : where + "." + name;
}

// The contract's patterns are matched by RE2, in time and stack linear in the text (a
// backtracking matcher recurses once a character and ends the process on long text). Each
// pattern is compiled once; RE2 objects may be shared between threads.
const re2::RE2& compiled_pattern(const std::string& pattern) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<re2::RE2>, std::less<>> compiled;
  // The lock covers look-up and insertion together, so two threads cannot compile the same pattern
  // at once. The returned reference outlives the lock because entries are never removed and each
  // RE2 object keeps its own heap address when the map grows.
  std::lock_guard lock(mutex);
  auto found = compiled.find(pattern);
  if (found != compiled.end()) return *found->second;
  re2::RE2::Options options;
  options.set_log_errors(false);
  auto regex = std::make_unique<re2::RE2>(pattern, options);
  if (!regex->ok())
    throw std::runtime_error("the contract's pattern " + pattern + " does not compile: " + regex->error());
  return *compiled.emplace(pattern, std::move(regex)).first->second;
}

}  // namespace

bool matches_pattern(const std::string& pattern, std::string_view text) {
  return re2::RE2::PartialMatch(text, compiled_pattern(pattern));
}

const api_contract& api_contract::built_in() {
  static const api_contract contract(nlohmann::json::parse(built_in_contract_json));
  return contract;
}

api_contract::api_contract(nlohmann::json document) : m_doc(std::move(document)) {}

// Follows a chain of references until it reaches something without "$ref". The "#" is cut off to
// leave a JSON pointer: "#/components/schemas/Word" is looked up as "/components/schemas/Word",
// and `at` throws if nothing is there. The result refers either to the argument or into the
// document, so it lives no longer than those do.
const nlohmann::json& api_contract::resolve(const nlohmann::json& maybe_ref) const {
  if (!maybe_ref.is_object() || !maybe_ref.contains("$ref")) return maybe_ref;
  auto ref = maybe_ref["$ref"].get<std::string>();
  if (!ref.starts_with("#/")) throw std::runtime_error("only local references are followed: " + ref);
  return resolve(m_doc.at(nlohmann::json::json_pointer(ref.substr(1))));
}

// The request body methods call this first because they index the const document with operator[],
// which must not be given a missing key. The method is lowered since OpenAPI writes its keys as
// "get" or "post".
bool api_contract::has_operation(const std::string& method, const std::string& path_template) const {
  auto paths = m_doc.find("paths");
  if (paths == m_doc.end() || !paths->contains(path_template)) return false;
  return (*paths)[path_template].contains(lower(method));
}

// "nullable" settles the answer at once; otherwise each restriction present must let null through:
// every part of allOf, at least one of anyOf or oneOf, and no "type" or "properties" beside them.
// For example, an anyOf of a plain string and a nullable integer accepts null through its second
// part.
bool api_contract::accepts_null(const nlohmann::json& schema_or_ref) const {
  const auto& schema = resolve(schema_or_ref);
  if (!schema.is_object() || schema.value("nullable", false)) return true;
  if (schema.contains("allOf")) {
    for (const auto& part : schema["allOf"])
      if (!accepts_null(part)) return false;
  }
  for (const char* keyword : {"anyOf", "oneOf"}) {
    if (!schema.contains(keyword)) continue;
    const auto& parts = schema[keyword];
    if (std::none_of(parts.begin(), parts.end(), [this](const auto& part) { return accepts_null(part); }))
      return false;
  }
  return !schema.contains("type") && !schema.contains("properties");
}

bool api_contract::request_body_required(const std::string& method, const std::string& path_template) const {
  if (!has_operation(method, path_template)) return false;
  const auto& operation = m_doc["paths"][path_template][lower(method)];
  return operation.contains("requestBody") && resolve(operation["requestBody"]).value("required", false);
}

// The pointer leads into the contract's own document and stays valid as long as the contract does.
// The schema may still be a "$ref", which check resolves.
const nlohmann::json* api_contract::request_body_schema(const std::string& method,
                                                        const std::string& path_template) const {
  if (!has_operation(method, path_template)) return nullptr;
  const auto& operation = m_doc["paths"][path_template][lower(method)];
  if (!operation.contains("requestBody")) return nullptr;
  const auto& body = resolve(operation["requestBody"]);
  auto content = body.find("content");
  if (content == body.end()) return nullptr;
  auto json_content = content->find("application/json");
  if (json_content == content->end() || !json_content->contains("schema")) return nullptr;
  return &(*json_content)["schema"];
}

std::vector<api_contract::problem> api_contract::check(const nlohmann::json& schema,
                                                       const nlohmann::json& value) const {
  std::vector<problem> problems;
  check(schema, value, "", problems);
  return problems;
}

void api_contract::check(const nlohmann::json& schema_or_ref, const nlohmann::json& value,
                         const std::string& where, std::vector<problem>& problems) const {
  const auto& schema = resolve(schema_or_ref);
  if (!schema.is_object()) return;
  auto refuse = [&](std::string message) { problems.push_back({where, std::move(message)}); };
  // Null is decided here alone, so the checks below can assume a real value.
  if (value.is_null()) {
    if (!accepts_null(schema)) refuse("must not be null.");
    return;
  }
  if (schema.contains("allOf")) {
    for (const auto& part : schema["allOf"]) check(part, value, where, problems);
  }
  for (const char* keyword : {"anyOf", "oneOf"}) {
    if (!schema.contains(keyword)) continue;
    std::size_t fitting = 0;
    for (const auto& part : schema[keyword]) {
      // Each shape is tried with its own list, which is then dropped: a shape that does not fit is
      // no problem as long as another does.
      std::vector<problem> found;
      check(part, value, where, found);
      fitting += found.empty() ? 1 : 0;
    }
    if (fitting == 0)
      refuse("does not have any of the allowed shapes.");
    else if (std::string(keyword) == "oneOf" && fitting > 1)
      refuse("fits more than one of the allowed shapes.");
  }
  // A wrong type ends the check, as the remaining rules would only add messages that follow from
  // it.
  if (schema.contains("type") && !has_type(value, schema["type"].get<std::string>())) {
    refuse(type_message(schema["type"].get<std::string>()));
    return;
  }
  // NaN compares false with both bounds below and would pass them, so it is refused first.
  if (value.is_number_float() && !std::isfinite(value.get<double>())) {
    refuse("must be a finite number.");
    return;
  }
  if (schema.contains("enum")) {
    const auto& choices = schema["enum"];
    if (std::find(choices.begin(), choices.end(), value) == choices.end())
      refuse("must be one of " + choices_text(choices) + ".");
  }
  if (value.is_number()) {
    if (schema.contains("minimum") && value.get<double>() < schema["minimum"].get<double>())
      refuse("must be at least " + schema["minimum"].dump() + ".");
    if (schema.contains("maximum") && value.get<double>() > schema["maximum"].get<double>())
      refuse("must be at most " + schema["maximum"].dump() + ".");
  }
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    auto length = character_count(text);
    if (schema.contains("minLength") && length < schema["minLength"].get<std::size_t>()) {
      refuse("must be at least " + schema["minLength"].dump() + " characters long.");
      return;
    }
    if (schema.contains("maxLength") && length > schema["maxLength"].get<std::size_t>()) {
      // Text over its length is refused as such; no pattern is run on it.
      refuse("must be at most " + schema["maxLength"].dump() + " characters long.");
      return;
    }
    if (text.find('\0') != std::string::npos) {
      refuse("must not contain NUL characters.");
      return;
    }
    if (schema.contains("pattern") && !matches_pattern(schema["pattern"].get<std::string>(), text))
      refuse("is not in the expected form.");
  }
  if (value.is_array()) {
    if (schema.contains("minItems") && value.size() < schema["minItems"].get<std::size_t>())
      refuse("must hold at least " + schema["minItems"].dump() + " entries.");
    if (schema.contains("maxItems") && value.size() > schema["maxItems"].get<std::size_t>()) {
      // A list over its length is refused as such; its entries are not looked at.
      refuse("may hold at most " + schema["maxItems"].dump() + " entries.");
      return;
    }
    if (schema.value("uniqueItems", false)) {
      // Each entry is sought among those before it, and the first repeat ends the search: in [1,
      // 2, 1] the entry at index 2 is found at index 0. The work grows with the square of the
      // length, so maxItems is applied beforehand.
      for (std::size_t i = 1; i < value.size(); ++i) {
        if (std::find(value.begin(), value.begin() + static_cast<std::ptrdiff_t>(i), value[i]) !=
            value.begin() + static_cast<std::ptrdiff_t>(i)) {
          refuse("holds " + value[i].dump() + " twice.");
          break;
        }
      }
    }
    if (schema.contains("items")) {
      for (std::size_t i = 0; i < value.size(); ++i)
        check(schema["items"], value[i], where + "[" + std::to_string(i) + "]", problems);
    }
  }
  if (value.is_object()) {
    if (schema.contains("maxProperties") && value.size() > schema["maxProperties"].get<std::size_t>()) {
      refuse("may hold at most " + schema["maxProperties"].dump() + " members.");
      return;
    }
    if (schema.contains("required")) {
      // A missing member is reported under its own path, not the object's. One that is present but
      // null counts as given here and is judged by its own schema below.
      for (const auto& name : schema["required"]) {
        if (!value.contains(name.get<std::string>()))
          problems.push_back({member_of(where, name.get<std::string>()), "is required."});
      }
    }
    auto properties = schema.find("properties");
    // A member named in "properties" is checked by that schema alone; "additionalProperties"
    // applies only to the rest. Without that keyword, or when it is true, an unknown member passes
    // unreported.
    for (const auto& [name, member] : value.items()) {
      if (properties != schema.end() && properties->contains(name)) {
        check((*properties)[name], member, member_of(where, name), problems);
      } else if (schema.contains("additionalProperties")) {
        const auto& extra = schema["additionalProperties"];
        if (extra.is_boolean() && !extra.get<bool>())
          problems.push_back({member_of(where, name), "is not a member this request takes."});
        else if (extra.is_object())
          check(extra, member, member_of(where, name), problems);
      }
    }
  }
}

}  // namespace korvel::service
