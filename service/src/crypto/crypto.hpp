#pragma once

#include <optional>
#include <string>
#include <string_view>

// Small wrappers over OpenSSL for what the identity server needs: random values,
// SHA-256, base64url (RFC 4648 section 5, no padding) and password hashes.
namespace korvel::service {

std::string random_bytes(std::size_t count);
// `count` random bytes as base64url text; the form of codes and refresh tokens.
std::string random_token(std::size_t count = 32);
// A random (version 4) UUID in its usual text form.
std::string new_uuid();

std::string base64url_encode(std::string_view bytes);
std::optional<std::string> base64url_decode(std::string_view text);

std::string sha256(std::string_view bytes);
std::string sha256_hex(std::string_view bytes);

bool constant_time_equal(std::string_view a, std::string_view b);

// PBKDF2-HMAC-SHA256 with a random salt, stored as
// "pbkdf2-sha256$<iterations>$<salt base64url>$<hash base64url>".
inline constexpr int password_hash_iterations = 600000;
std::string hash_password(std::string_view password, int iterations = password_hash_iterations);
// False for a wrong password and for a stored value that is not in the form above.
bool verify_password(std::string_view password, std::string_view stored);

}  // namespace korvel::service
