/*
 * Reads the body as a JSON object, checks it against the operation's schema and turns only the
 * first problem into the 400 answer, however many the check found.
 */
#include "contract/request_body.hpp"

#include "http/api_error.hpp"

namespace korvel::service {

nlohmann::json contract_checked_body(const api_contract& contract, const nlohmann::json& schema,
                                     const http_request& request) {
  auto body = json_object_body(request);
  auto problems = contract.check(schema, body);
  if (problems.empty()) return body;
  const auto& first = problems.front();
  // An empty field marks a problem with the body as a whole, so no member can be named in
  // `params`.
  if (first.field.empty()) throw api_error(400, "common.invalid_body", "The request body " + first.message);
  throw api_error(400, "common.invalid_field", "`" + first.field + "` " + first.message,
                  {{"field", first.field}});
}

}  // namespace korvel::service
