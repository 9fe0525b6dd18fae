#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// The service's contract (service/openapi.yaml, built into the program as JSON) and the check
// of a value against one of its schemas: the subset of OpenAPI 3.0 the contract uses ($ref,
// type, nullable, enum, properties, required, additionalProperties, maxProperties, items,
// minItems, maxItems, uniqueItems, minimum, maximum, minLength, maxLength, pattern, anyOf,
// oneOf, allOf). Null fits a schema that says nullable, or whose shapes (anyOf, oneOf) one
// of which does. Lengths are checked before a pattern, which never runs on text too long.
//
// Beyond what a schema says, the check holds what every stored value needs: lengths count
// characters (code points), not bytes; an integer fits in 64 bits; text has no NUL character
// (stored text would end there).
namespace korvel::service {

extern const char* const built_in_contract_json;

// Whether `pattern` (a contract's `pattern`: found anywhere in the text, as JSON Schema says)
// matches `text`; in time and stack linear in the text, whatever the text.
bool matches_pattern(const std::string& pattern, std::string_view text);

class api_contract {
 public:
  // The contract built into the program, parsed once.
  static const api_contract& built_in();
  explicit api_contract(nlohmann::json document);

  struct problem {
    std::string field;    // where in the value: "" for the whole, "answers[2].responseTimeMs"
    std::string message;  // "must be a whole number."
  };

  bool has_operation(const std::string& method, const std::string& path_template) const;
  // The schema of the operation's JSON request body; null when it takes none.
  const nlohmann::json* request_body_schema(const std::string& method,
                                            const std::string& path_template) const;
  // Whether the operation's request body must be sent (an optional one may be left out).
  bool request_body_required(const std::string& method, const std::string& path_template) const;
  std::vector<problem> check(const nlohmann::json& schema, const nlohmann::json& value) const;

  // A schema with its $ref followed.
  const nlohmann::json& resolve(const nlohmann::json& maybe_ref) const;
  const nlohmann::json& document() const { return m_doc; }

 private:
  void check(const nlohmann::json& schema, const nlohmann::json& value, const std::string& where,
             std::vector<problem>& problems) const;
  bool accepts_null(const nlohmann::json& schema) const;

  nlohmann::json m_doc;
};

}  // namespace korvel::service
