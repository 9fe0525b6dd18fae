// The dispatcher of the program's own bridge commands: finds the command by
// name, reads its arguments and runs it on the main thread or as a task.
#pragma once

#include "platform/app.hpp"
#include "platform/launch_at_login.hpp"
#include "src/lib/command_table.hpp"

namespace korvel {

// The program's own commands, each registered once with its name, where it
// runs, its arguments and its body.
const command_table& program_commands();

// The builder's invoke handler. False for a name that is not a command of the
// program (the platform then rejects it with "Command {} not found"); otherwise
// the call is answered exactly once, now or from a task.
bool dispatch_command(platform::app& app, platform::invoke_call& call);

// The launch-at-login entry of the running program: the package name, this
// executable, the user's autostart folder.
platform::launch_at_login program_launch_entry(const platform::app& app);

}  // namespace korvel
