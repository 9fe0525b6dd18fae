#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The service's contract (service/openapi.yaml, turned into JSON by the build) and a check
// of answers against it: the subset of OpenAPI 3.0 schemas the contract uses ($ref, type,
// nullable, enum, properties, required, additionalProperties, items, minItems, minimum,
// maximum, minLength, maxLength, anyOf, oneOf, allOf).
namespace korvel::service::testing {

class openapi_contract {
 public:
  static const openapi_contract& instance();
  explicit openapi_contract(nlohmann::json document);

  bool has_operation(const std::string& method, const std::string& path_template) const;
  // What is wrong with an answer of this operation (empty: it fits). `body` is null for an
  // answer without a JSON body.
  std::vector<std::string> check_answer(const std::string& method, const std::string& path_template, int status,
                                        const nlohmann::json& body) const;
  std::vector<std::string> check_value(const nlohmann::json& schema, const nlohmann::json& value) const;

 private:
  void check(const nlohmann::json& schema, const nlohmann::json& value, const std::string& where,
             std::vector<std::string>& problems) const;
  const nlohmann::json& resolve(const nlohmann::json& maybe_ref) const;

  nlohmann::json m_doc;
};

}  // namespace korvel::service::testing
