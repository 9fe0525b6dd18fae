#pragma once
// Clipboard text, read through GTK on the main thread without blocking it: the
// answer arrives later, on the main thread, through a callback.

#include <functional>
#include <optional>
#include <string>

namespace korvel::platform {

// The clipboard's text as valid UTF-8 (ill-formed sequences replaced by U+FFFD), or
// nothing when it holds no text, when the read fails, or when the program that owns
// it marks it as a secret (a password manager's `x-kde-passwordManagerHint` target
// holding "secret"). Call on the main thread; `done` runs there exactly once.
void read_clipboard_text(std::function<void(std::optional<std::string>)> done);

}  // namespace korvel::platform
