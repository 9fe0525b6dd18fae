#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace korvel::service {

// Times are whole seconds since the Unix epoch; the service reads "now" through a
// clock function so that tests can move time forward.
using unix_seconds = std::int64_t;
using clock_fn = std::function<unix_seconds()>;

unix_seconds system_now();

// "2026-01-31T12:00:00Z"
std::string iso8601(unix_seconds t);

}  // namespace korvel::service
