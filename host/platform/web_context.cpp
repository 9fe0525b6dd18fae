// The one web context of every window: the app's own URL scheme, served from
// the asset store off the main thread, and the persistent website data (local
// storage, IndexedDB) in the application's data folder, shared by both windows.
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include "platform/app_impl.hpp"
#include "platform/page_origin.hpp"
#include "platform/user_dirs.hpp"

namespace korvel::platform {

namespace {

constexpr double memory_check_interval_seconds = 300;

void finish_request(WebKitURISchemeRequest* request, asset_response answer) {
  const auto length = static_cast<gssize>(answer.body.size());
  auto* body = new std::string(std::move(answer.body));
  const auto bytes = glib_ref<GBytes>::take(g_bytes_new_with_free_func(
      body->data(), body->size(), [](gpointer data) { delete static_cast<std::string*>(data); }, body));
  const auto stream = glib_ref<GInputStream>::take(g_memory_input_stream_new_from_bytes(bytes.get()));
  const auto response =
      glib_ref<WebKitURISchemeResponse>::take(webkit_uri_scheme_response_new(stream.get(), length));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(answer.status), nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), answer.content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // The page's fetch() reads the type from the headers, not from the response's own field.
  soup_message_headers_replace(headers, "Content-Type", answer.content_type.c_str());
  for (const auto& [name, value] : answer.headers)
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void on_asset_request(WebKitURISchemeRequest* request, gpointer data) {
  auto& self = *static_cast<app::impl*>(data);
  asset_request asked;
  asked.uri = webkit_uri_scheme_request_get_uri(request);
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  const char* page = view ? webkit_web_view_get_uri(view) : nullptr;
  asked.origin = origin_of(page ? page : "");
  if (asked.origin.empty()) asked.origin = std::string(app_origin);

  if (!self.config.serve_asset) {
    const auto error =
        glib_ref<GError>::take(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no assets"));
    webkit_uri_scheme_request_finish_error(request, error.get());
    return;
  }
  app* owner = self.self;
  // Decompression runs on the task runtime; the answer is handed to WebKit on the main thread.
  owner->spawn_task([owner, request = glib_ref<WebKitURISchemeRequest>::share(request), asked,
                     serve = self.config.serve_asset] {
    asset_response answer = serve(asked);
    answer.headers.emplace_back("Access-Control-Allow-Origin", asked.origin);
    owner->run_on_main([request, answer = std::move(answer)]() mutable {
      finish_request(request.get(), std::move(answer));
    });
  });
}

}  // namespace

result<void> create_web_context(app::impl& self) {
  const auto data_dir = app_data_dir(self.config.identifier);
  glib_ref<WebKitWebsiteDataManager> manager;
  if (data_dir) {
    const std::string base = data_dir->string();
    const std::string cache = (*data_dir / "cache").string();
    manager = glib_ref<WebKitWebsiteDataManager>::take(webkit_website_data_manager_new(
        "base-data-directory", base.c_str(), "base-cache-directory", cache.c_str(), nullptr));
  } else {
    manager = glib_ref<WebKitWebsiteDataManager>::take(webkit_website_data_manager_new_ephemeral());
  }
  // The web process measures its own memory from /proc/self/smaps, every 30 s by default: 40 to
  // 60 ms of its main thread each time here, a fifth of a percent of a core on a screen that
  // stands still. The measure only matters past the default thresholds (a third of the
  // machine's memory, when the process releases its caches); every five minutes is often enough
  // for that. The machine-wide memory pressure still reaches the page as it happens.
  g_autoptr(WebKitMemoryPressureSettings) memory = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_poll_interval(memory, memory_check_interval_seconds);
  self.web_context = glib_ref<WebKitWebContext>::take(
      WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", manager.get(),
                                      "memory-pressure-settings", memory, nullptr)));
  WebKitWebContext* context = self.web_context.get();
  const std::string scheme(app_scheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), on_asset_request, &self, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
  return {};
}

}  // namespace korvel::platform
