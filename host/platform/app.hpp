// The host's own small application layer: a builder on which services, shared
// state and handlers are registered in start-up order, and the running
// application that code reaches through `app&`.
//
// What the layer guarantees:
//  - builder::build initialises GTK (X11 preferred), then the services in the
//    order they were added; a service may end the process there (the
//    single-instance guard of a second start does).
//  - Shared state registered with builder::manage<T> is found by type with
//    app::state<T>() for the life of the application; each object has its own
//    lock (platform/state.hpp).
//  - app::run opens every window of the configuration, then calls the setup
//    step, then runs the GTK main loop. A setup error prints
//    "Failed to setup app: {}" and ends the process. The end of the loop
//    ends the process with the status given to app::exit.
//  - Menu events (app::deliver_menu_event) reach the builder's menu handlers
//    first, then handlers added later with app::add_menu_handler, in order.
//  - Bridge calls: "plugin:" commands are checked against the configuration's
//    permission check and then run by the command registered for them
//    (app::register_plugin_command); every other command goes to the invoke
//    handler, and only from pages of the app's own origin. A command no
//    handler takes is rejected with "Command {name} not found".
//
// Threads: the main thread runs the loop, the setup step, invoke handlers,
// plugin commands, menu and window handlers. Methods marked "any thread" may
// be called from anywhere; the rest only on the main thread.
#pragma once

#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/invoke.hpp"
#include "platform/result.hpp"
#include "platform/state.hpp"
#include "platform/window.hpp"

namespace korvel::platform {

class app;

// The scheme and origin of the app's own pages.
inline constexpr std::string_view app_scheme = "korvel-app";
inline constexpr std::string_view app_origin = "korvel-app://localhost";

// A request of the app's own scheme, as the asset store sees it.
struct asset_request {
  std::string uri;     // the whole address, e.g. "korvel-app://localhost/index.html?x#y"
  std::string origin;  // origin of the requesting page ("korvel-app://localhost")
};

struct asset_response {
  int status = 200;
  std::string content_type;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;  // bytes
};

// The arguments of a permission check for one "plugin:" command.
struct access_request {
  std::string_view command;  // "plugin:window|hide"
  std::string_view window_label;
  std::string_view webview_label;
  std::string_view origin;
};

// What the application is built from (the host fills it from the
// application context once, before building).
struct app_config {
  std::string product_name;
  std::string version;
  std::string identifier;               // reverse-domain id: settings folder, data folder, bus name
  std::string package_file_name;        // "korvel-desktop": the desktop entry of the link handler
  std::string package_name;             // the package information's name ("Korvel"): launch-at-login entry
  std::vector<window_options> windows;  // opened when the loop starts
  std::optional<rgba_image> default_window_icon;
  std::vector<std::string> deep_link_schemes;
  // Answers one request of the app's scheme. Called on a worker thread.
  std::function<asset_response(const asset_request&)> serve_asset;
  // Whether a page may call a "plugin:" command. Unset: nothing is allowed.
  std::function<bool(const access_request&)> allow_plugin_command;
  // The scripts injected at document start into the top frame of every page.
  std::vector<std::string> page_scripts;
};

enum class window_event_kind { close_requested, destroyed, focused, unfocused };
struct window_event {
  window_event_kind kind;
};

enum class run_event_kind { ready, exit_requested, exit };
struct run_event {
  run_event_kind kind;
  int status = 0;
};

// Answers a non-plugin command: return false when the name is not handled (the
// call is then rejected with "Command {} not found"); otherwise answer through
// call.responder, now or later (the call may be moved out).
using invoke_handler = std::function<bool(app&, invoke_call&)>;
// Runs one "plugin:" command after the permission check; answers through call.responder.
using plugin_command = std::function<void(app&, invoke_call&)>;
using setup_handler = std::function<result<void>(app&)>;
using menu_handler = std::function<void(app&, const std::string& id)>;
using window_event_handler = std::function<void(app&, window&, const window_event&)>;
using run_event_handler = std::function<void(app&, const run_event&)>;

// A platform service (shell opener, launch at login, clipboard, ...). Services
// are initialised in the order they were added: first each one's
// before_display, before GTK starts (nothing there may touch GTK), then each
// one's initialize, once GTK is up.
class service {
 public:
  virtual ~service() = default;
  virtual std::string_view name() const = 0;
  // Called once while the application is built, before the display is opened.
  // An error ends the build ("error while running korvel desktop: {}").
  virtual result<void> before_display(app&) { return {}; }
  // Called once while the application is built, after GTK has started. An
  // error ends the build.
  virtual result<void> initialize(app&) { return {}; }
};

class builder {
 public:
  builder();
  ~builder();
  builder(builder&&) noexcept;
  builder& operator=(builder&&) noexcept;

  builder& add_service(std::unique_ptr<service> service);
  // Registers a shared state object; each type at most once.
  template <typename T>
  builder& manage(T initial) {
    return add_state(std::type_index(typeid(T)), std::make_shared<managed_state<T>>(std::move(initial)));
  }
  builder& on_menu_event(menu_handler handler);
  builder& invoke_handler(platform::invoke_handler handler);
  builder& setup(setup_handler handler);
  builder& on_window_event(window_event_handler handler);

  // Initialises GTK (display failures become errors, GTK never exits by itself)
  // and the services, and gives the application.
  result<std::unique_ptr<app>> build(app_config config);

 private:
  builder& add_state(std::type_index type, std::shared_ptr<void> state);
  friend class app;
  struct parts;
  std::unique_ptr<parts> m_parts;
};

class app {
 public:
  struct impl;
  explicit app(std::unique_ptr<impl> self);
  ~app();
  app(const app&) = delete;
  app& operator=(const app&) = delete;

  // Runs the application until it exits; never returns. Main thread.
  [[noreturn]] void run(run_event_handler on_event);

  const app_config& config() const;

  // Shared state by type (any thread). Asking for a type that was never
  // registered is a programming error and aborts.
  template <typename T>
  managed_state<T>& state() {
    auto* found = static_cast<managed_state<T>*>(find_state(std::type_index(typeid(T))));
    if (found == nullptr) {
      std::fprintf(stderr, "state not managed: %s\n", typeid(T).name());
      std::abort();
    }
    return *found;
  }

  // ---- threads -------------------------------------------------------------
  static bool on_main_thread();
  // Runs `task` on the main thread: at once when called there, otherwise queued
  // (returns at once). The task is freed exactly once, also if it never runs.
  // Any thread.
  void run_on_main(std::function<void()> task);
  // Runs `fn` on the main thread and gives its result: inline when called
  // there, otherwise the calling thread waits. Never call it while holding a
  // state lock. Any thread.
  template <typename F>
  auto run_on_main_and_wait(F&& fn) -> std::invoke_result_t<F> {
    using R = std::invoke_result_t<F>;
    if (on_main_thread()) return std::forward<F>(fn)();
    auto task = std::make_shared<std::packaged_task<R()>>(std::forward<F>(fn));
    auto done = task->get_future();
    run_on_main([task] { (*task)(); });
    return done.get();
  }
  // Runs `task` on the task runtime (a small pool of worker threads). Any thread.
  void spawn_task(std::function<void()> task);

  // ---- windows ---------------------------------------------------------------
  // The live window with this label, or null. Any thread.
  std::shared_ptr<window> get_window(std::string_view label) const;
  std::vector<std::shared_ptr<window>> windows() const;
  // Creates a web-view window. Later web views share the first one's web
  // process. Any thread (the work happens on the main thread).
  result<std::shared_ptr<window>> create_window(const window_options& options);

  // ---- monitors and pointer (physical pixels) --------------------------------
  std::vector<monitor_info> available_monitors();
  std::optional<monitor_info> primary_monitor();
  std::optional<monitor_info> monitor_from_point(int x, int y);
  std::optional<physical_position> cursor_position();

  // ---- events to pages ---------------------------------------------------------
  // Sends `event` with `payload` to the pages of the windows labelled `label`
  // (emit_to) or of every window (emit_all). Any thread; delivery is queued on
  // the main thread. Pages listen with hostBridge.event.listen(event, handler).
  void emit_to(std::string_view label, std::string_view event, const nlohmann::json& payload);
  void emit_all(std::string_view event, const nlohmann::json& payload);

  // ---- menus ---------------------------------------------------------------------
  // Adds a handler after the builder's menu handlers (the tray's own handler). Main thread.
  void add_menu_handler(menu_handler handler);
  // Gives a menu entry id to every menu handler, in order. Main thread.
  void deliver_menu_event(const std::string& id);

  // ---- bridge ------------------------------------------------------------------------
  // Registers the body of one platform command, key without the "plugin:"
  // prefix, e.g. "window|hide". Main thread, normally in service::initialize.
  void register_plugin_command(std::string key, plugin_command command);
  // Serves one call from a page (the bridge's entry point). Main thread.
  void handle_invoke(invoke_call call);

  // Asks the loop to end; the process then ends with `status`. Any thread.
  void exit(int status);
  // Runs `task` on the main thread once the loop has ended, before the process
  // ends (tasks in the order added). Files the process made for others to read
  // while it runs (the tray's icon) are removed this way.
  void at_exit(std::function<void()> task);

  // The inside of the application, for the platform layer's own GTK files only.
  impl& internals() { return *m_self; }

 private:
  void* find_state(std::type_index type) const;
  std::unique_ptr<impl> m_self;
};

}  // namespace korvel::platform
