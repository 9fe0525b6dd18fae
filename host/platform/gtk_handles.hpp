// Owning handles for GLib objects held in members: the reference is released
// exactly once, where the owner dies.
#pragma once

#include <glib-object.h>

#include <memory>

namespace korvel::platform {

struct gobject_unref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using gobject_ptr = std::unique_ptr<T, gobject_unref>;

}  // namespace korvel::platform
