/*
 * Builds and checks three-part tokens: header and claims are encoded and joined by a dot, that
 * text is signed, and the signature follows as the third part. Checking goes the other way and
 * gives nullopt at the first thing that does not hold.
 */
#include "crypto/jwt.hpp"

#include "crypto/crypto.hpp"

namespace korvel::service {

std::string encode_jwt(const nlohmann::json& claims, const rsa_key& key, std::string_view type) {
  nlohmann::json header = {{"alg", "RS256"}, {"typ", type}, {"kid", key.key_id()}};
  std::string signing_input = base64url_encode(header.dump()) + "." + base64url_encode(claims.dump());
  return signing_input + "." + base64url_encode(key.sign_sha256(signing_input));
}

std::optional<nlohmann::json> verified_jwt_claims(std::string_view token, const rsa_key& key) {
  auto first = token.find('.');
  // With no first dot `second` is npos as well, so one test refuses too few dots and the other too
  // many.
  auto second = first == std::string_view::npos ? first : token.find('.', first + 1);
  if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  auto header_text = base64url_decode(token.substr(0, first));
  auto payload_text = base64url_decode(token.substr(first + 1, second - first - 1));
  auto signature = base64url_decode(token.substr(second + 1));
  if (!header_text || !payload_text || !signature) return std::nullopt;

  // The algorithm is fixed: a token that names another one (or "none") is refused
  // before its signature is looked at.
  auto header = nlohmann::json::parse(*header_text, nullptr, false);
  if (!header.is_object() || !header.contains("alg") || header["alg"] != "RS256") return std::nullopt;
  // The signature is checked over the text as received; dumping the parsed JSON again could give
  // other bytes.
  if (!key.verify_sha256(token.substr(0, second), *signature)) return std::nullopt;

  // With exceptions off, text that is not JSON parses to a discarded value, which is_object
  // refuses.
  auto claims = nlohmann::json::parse(*payload_text, nullptr, false);
  if (!claims.is_object()) return std::nullopt;
  return claims;
}

}  // namespace korvel::service
