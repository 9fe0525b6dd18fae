#pragma once

#include <string>
#include <string_view>

namespace korvel::service {

// Protocol words (header names, media types, auth schemes, language codes, logins) compare
// without regard to ASCII case. Only A-Z fold: bytes of UTF-8 text pass through unchanged,
// and the result never depends on the process locale.
constexpr char lower_ascii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lower_ascii(std::string_view text);

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);

bool starts_with_ignoring_ascii_case(std::string_view text, std::string_view prefix);

// The two-letter code at the start of an Accept-Language value, lower-cased
// ("de-DE,de;q=0.9" -> "de"); empty when it does not start with one.
std::string primary_language(std::string_view accept_language);

}  // namespace korvel::service
