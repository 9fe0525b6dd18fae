// The page side of the bridge (host_bridge.js, embedded at build time).
#pragma once

#include <string>
#include <string_view>

namespace korvel::platform {

// The script that defines hostBridge in the pages of the window `label`.
std::string host_bridge_script(std::string_view label);

}  // namespace korvel::platform
