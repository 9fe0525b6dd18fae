// The dispatcher of the program's own bridge commands: finds the command by
// name, reads its arguments and runs it on the main thread or as a task.
#pragma once

#include "platform/app.hpp"

namespace korvel {

// The builder's invoke handler. False for a name that is not a command of the
// program (the platform then rejects it with "Command {} not found"); otherwise
// the call is answered exactly once, now or from a task.
bool dispatch_command(platform::app& app, platform::invoke_call& call);

}  // namespace korvel
