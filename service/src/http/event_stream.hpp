#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace korvel::service {

// One server-sent event: its name and its data as one line of JSON, ended by a blank line.
// A reader sees exactly one event with that name and that JSON, whatever the data holds:
// line breaks inside strings are escaped by the JSON writer, and bytes that are not UTF-8
// are replaced. The name is one of the service's own; a name that could end the line or
// the event early is refused with std::invalid_argument.
std::string event_frame(std::string_view event, const nlohmann::json& data);

}  // namespace korvel::service
