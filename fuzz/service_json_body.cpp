// A request body as the service reads it: the nesting check, the parse, the member reads
// every resource makes, and writing the value out again (as stored bodies are).
#include <cstddef>
#include <cstdint>
#include <string>

#include "http/api_error.hpp"
#include "http/body_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  korvel::service::http_request request;
  request.body.assign(reinterpret_cast<const char*>(data), size);
  try {
    auto body = korvel::service::json_object_body(request);
    (void)body.dump();
    korvel::service::body_reader reader(body);
    for (const char* name : {"label", "word", "text", "ids", "snapshot"}) {
      try {
        (void)reader.optional_text(name);
      } catch (const korvel::service::api_error&) {
      }
      try {
        (void)reader.optional_text_list(name);
      } catch (const korvel::service::api_error&) {
      }
      try {
        (void)reader.optional_integer(name, 0, 1000);
      } catch (const korvel::service::api_error&) {
      }
    }
  } catch (const korvel::service::api_error&) {
    // A refused body is an answer, not a fault.
  }
  return 0;
}
