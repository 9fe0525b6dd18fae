// The arguments a page sends with a bridge command: any JSON (or none) is read by key and
// kind into a value or a rejection text, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "src/lib/command_args.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto args = nlohmann::json::parse(text, nullptr, false);
  if (args.is_discarded()) return 0;
  for (bool bytes : {false, true}) {
    korvel::command_args reader("plugin:window|set_title", args, bytes);
    for (const char* key : {"title", "label", "value", "enabled", "x", ""}) {
      auto as_text = reader.string(key);
      auto as_flag = reader.boolean(key);
      auto as_number = reader.number(key);
      auto as_value = reader.value(key);
      // A refusal always says why.
      if ((!as_text.ok() && as_text.error_text().empty()) ||
          (!as_flag.ok() && as_flag.error_text().empty()) ||
          (!as_number.ok() && as_number.error_text().empty()) ||
          (!as_value.ok() && as_value.error_text().empty()))
        std::abort();
    }
  }
  (void)korvel::describe_json_value(args);
  (void)korvel::json_kind_error(args, "a string");
  return 0;
}
