/*
 * Builds the claims of access and ID tokens, signs them as JWTs with one RSA key and reads such
 * tokens back. Both kinds carry the same issuer and signature, so the "typ" claim alone is what
 * the readers tell them apart by: "Bearer" or "ID". The key comes from the database, so tokens
 * issued before a restart still verify after it.
 */
#include "identity/tokens.hpp"

#include "crypto/crypto.hpp"
#include "crypto/jwt.hpp"

namespace korvel::service {

namespace {

// Shared by both tokens, so a client finds the same profile in either. Names that are empty are
// left out rather than sent as empty strings.
void add_profile_claims(nlohmann::json& claims, const learner_record& learner) {
  claims["email"] = learner.email;
  claims["email_verified"] = false;
  claims["preferred_username"] = learner.username;
  if (!learner.given_name.empty()) claims["given_name"] = learner.given_name;
  if (!learner.family_name.empty()) claims["family_name"] = learner.family_name;
  if (auto name = learner.full_name(); !name.empty()) claims["name"] = name;
}

}  // namespace

std::string token_signer::access_token(const token_subject& subject, unix_seconds now) const {
  nlohmann::json claims = {
      {"iss", m_config.issuer()},
      {"sub", subject.learner.id},
      {"aud", "account"},
      {"typ", "Bearer"},
      {"azp", public_client_id},
      {"sid", subject.session_id},
      {"jti", new_uuid()},
      {"iat", now},
      {"exp", now + m_config.access_token_seconds},
      {"auth_time", subject.auth_time},
      {"scope", subject.scope},
      {"realm_access", {{"roles", subject.learner.roles}}},
  };
  add_profile_claims(claims, subject.learner);
  return encode_jwt(claims, m_key, "JWT");
}

std::string token_signer::id_token(const token_subject& subject, const std::optional<std::string>& nonce,
                                   unix_seconds now) const {
  // Unlike the access token, this one is addressed to the client and carries no scope, roles or
  // "jti".
  nlohmann::json claims = {
      {"iss", m_config.issuer()},
      {"sub", subject.learner.id},
      {"aud", public_client_id},
      {"typ", "ID"},
      {"azp", public_client_id},
      {"sid", subject.session_id},
      {"iat", now},
      {"exp", now + m_config.access_token_seconds},
      {"auth_time", subject.auth_time},
  };
  // A nonce appears only when the authorization request sent one.
  if (nonce) claims["nonce"] = *nonce;
  add_profile_claims(claims, subject.learner);
  return encode_jwt(claims, m_key, "JWT");
}

std::optional<token_signer::access_claims> token_signer::read_access_token(std::string_view token,
                                                                           unix_seconds now) const {
  auto claims = verified_jwt_claims(token, m_key);
  if (!claims) return std::nullopt;
  const auto& c = *claims;
  // The tests run left to right: presence and type come before any get, so a signed token of
  // another shape gives nothing instead of throwing.
  bool shaped = c.value("iss", "") == m_config.issuer() && c.value("typ", "") == "Bearer" &&
                c.contains("exp") && c["exp"].is_number_integer() && c.contains("sub") &&
                c["sub"].is_string() && c.contains("sid") && c["sid"].is_string();
  // The second of expiry is already too late: issued at 1000 for 900 seconds, a token is accepted
  // at 1899 and refused at 1900.
  if (!shaped || c["exp"].get<unix_seconds>() <= now) return std::nullopt;
  return access_claims{c["sub"].get<std::string>(), c["sid"].get<std::string>()};
}

std::optional<nlohmann::json> token_signer::read_id_token(std::string_view token) const {
  auto claims = verified_jwt_claims(token, m_key);
  // Without the "typ" test an access token would pass here, being signed with the same key.
  if (!claims || claims->value("iss", "") != m_config.issuer() || claims->value("typ", "") != "ID") {
    return std::nullopt;
  }
  return claims;
}

// Look and insert share one transaction, so two services starting on one database do not settle on
// different keys. Replacing the stored row would make every token signed earlier unverifiable.
rsa_key load_or_create_signing_key(connection& db, unix_seconds now) {
  transaction tx(db);
  auto q = db.prepare("SELECT private_key_pem FROM signing_key WHERE id = 1");
  if (q->step()) return rsa_key::from_private_pem(q->text(0));
  auto key = rsa_key::generate();
  auto insert =
      db.prepare("INSERT INTO signing_key (id, private_key_pem, created_at) VALUES (1, :pem, :now)");
  insert->bind(":pem", key.private_pem()).bind(":now", now).run();
  tx.commit();
  return key;
}

}  // namespace korvel::service
