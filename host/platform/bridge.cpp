// The bridge between pages and host. A user script (host_bridge.js) defines
// `hostBridge` at document start in the top frame; its calls arrive here through
// a script-message handler with reply, and answers go back as JSON text
// {"ok":true,"value":...} or {"ok":false,"error":"..."}. Host-to-page events are
// delivered by calling the script's dispatcher with the payload as an argument,
// so no data is ever written into script source.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>

#include "platform/app_impl.hpp"
#include "platform/host_bridge_script.hpp"
#include "platform/page_origin.hpp"
#include "platform/webkit_ref.hpp"

namespace korvel::platform {

namespace {

constexpr const char* bridge_handler = "korvelBridge";

// One call on its way back. An answer given while the message's signal is being
// handled goes back as the message's reply; a later answer (a task, a dialog)
// finds the reply already sent as {"pending":true} and reaches the page through
// its answer function instead, matched by the call's id.
struct pending_call {
  glib_ref<WebKitScriptMessageReply> reply;
  window* target = nullptr;
  nlohmann::json id;
  bool replied = false;  // main thread only
};

// Replies are made in a script context of the host's own: the context of the
// incoming message is gone once its signal has been handled.
JSCContext* answer_context() {
  static const auto context = glib_ref<JSCContext>::take(jsc_context_new());
  return context.get();
}

std::string answer_text(const command_result& answer) {
  nlohmann::json body = answer.is_ok() ? nlohmann::json{{"ok", true}, {"value", answer.value()}}
                                       : nlohmann::json{{"ok", false}, {"error", answer.error_text()}};
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void reply_with(pending_call& call, const std::string& text) {
  const auto value = glib_ref<JSCValue>::take(jsc_value_new_string(answer_context(), text.c_str()));
  webkit_script_message_reply_return_value(call.reply.get(), value.get());
  call.replied = true;
}

void answer_later(pending_call& call, const std::string& text) {
  auto& native = call.target->handle();
  if (!native.alive || !native.view) return;
  GVariantBuilder arguments;
  g_variant_builder_init(&arguments, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&arguments, "{sv}", "id", g_variant_new_string(call.id.dump().c_str()));
  g_variant_builder_add(&arguments, "{sv}", "answer", g_variant_new_string(text.c_str()));
  webkit_web_view_call_async_javascript_function(
      native.view, "if (typeof window.__korvelAnswer === 'function') window.__korvelAnswer(id, answer);", -1,
      g_variant_builder_end(&arguments), nullptr, nullptr, nullptr, nullptr, nullptr);
}

gboolean on_bridge_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                           gpointer data) {
  auto* target = static_cast<window*>(data);
  auto& native = target->handle();
  auto pending = std::make_shared<pending_call>();
  pending->reply = glib_ref<WebKitScriptMessageReply>::share(reply);
  pending->target = target;
  // Keeps the window object alive while an answer may still come.
  auto keep_window = native.owner->get_window(native.label);
  app* owner = native.owner;

  invoke_call call;
  call.responder = invoke_responder([owner, pending, keep_window](const command_result& answer) {
    owner->run_on_main([pending, text = answer_text(answer)] {
      if (pending->replied) {
        answer_later(*pending, text);
      } else {
        reply_with(*pending, text);
      }
    });
  });
  try {
    g_autofree char* text = jsc_value_is_string(message) ? jsc_value_to_string(message) : nullptr;
    nlohmann::json body = nlohmann::json::parse(text ? text : "", nullptr, false);
    if (body.is_discarded() || !body.is_object() || !body.contains("cmd") || !body["cmd"].is_string()) {
      call.responder.reject("malformed bridge message");
      return TRUE;
    }
    pending->id = body.value("id", nlohmann::json(nullptr));
    call.request.command = body["cmd"].get<std::string>();
    call.request.bytes_payload = body.value("bytes", false);
    call.request.args = body.contains("args") ? body["args"] : nlohmann::json::object();
    call.request.window_label = native.label;
    call.request.webview_label = native.label;
    const char* page = native.view ? webkit_web_view_get_uri(native.view) : nullptr;
    call.request.origin = origin_of(page ? page : "");
    owner->handle_invoke(std::move(call));
  } catch (const std::exception& failure) {
    if (!call.responder.answered()) call.responder.reject(failure.what());
  }
  if (!pending->replied) reply_with(*pending, R"({"pending":true})");
  return TRUE;
}

#ifdef KORVEL_TEST_BUILD
// Test builds only: pages report what they saw with
// window.webkit.messageHandlers.korvelTestReport.postMessage(text); each report
// becomes one line "[report:<label>] <text>" on standard output.
void on_test_report(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer data) {
  auto* target = static_cast<window*>(data);
  g_autofree char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(message));
  std::printf("[report:%s] %s\n", target->label().c_str(), text ? text : "");
  std::fflush(stdout);
}
#endif

void add_top_frame_script(WebKitUserContentManager* manager, const std::string& source,
                          WebKitUserScriptInjectionTime when) {
  const auto script = glib_ref<WebKitUserScript>::take(
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, when, nullptr, nullptr));
  webkit_user_content_manager_add_script(manager, script.get());
}

}  // namespace

void attach_bridge(app::impl& self, window& target) {
  auto& native = target.handle();
  WebKitUserContentManager* manager = native.content_manager.get();
  add_top_frame_script(manager, host_bridge_script(native.label),
                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START);
  for (const auto& source : self.config.page_scripts) {
    add_top_frame_script(manager, source, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START);
  }
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, bridge_handler, nullptr);
  native.content_handlers.push_back(g_signal_connect(
      manager, "script-message-with-reply-received::korvelBridge", G_CALLBACK(on_bridge_message), &target));
#ifdef KORVEL_TEST_BUILD
  webkit_user_content_manager_register_script_message_handler(manager, "korvelTestReport");
  native.content_handlers.push_back(g_signal_connect(manager, "script-message-received::korvelTestReport",
                                                     G_CALLBACK(on_test_report), &target));
  // Scripts of the test run in every page: one before the page's own scripts, one once it has loaded.
  if (const char* start_script = std::getenv("KORVEL_TEST_START_SCRIPT"); start_script && *start_script) {
    add_top_frame_script(manager, start_script, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START);
  }
  if (const char* test_script = std::getenv("KORVEL_TEST_SCRIPT"); test_script && *test_script) {
    add_top_frame_script(manager, test_script, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END);
  }
#endif
}

void deliver_event(window& target, std::string_view event, const nlohmann::json& payload) {
  auto& native = target.handle();
  if (!native.alive || !native.view) return;
  const std::string event_name(event);
  const std::string payload_text = payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  GVariantBuilder arguments;
  g_variant_builder_init(&arguments, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&arguments, "{sv}", "event", g_variant_new_string(event_name.c_str()));
  g_variant_builder_add(&arguments, "{sv}", "payload", g_variant_new_string(payload_text.c_str()));
  webkit_web_view_call_async_javascript_function(
      native.view,
      "if (typeof window.__korvelDeliver === 'function') window.__korvelDeliver(event, payload);", -1,
      g_variant_builder_end(&arguments), nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace korvel::platform
