/*
 * Tracks bracket depth with one counter and two string flags, stopping at the first bracket past
 * the limit.
 */
#include "http/json_nesting.hpp"

namespace korvel::service {

bool json_nested_deeper_than(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (char c : text) {
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        in_string = true;
        break;
      case '{':
      case '[':
        if (++depth > limit) return true;
        break;
      case '}':
      case ']':
        // A stray closing bracket at depth 0 is ignored; the unsigned counter would otherwise wrap
        // round.
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return false;
}

}  // namespace korvel::service
