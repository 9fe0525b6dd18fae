// The user's session bus, when there is one.
#pragma once

#include <gio/gio.h>

#include "platform/glib_ref.hpp"

namespace korvel::platform {

// The shared connection to the session bus, or null when no session bus is
// known (GIO would otherwise start a bus of its own, which outlives the program).
glib_ref<GDBusConnection> session_bus();

}  // namespace korvel::platform
