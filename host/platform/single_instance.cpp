#include "platform/single_instance.hpp"

#include <gio/gio.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/glib_ref.hpp"
#include "platform/process_args.hpp"
#include "platform/session_bus.hpp"

namespace korvel::platform {

namespace {

constexpr const char* handover_interface_xml =
    "<node>"
    "  <interface name='app.korvel.desktop.SingleInstance'>"
    "    <method name='HandOver'>"
    "      <arg type='as' name='args' direction='in'/>"
    "      <arg type='s' name='working_directory' direction='in'/>"
    "    </method>"
    "  </interface>"
    "</node>";
constexpr const char* handover_interface = "app.korvel.desktop.SingleInstance";

// The object path made from the identifier: "app.korvel.desktop" -> "/app/korvel/desktop".
std::string object_path_for(const std::string& identifier) {
  std::string path = "/" + identifier;
  for (char& c : path) {
    if (c == '.' || c == '-') c = c == '.' ? '/' : '_';
  }
  return path;
}

class single_instance_guard final : public service {
 public:
  explicit single_instance_guard(second_instance_handler handler) : m_handler(std::move(handler)) {}

  std::string_view name() const override { return "single instance"; }

  // The name is claimed before the display is opened, so that a second start
  // without a display (a link opened from a terminal) still hands over.
  result<void> before_display(app& owner) override {
    m_app = &owner;
    m_bus = session_bus();
    if (!m_bus) return {};  // no session bus: this copy runs on its own

    const std::string& identifier = owner.config().identifier;
    const std::string path = object_path_for(identifier);
    // The hand-over object is exported before the name is asked for, so that a
    // start racing this one finds it as soon as the name is ours.
    const auto node =
        glib_ref<GDBusNodeInfo>::take(g_dbus_node_info_new_for_xml(handover_interface_xml, nullptr));
    static const GDBusInterfaceVTable vtable{on_method_call, nullptr, nullptr, {}};
    m_registration = g_dbus_connection_register_object(m_bus.get(), path.c_str(), node->interfaces[0],
                                                       &vtable, this, nullptr, nullptr);

    const auto reply = glib_ref<GVariant>::take(g_dbus_connection_call_sync(
        m_bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", identifier.c_str(), 4u /* DO_NOT_QUEUE, no replacement */),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr));
    if (!reply) return {};  // the bus refused: run alone
    guint32 outcome = 0;
    g_variant_get(reply.get(), "(u)", &outcome);
    if (outcome == 1 /* primary owner */ || outcome == 4 /* already owner */) return {};

    hand_over(identifier, path);
    std::fflush(nullptr);
    _exit(0);
  }

 private:
  void hand_over(const std::string& identifier, const std::string& path) {
    const auto args = process_args();
    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE("as"));
    for (const auto& arg : args) g_variant_builder_add(&list, "s", arg.c_str());
    const std::string cwd = working_directory();
    // The answer does not matter: this start ends with 0 either way.
    glib_ref<GError> error;
    const auto reply = glib_ref<GVariant>::take(
        g_dbus_connection_call_sync(m_bus.get(), identifier.c_str(), path.c_str(), handover_interface,
                                    "HandOver", g_variant_new("(ass)", &list, cwd.c_str()), nullptr,
                                    G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, error.out()));
  }

  static void on_method_call(GDBusConnection*, const char*, const char*, const char*, const char* method,
                             GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
    auto* self = static_cast<single_instance_guard*>(data);
    if (g_strcmp0(method, "HandOver") != 0) {
      g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD,
                                            "unknown method");
      return;
    }
    glib_ref<GVariantIter> iter;
    const char* cwd = nullptr;
    g_variant_get(parameters, "(as&s)", iter.out(), &cwd);
    std::vector<std::string> args;
    const char* arg = nullptr;
    while (g_variant_iter_next(iter.get(), "&s", &arg)) args.emplace_back(arg);
    g_dbus_method_invocation_return_value(invocation, nullptr);
    if (self->m_handler) {
      try {
        self->m_handler(*self->m_app, args, cwd ? cwd : "");
      } catch (...) {
        // A failing hand-over leaves the running copy as it was.
      }
    }
  }

  second_instance_handler m_handler;
  app* m_app = nullptr;
  glib_ref<GDBusConnection> m_bus;
  guint m_registration = 0;
};

}  // namespace

std::unique_ptr<service> make_single_instance_guard(second_instance_handler on_second_instance) {
  return std::make_unique<single_instance_guard>(std::move(on_second_instance));
}

}  // namespace korvel::platform
