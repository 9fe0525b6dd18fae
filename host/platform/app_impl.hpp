// The inside of the application and of a window: shared by the GTK files of the
// platform layer (app.cpp, window_gtk.cpp, bridge.cpp), never by the rest of the host.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>
#include <vector>

#include "platform/app.hpp"
#include "platform/glib_ref.hpp"
#include "platform/task_pool.hpp"

namespace korvel::platform {

struct builder::parts {
  std::vector<std::unique_ptr<service>> services;
  std::map<std::type_index, std::shared_ptr<void>> states;
  std::vector<menu_handler> menu_handlers;
  std::vector<platform::invoke_handler> invoke_handlers;
  setup_handler setup;
  std::vector<window_event_handler> window_handlers;
};

struct app::impl {
  app* self = nullptr;
  app_config config;
  builder::parts parts;
  std::map<std::string, plugin_command> plugin_commands;
  std::unique_ptr<task_pool> tasks;

  // The one web context of every window: the asset scheme and the persistent
  // website data (local storage) shared by both windows.
  glib_ref<WebKitWebContext> web_context;
  // The first web view; later ones are created related to it so that they share
  // its web process.
  WebKitWebView* first_view = nullptr;
  // No GPU to draw with (no DRM render node, or software GL asked for): GL is a software
  // rasteriser. Set once before WebKit starts.
  bool without_gpu = false;
  // The ground a page named last (at first, the default one); main thread.
  std::uint32_t page_ground = first_page_ground;

  mutable std::mutex windows_mutex;
  std::vector<std::shared_ptr<window>> windows;

  glib_ref<GMainLoop> loop;
  std::atomic<int> exit_status{0};
  std::vector<std::function<void()>> exit_tasks;  // main thread
  std::atomic<bool> exiting{false};

  void deliver_window_event(window& target, const window_event& event);
  void forget_window(const window* target);
};

struct window::native {
  app* owner = nullptr;
  std::string label;
  GtkWidget* gtk_window = nullptr;  // owned by GTK's toplevel list until destroyed
  WebKitWebView* view = nullptr;    // child of gtk_window
  glib_ref<WebKitUserContentManager> content_manager;
  // The content manager's handlers that point at this window (bridge, page drawn, test reports):
  // disconnected when the window is destroyed, since the manager may outlive it. Main thread.
  std::vector<gulong> content_handlers;
  bool alive = true;  // main thread only
  // What the window was made with where GTK keeps no state of its own to read back.
  bool always_on_top = false;
  bool maximizable = true;
  bool minimizable = true;
  // The ground painted under the page until the page reports its first frame; main thread.
  std::optional<window_ground> ground;
  // It stays under the page after the page's first frame (a composited view without a
  // compositor, see ground_of).
  bool ground_stays = false;
  bool server_background = false;  // the X window's background is the ground's colour
  // A window hidden between showings (window_options::reshown_corner_radius): the colour its
  // page names as its ground, and whether the ground covers the view until the page has drawn.
  std::optional<double> reshown_corner_radius;
  std::uint32_t page_ground = first_page_ground;
  bool covered = false;
  // While covered, the frame last asked of the page (see ask_for_frame in window_gtk.cpp): its
  // number and the size the page must have drawn at. Only the report answering it lifts the cover.
  unsigned frame_asked = 0;
  int asked_width = 0, asked_height = 0;
  bool frame_answered = false;
  // A directly painted window's rounded corners, cut out of its shape; main thread.
  double shape_corner_radius = 0;
  int shaped_width = 0, shaped_height = 0;
  // The outline last cut (none while the corners are square), for the X window made after it.
  std::unique_ptr<cairo_region_t, void (*)(cairo_region_t*)> shape_outline{nullptr, cairo_region_destroy};
};

// Sets up the web context (asset scheme, data folder). Main thread, once.
result<void> create_web_context(app::impl& self);
// Creates the GTK window and its web view. Main thread.
result<std::shared_ptr<window>> create_native_window(app::impl& self, const window_options& options);
// Connects the bridge to a window's content manager and web view. Main thread.
void attach_bridge(app::impl& self, window& target);
// A GDK monitor in physical pixels. Main thread.
monitor_info describe_monitor(GdkMonitor* monitor);
// Delivers an event to the pages of one window. Main thread.
void deliver_event(window& target, std::string_view event, const nlohmann::json& payload);

}  // namespace korvel::platform
