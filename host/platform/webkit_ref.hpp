// glib_ref for WebKit's reference-counted types that are not GObjects.
#pragma once

#include <webkit2/webkit2.h>

#include "platform/glib_ref.hpp"

namespace korvel::platform {

// The type has its own ref and unref functions, because g_object_ref works only on GObjects.
template <>
struct glib_ref_traits<WebKitScriptMessageReply> {
  static WebKitScriptMessageReply* ref(WebKitScriptMessageReply* reply) {
    return webkit_script_message_reply_ref(reply);
  }
  static void unref(WebKitScriptMessageReply* reply) { webkit_script_message_reply_unref(reply); }
  // Adopts the reference the caller already holds; another ref here would leak the reply.
  static WebKitScriptMessageReply* take(WebKitScriptMessageReply* reply) { return reply; }
};

template <>
struct glib_ref_traits<WebKitUserScript> {
  static WebKitUserScript* ref(WebKitUserScript* script) { return webkit_user_script_ref(script); }
  static void unref(WebKitUserScript* script) { webkit_user_script_unref(script); }
  // A new script starts with one full reference, not a floating one, so nothing needs sinking.
  static WebKitUserScript* take(WebKitUserScript* script) { return script; }
};

}  // namespace korvel::platform
