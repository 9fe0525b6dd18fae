// The program's start-up: `run` builds the application in its fixed order and
// hands the main thread to the event loop; `setup_app` is the setup step the
// loop runs first.
#pragma once

#include "platform/app.hpp"

namespace korvel {

// Builds and runs the application; returns only when the application cannot be
// built (status 101, after "error while running korvel desktop: ..." on standard
// error). Every other end of the program ends the process from the event loop.
int run();

// The setup step, once, on the main thread, after the configured windows exist.
platform::result<void> setup_app(platform::app& app);

}  // namespace korvel
