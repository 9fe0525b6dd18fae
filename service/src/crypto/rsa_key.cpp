/*
 * Wraps one OpenSSL RSA key, either generated or read from PEM. Both ways go through own and the
 * private constructor, which refuse a missing or non-RSA key and derive the key id once. After
 * that the key is only read: for signing, verifying, writing PEM and publishing the public half.
 * Copies of an rsa_key share the same EVP_PKEY, which is freed with the last of them.
 */
#include "crypto/rsa_key.hpp"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <stdexcept>

#include "crypto/crypto.hpp"

namespace korvel::service {

namespace {

struct bio_free {
  void operator()(BIO* b) const { BIO_free(b); }
};
struct md_ctx_free {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
struct bn_free {
  void operator()(BIGNUM* b) const { BN_free(b); }
};
using bio_ptr = std::unique_ptr<BIO, bio_free>;
using md_ctx_ptr = std::unique_ptr<EVP_MD_CTX, md_ctx_free>;
using bn_ptr = std::unique_ptr<BIGNUM, bn_free>;

// Takes over the caller's reference. OpenSSL reports a failed generation or an unreadable PEM as
// null, and this is where both become an exception.
std::shared_ptr<EVP_PKEY> own(EVP_PKEY* key) {
  if (!key) throw std::runtime_error("no RSA key");
  return std::shared_ptr<EVP_PKEY>(key, EVP_PKEY_free);
}

// Gives the number as big-endian bytes without leading zeros, the form a JWK wants before
// base64url: 65537 becomes 01 00 01, or "AQAB". OpenSSL allocates the number because `raw` starts
// as null, so it must be freed here.
std::string big_number_bytes(EVP_PKEY* key, const char* name) {
  BIGNUM* raw = nullptr;
  if (EVP_PKEY_get_bn_param(key, name, &raw) != 1) throw std::runtime_error("cannot read the RSA key");
  bn_ptr number(raw);
  std::string out(static_cast<std::size_t>(BN_num_bytes(number.get())), '\0');
  BN_bn2bin(number.get(), reinterpret_cast<unsigned char*>(out.data()));
  return out;
}

std::string public_key_der(EVP_PKEY* key) {
  // Starting from null makes i2d_PUBKEY allocate the buffer; given a real pointer it would write
  // there and move it past the end.
  unsigned char* der = nullptr;
  int length = i2d_PUBKEY(key, &der);
  if (length <= 0) throw std::runtime_error("cannot encode the RSA public key");
  std::string out(reinterpret_cast<char*>(der), static_cast<std::size_t>(length));
  OPENSSL_free(der);
  return out;
}

}  // namespace

rsa_key::rsa_key(std::shared_ptr<EVP_PKEY> key) : m_key(std::move(key)) {
  // A PEM private key may well be of another kind, such as an elliptic curve key, which could not
  // produce RS256 signatures.
  if (EVP_PKEY_get_base_id(m_key.get()) != EVP_PKEY_RSA)
    throw std::runtime_error("the signing key is not RSA");
  // The id is derived from the public key alone, so a key saved as PEM and loaded again keeps its
  // `kid`. Sixteen base64url characters hold 96 bits of the hash. Changing this derivation changes
  // the `kid` of existing keys.
  m_key_id = base64url_encode(sha256(public_key_der(m_key.get()))).substr(0, 16);
}

rsa_key rsa_key::generate() {
  return rsa_key(own(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t{2048})));
}

rsa_key rsa_key::from_private_pem(std::string_view pem) {
  // The BIO reads the caller's text in place, so `pem` has to stay valid until the key is parsed.
  bio_ptr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  if (!bio) throw std::runtime_error("out of memory");
  return rsa_key(own(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr)));
}

std::string rsa_key::private_pem() const {
  bio_ptr bio(BIO_new(BIO_s_mem()));
  if (!bio || PEM_write_bio_PrivateKey(bio.get(), m_key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
    throw std::runtime_error("cannot write the signing key");
  }
  char* data = nullptr;
  long length = BIO_get_mem_data(bio.get(), &data);
  // `data` points into the BIO's own memory, so the text is copied out before `bio` is freed.
  return std::string(data, static_cast<std::size_t>(length));
}

std::string rsa_key::sign_sha256(std::string_view data) const {
  md_ctx_ptr ctx(EVP_MD_CTX_new());
  std::size_t length = 0;
  // The call with a null buffer only asks for the largest size the signature can have; the second
  // call signs.
  if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, m_key.get()) != 1 ||
      EVP_DigestSign(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(data.data()),
                     data.size()) != 1) {
    throw std::runtime_error("signing failed");
  }
  std::string signature(length, '\0');
  if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                     reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1) {
    throw std::runtime_error("signing failed");
  }
  // The second call stores the real length, which may be below that maximum.
  signature.resize(length);
  return signature;
}

bool rsa_key::verify_sha256(std::string_view data, std::string_view signature) const {
  md_ctx_ptr ctx(EVP_MD_CTX_new());
  // Only a result of 1 counts as valid: OpenSSL gives 0 for a mismatch and may give a negative
  // value for an error, which would be true as a bool.
  return ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, m_key.get()) == 1 &&
         EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                          signature.size(), reinterpret_cast<const unsigned char*>(data.data()),
                          data.size()) == 1;
}

nlohmann::json rsa_key::public_jwk() const {
  return {
      {"kty", "RSA"},
      {"use", "sig"},
      {"alg", "RS256"},
      {"kid", m_key_id},
      {"n", base64url_encode(big_number_bytes(m_key.get(), OSSL_PKEY_PARAM_RSA_N))},
      {"e", base64url_encode(big_number_bytes(m_key.get(), OSSL_PKEY_PARAM_RSA_E))},
  };
}

}  // namespace korvel::service
