#pragma once
// Text rules shared by the capture code. Texts are UTF-8.

#include <string_view>

namespace korvel::capture {

// `text` without the Unicode white space at both ends.
std::string_view trim_white_space(std::string_view text);

}  // namespace korvel::capture
