// Opening an address with the desktop's default program for its scheme (the
// default browser for web addresses).
#pragma once

#include <string>

#include "platform/result.hpp"

namespace korvel::platform {

// Main thread. The error text is the desktop's.
result<void> open_in_default_browser(const std::string& address);

}  // namespace korvel::platform

#include <memory>

#include "platform/app.hpp"

namespace korvel::platform {

// The shell opener: the "plugin:shell|open" command, for addresses that
// `allowed` accepts, opened with the desktop's default program.
std::unique_ptr<service> make_shell_service(std::function<bool(std::string_view)> allowed);

}  // namespace korvel::platform
