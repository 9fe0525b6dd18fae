// The form and query reader: any text parses, and what encode_params writes reads back
// as the same parameters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "http/form.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto params = korvel::service::parse_urlencoded(text);
  (void)korvel::service::html_escape(text);
  if (korvel::service::parse_urlencoded(korvel::service::encode_params(params)) != params) std::abort();
  return 0;
}
