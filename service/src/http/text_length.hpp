#pragma once

#include <cstddef>
#include <string_view>

// Limits on text that a learner types are limits in characters: a word in Japanese takes
// three bytes a character, and the front end counts what it shows.
namespace korvel::service {

// The characters (Unicode code points) of UTF-8 text.
std::size_t character_count(std::string_view text);

}  // namespace korvel::service
