#pragma once

#include <cstddef>
#include <string_view>

namespace korvel::service {

// The deepest nesting of objects and arrays a request body may have. Bodies of this service
// are a few levels deep; serialising a value nested tens of thousands of levels would
// overflow the stack, so deeper ones are refused before they are parsed.
inline constexpr std::size_t max_json_nesting = 64;

// Whether the JSON text opens more than `limit` objects or arrays inside each other.
// Brackets inside strings (escapes included) are not counted. Works on any text, valid
// JSON or not, in one pass without recursion.
bool json_nested_deeper_than(std::string_view text, std::size_t limit);

}  // namespace korvel::service
