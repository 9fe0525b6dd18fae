#pragma once
// Text rules shared by the capture code. Texts are UTF-8.

#include <string_view>

namespace korvel::capture {

// `text` without the Unicode white space at both ends.
std::string_view trim_white_space(std::string_view text);

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or values
// beyond U+10FFFF).
bool is_valid_utf8(std::string_view text);

}  // namespace korvel::capture
