#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "clock.hpp"
#include "crypto/rsa_key.hpp"
#include "identity/learner_accounts.hpp"
#include "server/service_config.hpp"

// The signed tokens of the identity server: access tokens (what /v1/ calls carry) and
// ID tokens (what the client reads after sign-in).
namespace korvel::service {

inline constexpr const char* public_client_id = "korvel-mobile";

struct token_subject {
  const learner_record& learner;
  std::string session_id;
  std::string scope;
  unix_seconds auth_time = 0;
};

class token_signer {
 public:
  token_signer(const service_config& config, rsa_key key) : m_config(config), m_key(std::move(key)) {}

  std::string access_token(const token_subject& subject, unix_seconds now) const;
  std::string id_token(const token_subject& subject, const std::optional<std::string>& nonce,
                       unix_seconds now) const;

  struct access_claims {
    std::string learner_id;
    std::string session_id;
  };
  // The learner and session of an access token with our signature, our issuer, the access
  // token type and an expiry still ahead; nothing otherwise. Whether the session still
  // stands is the caller's to check.
  std::optional<access_claims> read_access_token(std::string_view token, unix_seconds now) const;
  // The claims of an ID token with our signature and issuer, expired or not (an ID token
  // names the session at sign-out, long after it was issued).
  std::optional<nlohmann::json> read_id_token(std::string_view token) const;

  const rsa_key& key() const { return m_key; }

 private:
  const service_config& m_config;
  rsa_key m_key;
};

// The service's signing key: made on first start and kept in the database.
rsa_key load_or_create_signing_key(connection& db, unix_seconds now);

}  // namespace korvel::service
