#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "crypto/rsa_key.hpp"

// Compact JSON Web Tokens signed with RS256 (RFC 7519, RFC 7515).
namespace korvel::service {

std::string encode_jwt(const nlohmann::json& claims, const rsa_key& key, std::string_view type = "JWT");

// The claims of a token that carries this key's RS256 signature, or nothing. Claims
// such as `exp` and `iss` are the caller's to check.
std::optional<nlohmann::json> verified_jwt_claims(std::string_view token, const rsa_key& key);

}  // namespace korvel::service
