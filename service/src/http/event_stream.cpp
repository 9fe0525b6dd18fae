/*
 * Formats one named JSON value as server-sent event text, checking the name first so that a
 * refused one produces no partial frame.
 */
#include "http/event_stream.hpp"

#include <stdexcept>

#include "http/api_error.hpp"

namespace korvel::service {

std::string event_frame(std::string_view event, const nlohmann::json& data) {
  if (event.empty() || event.find_first_of("\r\n") != std::string_view::npos) {
    throw std::invalid_argument("an event name is one non-empty line");
  }
  return "event: " + std::string(event) + "\ndata: " + json_text(data) + "\n\n";
}

}  // namespace korvel::service
