// The one owner of GLib and GObject references in the host. A glib_ref holds
// exactly one reference: copying it takes another, moving it hands that one
// over, and the reference is released once, when the holder dies. No owner
// anywhere writes its own unref.
//
//   auto view = glib_ref<WebKitWebView>::take(webkit_web_view_new());   // adopts the new (or floating) ref
//   auto reply = glib_ref<WebKitScriptMessageReply>::share(reply_arg);  // takes a reference of its own
//   glib_ref<GError> error;  g_file_get_contents(path, &text, &length, error.out());
//
// GObject types work as they are; other reference-counted types name their
// ref and unref below. A type without a ref (GError) can be moved, not copied.
#pragma once

#include <gio/gio.h>
#include <glib-object.h>

#include <cstddef>
#include <utility>

namespace korvel::platform {

// How a type is referenced and released. The general case is a GObject.
template <typename T>
struct glib_ref_traits {
  static T* ref(T* object) { return static_cast<T*>(g_object_ref(object)); }
  static void unref(T* object) { g_object_unref(object); }
  // A new GObject may come with a floating reference (widgets, some WebKit
  // objects); taking it makes it an ordinary one, still only one.
  static T* take(T* object) {
    if (g_object_is_floating(object)) g_object_ref_sink(object);
    return object;
  }
};

template <>
struct glib_ref_traits<GVariant> {
  static GVariant* ref(GVariant* value) { return g_variant_ref(value); }
  static void unref(GVariant* value) { g_variant_unref(value); }
  static GVariant* take(GVariant* value) { return g_variant_take_ref(value); }
};

template <>
struct glib_ref_traits<GBytes> {
  static GBytes* ref(GBytes* bytes) { return g_bytes_ref(bytes); }
  static void unref(GBytes* bytes) { g_bytes_unref(bytes); }
  static GBytes* take(GBytes* bytes) { return bytes; }
};

template <>
struct glib_ref_traits<GMainLoop> {
  static GMainLoop* ref(GMainLoop* loop) { return g_main_loop_ref(loop); }
  static void unref(GMainLoop* loop) { g_main_loop_unref(loop); }
  static GMainLoop* take(GMainLoop* loop) { return loop; }
};

template <>
struct glib_ref_traits<GDBusNodeInfo> {
  static GDBusNodeInfo* ref(GDBusNodeInfo* info) { return g_dbus_node_info_ref(info); }
  static void unref(GDBusNodeInfo* info) { g_dbus_node_info_unref(info); }
  static GDBusNodeInfo* take(GDBusNodeInfo* info) { return info; }
};

// Owned but not shared: one holder at a time.
template <>
struct glib_ref_traits<GVariantIter> {
  static constexpr std::nullptr_t ref = nullptr;
  static void unref(GVariantIter* iter) { g_variant_iter_free(iter); }
  static GVariantIter* take(GVariantIter* iter) { return iter; }
};

template <>
struct glib_ref_traits<GError> {
  static constexpr std::nullptr_t ref = nullptr;
  static void unref(GError* error) { g_error_free(error); }
  static GError* take(GError* error) { return error; }
};

template <typename T>
concept shareable_glib_type = requires(T* object) {
  { glib_ref_traits<T>::ref(object) } -> std::same_as<T*>;
};

template <typename T>
class glib_ref {
 public:
  glib_ref() = default;
  glib_ref(std::nullptr_t) {}  // NOLINT: an empty holder reads as null

  // Adopts the caller's reference (a full or floating one); null gives an empty holder.
  [[nodiscard]] static glib_ref take(T* object) {
    glib_ref held;
    held.m_object = object ? glib_ref_traits<T>::take(object) : nullptr;
    return held;
  }
  // Takes a reference of its own; the caller keeps theirs.
  [[nodiscard]] static glib_ref share(T* object) requires shareable_glib_type<T> {
    glib_ref held;
    held.m_object = object ? glib_ref_traits<T>::ref(object) : nullptr;
    return held;
  }

  glib_ref(const glib_ref& other) requires shareable_glib_type<T>
      : m_object(other.m_object ? glib_ref_traits<T>::ref(other.m_object) : nullptr) {}
  glib_ref(glib_ref&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
  glib_ref& operator=(glib_ref other) noexcept {
    std::swap(m_object, other.m_object);
    return *this;
  }
  ~glib_ref() {
    if (m_object) glib_ref_traits<T>::unref(m_object);
  }

  T* get() const { return m_object; }
  T* operator->() const { return m_object; }
  explicit operator bool() const { return m_object != nullptr; }

  // Gives the reference to a C function that takes ownership of it ("transfer full").
  [[nodiscard]] T* release() { return std::exchange(m_object, nullptr); }
  // Drops what is held and answers the slot for a C function that gives a
  // reference back through a pointer argument (GError** and the like).
  T** out() {
    *this = glib_ref();
    return &m_object;
  }

  friend bool operator==(const glib_ref& held, std::nullptr_t) { return held.m_object == nullptr; }

 private:
  T* m_object = nullptr;
};

}  // namespace korvel::platform
