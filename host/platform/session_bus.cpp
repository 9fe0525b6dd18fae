/*
 * Connects to the session bus only after finding a sign that one exists, either an address in the
 * environment or a bus socket in the runtime folder.
 */
#include "platform/session_bus.hpp"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace korvel::platform {

namespace {

bool session_bus_known() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  const std::string socket = std::string(runtime) + "/bus";
  return access(socket.c_str(), F_OK) == 0;
}

}  // namespace

glib_ref<GDBusConnection> session_bus() {
  if (!session_bus_known()) return nullptr;
  // A failed connection also gives null, so callers have one case to handle.
  return glib_ref<GDBusConnection>::take(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
}

}  // namespace korvel::platform
