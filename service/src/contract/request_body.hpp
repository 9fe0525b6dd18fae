#pragma once

#include <nlohmann/json.hpp>

#include "contract/api_contract.hpp"
#include "http/http_types.hpp"

namespace korvel::service {

// The JSON body of a request, checked against its operation's schema. A body that is not
// JSON, not an object, or does not fit answers 400 with the one error body: "common.invalid_json",
// "common.invalid_body", or "common.invalid_field" naming the first member that does not fit
// in `params.field` ("answers[2].responseTimeMs").
nlohmann::json contract_checked_body(const api_contract& contract, const nlohmann::json& schema,
                                     const http_request& request);

}  // namespace korvel::service
