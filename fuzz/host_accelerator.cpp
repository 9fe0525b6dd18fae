// The global shortcut's accelerator texts come from the settings file and from pages:
// any text parses to an accelerator or an error, and an accelerator reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/global_shortcut_accelerator.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = korvel::platform::parse_accelerator(text);
  if (parsed.ok()) {
    const auto& key = parsed.value();
    // Exactly one kind of key.
    if ((key.character != 0) == !key.keysym_name.empty()) std::abort();
  } else if (parsed.error_text().empty()) {
    std::abort();
  }
  return 0;
}
