/*
 * Trims white space and validates UTF-8 on top of one strict decoder, decode_at. Trimming walks
 * forward from the start, then backward from the end, and returns a view into the input without
 * copying. Ill-formed bytes are not white space, so trimming stops at them and keeps them.
 */
#include "capture/capture_text.hpp"

#include <cstdint>
#include <optional>

namespace korvel::capture {
namespace {

// The range ends at U+200A, so the zero-width space U+200B is not trimmed.
bool is_white_space(char32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
         cp == 0x3000;
}

// Decodes the code point that starts at `at` and sets `length` to its byte count.
// Ill-formed bytes give nothing, with `length` 1: each counts as one unit of its own.
std::optional<char32_t> decode_at(std::string_view s, std::size_t at, std::size_t& length) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
  const auto lead = byte(at);
  length = 1;
  if (lead < 0x80) return lead;
  const std::size_t need = (lead & 0xE0) == 0xC0   ? 2
                           : (lead & 0xF0) == 0xE0 ? 3
                           : (lead & 0xF8) == 0xF0 ? 4
                                                   : 0;
  if (need == 0 || at + need > s.size()) return std::nullopt;
  // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07 for
  // four. For C2 A0 the lead gives 2, and (2 << 6) | 0x20 gives U+00A0.
  char32_t cp = lead & (0xFF >> (need + 1));
  for (std::size_t i = 1; i < need; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (byte(at + i) & 0x3F);
  }
  // Indexed by byte count, to reject overlong forms: C0 AF decodes to 0x2F, below the 0x80 that
  // two bytes require.
  constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < smallest[need] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  length = need;
  return cp;
}

bool is_white_space_at(std::string_view s, std::size_t at, std::size_t& length) {
  const auto cp = decode_at(s, at, length);
  return cp && is_white_space(*cp);
}

// The start of the code point that ends just before `end`.
std::size_t start_before(std::string_view s, std::size_t end) {
  // Needs `end` above zero. It steps back over at most three continuation bytes.
  std::size_t start = end - 1;
  while (start > 0 && end - start < 4 && (static_cast<std::uint8_t>(s[start]) & 0xC0) == 0x80) --start;
  return start;
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = 0;
  std::size_t length = 0;
  while (begin < text.size() && is_white_space_at(text, begin, length)) begin += length;
  std::size_t end = text.size();
  while (end > begin) {
    const std::size_t start = start_before(text, end);
    // The decoded length must reach `end` exactly. In a space followed by a stray 0x80, the
    // backward step lands on the space, whose length 1 falls short of the end, so the stray byte
    // stays.
    if (!is_white_space_at(text, start, length) || start + length != end) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

bool is_valid_utf8(std::string_view text) {
  std::size_t length = 0;
  for (std::size_t at = 0; at < text.size(); at += length) {
    if (!decode_at(text, at, length)) return false;
  }
  return true;
}

}  // namespace korvel::capture
