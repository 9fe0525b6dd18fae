/*
 * The functions here keep no state: they work on their arguments and hand back a new value. A
 * failed random, PBKDF2 or digest call throws, while malformed text gives nullopt or false, so a
 * caller can tell a failing library from bad input. A new password goes through a random salt, the
 * key derivation and base64url. Verifying walks the same path back: it splits the stored text,
 * decodes salt and hash, derives again and compares.
 */
#include "crypto/crypto.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <charconv>
#include <stdexcept>
#include <vector>

namespace korvel::service {

namespace {

constexpr std::string_view base64url_alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The salt is the raw bytes, not their base64url text; hashing and verifying must both pass it
// that way or no password would match. The 32 bytes of output are the length verify_password
// insists on.
std::string pbkdf2(std::string_view password, std::string_view salt, int iterations) {
  std::string out(32, '\0');
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                        iterations, EVP_sha256(), static_cast<int>(out.size()),
                        reinterpret_cast<unsigned char*>(out.data())) != 1) {
    throw std::runtime_error("PBKDF2 failed");
  }
  return out;
}

}  // namespace

std::string random_bytes(std::size_t count) {
  std::string out(count, '\0');
  // Without this check a failure would hand out the zero-filled buffer as if it were random.
  if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1) {
    throw std::runtime_error("the random number generator failed");
  }
  return out;
}

std::string random_token(std::size_t count) {
  return base64url_encode(random_bytes(count));
}

std::string new_uuid() {
  std::string bytes = random_bytes(16);
  // The high half of byte 6 holds the version and the top two bits of byte 8 the variant; the
  // other 122 bits stay random. A byte 6 of 0xab becomes 0x4b.
  bytes[6] = static_cast<char>((bytes[6] & 0x0f) | 0x40);
  bytes[8] = static_cast<char>((bytes[8] & 0x3f) | 0x80);
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Hyphens before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 grouping.
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    auto byte = static_cast<unsigned char>(bytes[i]);
    out += digits[byte >> 4];
    out += digits[byte & 0x0f];
  }
  return out;
}

std::string base64url_encode(std::string_view bytes) {
  std::string out;
  // The exact length without padding, rounded up: 16 bytes take 22 characters, 32 bytes take 43.
  out.reserve((bytes.size() * 4 + 2) / 3);
  std::size_t i = 0;
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  for (; i + 2 < bytes.size(); i += 3) {
    unsigned value = (at(i) << 16) | (at(i + 1) << 8) | at(i + 2);
    out += base64url_alphabet[(value >> 18) & 63];
    out += base64url_alphabet[(value >> 12) & 63];
    out += base64url_alphabet[(value >> 6) & 63];
    out += base64url_alphabet[value & 63];
  }
  // One byte left over fills two characters, its missing low bits zero: 0xff becomes "_w". Two
  // bytes left over fill three.
  if (bytes.size() - i == 1) {
    unsigned value = at(i) << 16;
    out += base64url_alphabet[(value >> 18) & 63];
    out += base64url_alphabet[(value >> 12) & 63];
  } else if (bytes.size() - i == 2) {
    unsigned value = (at(i) << 16) | (at(i + 1) << 8);
    out += base64url_alphabet[(value >> 18) & 63];
    out += base64url_alphabet[(value >> 12) & 63];
    out += base64url_alphabet[(value >> 6) & 63];
  }
  return out;
}

std::optional<std::string> base64url_decode(std::string_view text) {
  // A single character beyond the groups of four carries 6 bits, too few for a byte, so no
  // encoding has this length.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string out;
  out.reserve(text.size() * 3 / 4);
  unsigned value = 0;
  int bits = 0;
  for (char c : text) {
    auto index = base64url_alphabet.find(c);
    if (index == std::string_view::npos) return std::nullopt;
    // Old bits may run off the top of `value`; only the lowest 12 at most are still needed. "_w"
    // leaves 0xff0, which yields 0xff and four zero bits, while "_x" leaves a set bit and is
    // refused below.
    value = (value << 6) | static_cast<unsigned>(index);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((value >> bits) & 0xff);
    }
  }
  // Leftover bits must be zero, so that each text has exactly one decoding.
  if ((value & ((1u << bits) - 1)) != 0) return std::nullopt;
  return out;
}

std::string sha256(std::string_view bytes) {
  std::string out(32, '\0');
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), reinterpret_cast<unsigned char*>(out.data()), &length,
                 EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  return out;
}

std::string sha256_hex(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  // The unsigned type matters: a negative char shifted right would index before the digits.
  for (unsigned char byte : sha256(bytes)) {
    out += digits[byte >> 4];
    out += digits[byte & 0x0f];
  }
  return out;
}

bool constant_time_equal(std::string_view a, std::string_view b) {
  // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both;
  // only the contents are compared in constant time.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string hash_password(std::string_view password, int iterations) {
  std::string salt = random_bytes(16);
  return "pbkdf2-sha256$" + std::to_string(iterations) + "$" + base64url_encode(salt) + "$" +
         base64url_encode(pbkdf2(password, salt, iterations));
}

bool verify_password(std::string_view password, std::string_view stored) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    auto end = stored.find('$', start);
    if (end == std::string_view::npos) {
      parts.push_back(stored.substr(start));
      break;
    }
    parts.push_back(stored.substr(start, end - start));
    start = end + 1;
  }
  if (parts.size() != 4 || parts[0] != "pbkdf2-sha256") return false;
  int iterations = 0;
  auto [rest, error] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), iterations);
  // The whole part must be a positive int: an empty part, "600000x" and a number too large for int
  // are all refused.
  if (error != std::errc{} || rest != parts[1].data() + parts[1].size() || iterations < 1) return false;
  auto salt = base64url_decode(parts[2]);
  auto expected = base64url_decode(parts[3]);
  if (!salt || !expected || expected->size() != 32) return false;
  // The count comes from the stored text, so hashes made with another count still verify after the
  // default changes.
  return constant_time_equal(pbkdf2(password, *salt, iterations), *expected);
}

}  // namespace korvel::service
