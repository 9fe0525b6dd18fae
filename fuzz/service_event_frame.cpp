// The event writer of the analysis stream: whatever data a handler sends, a reader that
// follows the server-sent events rules sees exactly one event, with the name given and data
// that parses to the JSON that was sent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "http/api_error.hpp"
#include "http/event_stream.hpp"
#include "http/json_nesting.hpp"

namespace {

struct event {
  std::string name = "message";
  std::string data;
};

// Lines end at CRLF, LF or CR; a blank line dispatches; "data" lines join with LF;
// one space after the colon is dropped; lines starting with a colon are comments.
std::vector<event> read_events(std::string_view stream) {
  std::vector<event> events;
  event current;
  bool has_data = false;
  std::size_t at = 0;
  while (at < stream.size()) {
    auto end = stream.find_first_of("\r\n", at);
    if (end == std::string_view::npos) break;  // an unfinished line is never dispatched
    auto line = stream.substr(at, end - at);
    at = end + (stream[end] == '\r' && end + 1 < stream.size() && stream[end + 1] == '\n' ? 2 : 1);
    if (line.empty()) {
      if (has_data) events.push_back(current);
      current = event{};
      has_data = false;
      continue;
    }
    if (line.front() == ':') continue;
    auto colon = line.find(':');
    auto field = line.substr(0, colon);
    std::string_view value = colon == std::string_view::npos ? std::string_view{} : line.substr(colon + 1);
    if (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    if (field == "event") {
      current.name = value;
    } else if (field == "data") {
      if (has_data) current.data += '\n';
      current.data += value;
      has_data = true;
    }
  }
  return events;
}

constexpr std::string_view names[] = {"stage", "delta", "final", "error"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  auto name = names[bytes[0] % std::size(names)];
  std::string_view text(reinterpret_cast<const char*>(bytes + 1), size - 1);

  // The data is the input as JSON when it is a shallow JSON text, else the input as a string.
  nlohmann::json data = std::string(text);
  if (!korvel::service::json_nested_deeper_than(text, korvel::service::max_json_nesting)) {
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_discarded()) data = parsed;
  }

  auto events = read_events(korvel::service::event_frame(name, data));
  if (events.size() != 1 || events[0].name != name) std::abort();
  auto expected = nlohmann::json::parse(korvel::service::json_text(data));
  // A discarded value compares unordered with everything, so "not equal" must be asked as
  // "not (equal)".
  auto received = nlohmann::json::parse(events[0].data, nullptr, false);
  if (received.is_discarded() || !(received == expected)) std::abort();
  return 0;
}
