#include "platform/desktop_appearance.hpp"

#include <gtk/gtk.h>

#include <cstring>

#include "platform/glib_ref.hpp"
#include "platform/session_bus.hpp"

namespace korvel::platform {

namespace {

constexpr const char* portal_name = "org.freedesktop.portal.Desktop";
constexpr const char* portal_path = "/org/freedesktop/portal/desktop";
constexpr const char* settings_interface = "org.freedesktop.portal.Settings";
constexpr const char* appearance_namespace = "org.freedesktop.appearance";
constexpr const char* color_scheme_key = "color-scheme";
constexpr int read_timeout_ms = 5000;

struct follower {
  glib_ref<GDBusConnection> bus;
  // What GTK's own settings said before the portal was asked: kept for a
  // desktop that states no preference.
  gboolean own_prefer_dark = FALSE;
};

follower& the_follower() {
  static follower instance;
  return instance;
}

// The portal's values: 0 no preference, 1 prefer dark, 2 prefer light. Older
// portals wrap the value in one more variant.
void apply_color_scheme(GVariant* answered) {
  auto value = glib_ref<GVariant>::share(answered);
  while (value && g_variant_is_of_type(value.get(), G_VARIANT_TYPE_VARIANT))
    value = glib_ref<GVariant>::take(g_variant_get_variant(value.get()));
  if (!value || !g_variant_is_of_type(value.get(), G_VARIANT_TYPE_UINT32)) return;
  const guint32 scheme = g_variant_get_uint32(value.get());
  const gboolean dark = scheme == 1 ? TRUE : scheme == 2 ? FALSE : the_follower().own_prefer_dark;
  // WebKit answers prefers-color-scheme from this setting and follows its changes.
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", dark, nullptr);
}

void on_setting_changed(GDBusConnection*, const char*, const char*, const char*, const char*,
                        GVariant* parameters, gpointer) {
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)"))) return;
  const char* name_space = nullptr;
  const char* key = nullptr;
  glib_ref<GVariant> value;
  g_variant_get(parameters, "(&s&sv)", &name_space, &key, value.out());
  if (std::strcmp(name_space, appearance_namespace) == 0 && std::strcmp(key, color_scheme_key) == 0)
    apply_color_scheme(value.get());
}

void read_setting(const char* method);

// ReadOne came with version 2 of the portal; an older one, which knows only
// Read, is asked again with that.
void on_read(GObject* source, GAsyncResult* outcome, gpointer asked_read_one) {
  glib_ref<GError> error;
  const auto reply = glib_ref<GVariant>::take(
      g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), outcome, error.out()));
  if (!reply) {
    if (asked_read_one && g_error_matches(error.get(), G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD))
      read_setting("Read");
    return;  // no portal, or no such setting: the windows keep GTK's own choice
  }
  glib_ref<GVariant> value;
  g_variant_get(reply.get(), "(v)", value.out());
  apply_color_scheme(value.get());
}

void read_setting(const char* method) {
  const bool read_one = std::strcmp(method, "ReadOne") == 0;
  g_dbus_connection_call(the_follower().bus.get(), portal_name, portal_path, settings_interface, method,
                         g_variant_new("(ss)", appearance_namespace, color_scheme_key), G_VARIANT_TYPE("(v)"),
                         G_DBUS_CALL_FLAGS_NONE, read_timeout_ms, nullptr, on_read,
                         read_one ? GINT_TO_POINTER(1) : nullptr);
}

}  // namespace

void follow_desktop_color_scheme() {
  auto& state = the_follower();
  if (state.bus) return;
  state.bus = session_bus();
  if (!state.bus) return;
  g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &state.own_prefer_dark,
               nullptr);
  // Subscribed before the first read, so no change between the two is missed.
  g_dbus_connection_signal_subscribe(state.bus.get(), portal_name, settings_interface, "SettingChanged",
                                     portal_path, appearance_namespace, G_DBUS_SIGNAL_FLAGS_NONE,
                                     on_setting_changed, nullptr, nullptr);
  read_setting("ReadOne");
}

}  // namespace korvel::platform
