// The platform's own commands (window, event, app), registered when the
// application is built.
#pragma once

#include "platform/app.hpp"

namespace korvel::platform {

void register_core_commands(app& owner);

}  // namespace korvel::platform
