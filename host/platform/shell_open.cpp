/*
 * Launches the desktop's handler for an address and exposes that as a plugin command. A call
 * passes through the argument check, then the `allowed` predicate, then the launch, and the first
 * failure rejects it with its text.
 */
#include "platform/shell_open.hpp"

#include <gio/gio.h>

#include <cstdlib>
#include <string_view>

#include "platform/glib_ref.hpp"
#include "platform/malloc_tunables.hpp"

namespace korvel::platform {

result<void> open_in_default_browser(const std::string& address) {
  auto context = glib_ref<GAppLaunchContext>::take(g_app_launch_context_new());
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  // The launched program would inherit this environment. The variable is dropped only when it
  // equals the program's own setting, so a different value still reaches the child.
  if (tunables && std::string_view(tunables) == webkit_malloc_tunables)
    g_app_launch_context_unsetenv(context.get(), "GLIBC_TUNABLES");
  glib_ref<GError> error;
  if (!g_app_info_launch_default_for_uri(address.c_str(), context.get(), error.out())) {
    return fail(error ? error->message : "no program opens " + address);
  }
  return {};
}

}  // namespace korvel::platform

#include "platform/plugin_args.hpp"

namespace korvel::platform {

namespace {

class shell_service final : public service {
 public:
  explicit shell_service(std::function<bool(std::string_view)> allowed) : m_allowed(std::move(allowed)) {}
  std::string_view name() const override { return "shell"; }
  result<void> initialize(app& owner) override {
    // The handler captures this service, which must therefore outlive the registered command.
    owner.register_plugin_command("shell|open", [this](app&, invoke_call& call) {
      auto path = required_arg(call, "open", "path");
      // required_arg has already rejected the call, so answering again here would be a second
      // reply.
      if (!path) return;
      if (!path->is_string()) {
        return call.responder.reject("invalid args `path` for command `open`: invalid type: " +
                                     std::string(path->type_name()) + ", expected a string");
      }
      const auto address = path->get<std::string>();
      // An empty predicate refuses every address instead of letting it through.
      if (!m_allowed || !m_allowed(address)) return call.responder.reject("not allowed to open: " + address);
      auto opened = open_in_default_browser(address);
      if (!opened) return call.responder.reject(opened.error_text());
      call.responder.resolve();
    });
    return {};
  }

 private:
  std::function<bool(std::string_view)> m_allowed;
};

}  // namespace

std::unique_ptr<service> make_shell_service(std::function<bool(std::string_view)> allowed) {
  return std::make_unique<shell_service>(std::move(allowed));
}

}  // namespace korvel::platform
