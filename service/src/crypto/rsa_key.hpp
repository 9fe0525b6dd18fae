#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

typedef struct evp_pkey_st EVP_PKEY;

namespace korvel::service {

// The identity server's RSA signing key (RS256). Signing and verifying may run on
// several threads at once: each call uses its own OpenSSL context.
class rsa_key {
 public:
  static rsa_key generate();
  // Throws std::runtime_error when the text is not a PEM private key.
  static rsa_key from_private_pem(std::string_view pem);

  std::string private_pem() const;
  std::string sign_sha256(std::string_view data) const;
  bool verify_sha256(std::string_view data, std::string_view signature) const;

  // The public half as a JSON Web Key (RFC 7517), with `kid`, `use` and `alg`.
  nlohmann::json public_jwk() const;
  const std::string& key_id() const { return m_key_id; }

 private:
  explicit rsa_key(std::shared_ptr<EVP_PKEY> key);

  std::shared_ptr<EVP_PKEY> m_key;
  std::string m_key_id;
};

}  // namespace korvel::service
