#pragma once
// Accelerator texts of the global shortcut service: modifiers and one key joined by
// "+", as in "CmdOrCtrl+Shift+V". Parsing needs no display, so it is shared by the
// X11 service and the unit tests.

#include <string>
#include <string_view>

#include "platform/result.hpp"

namespace korvel::platform {

enum modifier : unsigned {
  modifier_shift = 1u << 0,
  modifier_control = 1u << 1,
  modifier_alt = 1u << 2,
  modifier_super = 1u << 3,
};

struct accelerator {
  unsigned modifiers = 0;  // a set of `modifier` bits
  // The key, exactly one of the two: a printable character (a letter, a digit, a
  // punctuation mark; letters A to Z lower-cased) or the X keysym name of a named key.
  char32_t character = 0;
  std::string keysym_name;

  friend bool operator==(const accelerator&, const accelerator&) = default;
};

// Parses an accelerator. Names are matched without regard to letter case and blanks
// around each part are ignored. Modifiers: CmdOrCtrl (Control here), Cmd, Command,
// Super, Ctrl, Control, Alt, Option, Shift. Keys: letters, digits, F1 to F24, Space,
// Enter, Tab, arrows, the editing and navigation keys and one printable character,
// with "Plus" for "+".
// Fails with a text naming the kind of fault and the offending text.
result<accelerator> parse_accelerator(std::string_view text);

}  // namespace korvel::platform
