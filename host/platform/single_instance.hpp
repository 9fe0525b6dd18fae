// The single-instance guard over the user's session bus. The first start owns the
// well-known name (the application identifier) and serves hand-over calls; a
// later start hands its argument list and working directory to that owner and
// ends with status 0 before anything of its own exists. Without a session bus
// every start runs on its own.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app.hpp"

namespace korvel::platform {

using second_instance_handler =
    std::function<void(app&, const std::vector<std::string>& args, const std::string& working_directory)>;

// The guard as a platform service; add it before every other service.
std::unique_ptr<service> make_single_instance_guard(second_instance_handler on_second_instance);

}  // namespace korvel::platform
