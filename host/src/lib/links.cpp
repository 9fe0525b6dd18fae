/*
 * Carries links from a program start to the pages and makes the desktop send such links here. The
 * program's own arguments, read when the service initialises, and those of a second start both go
 * through `forward_links`, which stores an accepted link and then announces it to the windows. A
 * page that loads too late for the event asks for the stored link by command. Apart from that
 * path, `register_url_schemes` writes a desktop entry and makes it the default handler of each
 * scheme.
 */
#include "src/lib/links.hpp"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <mutex>
#include <optional>

#include "platform/file_io.hpp"
#include "platform/glib_ref.hpp"
#include "platform/launch_at_login.hpp"
#include "platform/process_args.hpp"
#include "platform/single_instance.hpp"
#include "platform/user_dirs.hpp"
#include "src/lib/link_rule.hpp"
#include "src/lib/main_window.hpp"

namespace korvel {

namespace {

constexpr const char* new_url_event = "deep-link://new-url";

// The link that arrived last, for "plugin:deep-link|get_current".
struct current_link_holder {
  std::mutex mutex;
  // Reading does not clear it: a page that asks twice gets the same link until a newer one
  // replaces it.
  std::optional<std::string> link;
};
current_link_holder g_current_link;

class url_scheme_service final : public platform::service {
 public:
  std::string_view name() const override { return "deep link"; }
  platform::result<void> initialize(platform::app& app) override {
    app.register_plugin_command("deep-link|get_current", [](platform::app&, platform::invoke_call& call) {
      std::lock_guard lock(g_current_link.mutex);
      // Null until a link has arrived; after that a one-element array, the same shape as the
      // event's payload.
      if (!g_current_link.link) return call.responder.resolve(nullptr);
      call.responder.resolve(nlohmann::json::array({*g_current_link.link}));
    });
    // The program's own arguments follow the same rule; no page exists yet to hear of it.
    forward_links(app, platform::process_args());
    return {};
  }
};

// `exec` must already be quoted for a desktop entry. The desktop replaces `%u` with a single URL,
// which gives the one argument after the program's path that the link rule demands. Every scheme
// ends in a semicolon, as in "x-scheme-handler/korvel;".
std::string desktop_entry_for_schemes(const platform::app& app, const std::string& exec) {
  std::string mime_types;
  for (const auto& scheme : app.config().deep_link_schemes) mime_types += "x-scheme-handler/" + scheme + ";";
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" +
         app.config().product_name + "\n" + "Exec=" + exec + " %u\n" +
         "Terminal=false\n"
         "NoDisplay=true\n"
         "MimeType=" +
         mime_types + "\n";
}

}  // namespace

void forward_links(platform::app& app, const std::vector<std::string>& args) {
  auto link = link_to_deliver(args, app.config().deep_link_schemes);
  if (!link) return;
  {
    // The block ends the lock before the event goes out, so a receiver asking for the current link
    // cannot block on this mutex. Storing first means that whoever hears the event already finds
    // the link.
    std::lock_guard lock(g_current_link.mutex);
    g_current_link.link = *link;
  }
  app.emit_all(new_url_event, nlohmann::json::array({*link}));
}

void on_second_instance(platform::app& app, const std::vector<std::string>& args, const std::string&) {
  forward_links(app, args);
  // Runs whether or not a link was found, so a plain second start also brings the window forward.
  show_main_window(app);
}

void add_single_instance_guard(platform::builder& builder) {
  builder.add_service(platform::make_single_instance_guard(on_second_instance));
}

void add_url_scheme_service(platform::builder& builder) {
  builder.add_service(std::make_unique<url_scheme_service>());
}

platform::result<void> register_url_schemes(platform::app& app) {
  const auto data = platform::user_data_dir();
  if (!data) return platform::fail("the user's data folder is unknown");
  const auto executable = platform::current_executable();
  const auto exec = executable ? platform::exec_argument(*executable) : std::nullopt;
  // Covers both an unknown path and one that `exec_argument` refuses.
  if (!exec) return platform::fail("the program's path cannot be written into a desktop entry");
  const auto folder = *data / "applications";
  const auto entry = folder / (app.config().package_file_name + ".desktop");
  if (auto made = platform::create_folders(folder); !made) return made;
  if (auto written = platform::write_file_replacing(entry, desktop_entry_for_schemes(app, *exec)); !written)
    return written;

  // Has to follow the write, since GIO loads the entry from that file and gives null when it
  // cannot.
  const auto info =
      platform::glib_ref<GDesktopAppInfo>::take(g_desktop_app_info_new_from_filename(entry.c_str()));
  if (!info) return platform::fail("the desktop does not accept " + entry.string());
  // Stops at the first refusal; schemes handled before it stay registered.
  for (const auto& scheme : app.config().deep_link_schemes) {
    const std::string type = "x-scheme-handler/" + scheme;
    // Fresh in each round, because GLib expects an empty error slot at the call.
    platform::glib_ref<GError> error;
    if (!g_app_info_set_as_default_for_type(G_APP_INFO(info.get()), type.c_str(), error.out()))
      return platform::fail(error ? error->message : "the desktop refused " + type);
  }
  return {};
}

}  // namespace korvel
