#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "contract/api_contract.hpp"

// The service's contract as the tests use it: answers checked against it, and the request
// bodies it calls valid, built from its schemas.
namespace korvel::service::testing {

class openapi_contract {
 public:
  static const openapi_contract& instance();
  explicit openapi_contract(nlohmann::json document) : m_contract(std::move(document)) {}

  bool has_operation(const std::string& method, const std::string& path_template) const;
  // What is wrong with an answer of this operation (empty: it fits). `body` is null for an
  // answer without a JSON body.
  std::vector<std::string> check_answer(const std::string& method, const std::string& path_template,
                                        int status, const nlohmann::json& body) const;
  std::vector<std::string> check_value(const nlohmann::json& schema, const nlohmann::json& value) const;

  struct body_operation {
    std::string method;
    std::string path_template;
    nlohmann::json schema;  // of the JSON request body
  };
  // Every operation that takes a JSON request body.
  std::vector<body_operation> body_operations() const;
  // A value the schema calls valid: its `example`, else the first of its `enum`, else one built
  // from its type and bounds. Objects get their required members, or with `every_member` all of
  // them; members marked readOnly are never sent.
  nlohmann::json example_value(const nlohmann::json& schema, bool every_member) const;
  // The members an object schema names (with those of its allOf parts).
  nlohmann::json properties_of(const nlohmann::json& schema) const;
  // The shortest text the schema allows: its minLength, at least 1 with a pattern or choices.
  std::size_t min_length(const nlohmann::json& schema) const;
  // A schema with its $ref followed.
  const nlohmann::json& resolve(const nlohmann::json& maybe_ref) const {
    return m_contract.resolve(maybe_ref);
  }
  // Whether an object of this schema may carry members it does not name.
  bool allows_unknown_members(const nlohmann::json& schema) const;

 private:
  api_contract m_contract;
};

}  // namespace korvel::service::testing
