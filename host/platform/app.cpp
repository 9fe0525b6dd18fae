// The application: builder, shared state, threads, windows, events, menus and
// the entry of bridge calls. GTK is initialised here and nowhere else.
#include <gtk/gtk.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/app_impl.hpp"
#include "platform/core_commands.hpp"
#include "platform/desktop_appearance.hpp"
#include "platform/malloc_tunables.hpp"
#include "platform/page_origin.hpp"
#include "platform/screen_units.hpp"

namespace korvel::platform {

namespace {

std::thread::id g_main_thread;

void run_task_guarded(const std::function<void()>& task) {
  try {
    task();
  } catch (...) {
    // Nothing thrown by a task may travel into the main loop.
  }
}

gboolean run_task(gpointer data) {
  run_task_guarded(*static_cast<std::function<void()>*>(data));
  return G_SOURCE_REMOVE;
}

void free_task(gpointer data) {
  delete static_cast<std::function<void()>*>(data);
}

// Transparent windows need WebKit's composited renderer. Its other renderer,
// the one WEBKIT_DISABLE_DMABUF_RENDERER selects, keeps each page update over
// the pixels of the one before wherever the page is not opaque: a panel that
// goes back from a result to its words still shows the result underneath. A
// desktop that turned DMA-BUF off gets the composited renderer through shared
// memory instead, which uses no DMA-BUF either. Before WebKit starts, while no
// other thread runs.
void keep_composited_renderer() {
  const char* disabled = std::getenv("WEBKIT_DISABLE_DMABUF_RENDERER");
  if (!disabled || !*disabled || std::string_view(disabled) == "0") return;
  unsetenv("WEBKIT_DISABLE_DMABUF_RENDERER");
  setenv("WEBKIT_DMABUF_RENDERER_FORCE_SHM", "1", 1);
}

// Without a GPU, GL is a software rasteriser, and WebKit painting the page's layers through
// it costs this program's web process some 60 MB more memory than Skia painting them into
// plain memory with the CPU. With no DRM render node, or software GL asked for, the web process paints
// with the CPU; the composited renderer stays. A value the user set wins. Before WebKit
// starts, while no other thread runs.
bool has_gpu_render_node() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
    if (entry.path().filename().string().starts_with("renderD")) return true;
  return false;
}

bool paint_with_cpu_without_gpu() {
  const char* software_gl = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  const bool software = software_gl && *software_gl && std::string_view(software_gl) != "0";
  const bool without_gpu = software || !has_gpu_render_node();
  if (without_gpu) setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", 0);
  return without_gpu;
}

// glibc keeps what a process frees for its next requests, and each time a large block is freed
// it raises the size from which blocks get mappings of their own, so later large blocks stay in
// its pools for good; every thread that allocates may also get a pool of its own. Once the
// pages had loaded, that held some 15 MB the program no longer used, most of it in the web
// process. A fixed threshold (glibc's default, 128 KiB) and at most two pools let the host
// and the WebKit processes it starts give freed memory back. Tunables the user set win. Before
// WebKit starts, while no other thread runs.
void give_freed_memory_back() {
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  if (tunables && *tunables) return;
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_ARENA_MAX, 2);
  setenv("GLIBC_TUNABLES", webkit_malloc_tunables, 1);
}

std::string not_found_text(std::string_view command) {
  return "Command " + std::string(command) + " not found";
}

std::string not_allowed_text(std::string_view command) {
  return "Command " + std::string(command) + " not allowed by ACL";
}

}  // namespace

// ---- builder ---------------------------------------------------------------------

builder::builder() : m_parts(std::make_unique<parts>()) {}
builder::~builder() = default;
builder::builder(builder&&) noexcept = default;
builder& builder::operator=(builder&&) noexcept = default;

builder& builder::add_service(std::unique_ptr<service> added) {
  m_parts->services.push_back(std::move(added));
  return *this;
}

builder& builder::add_state(std::type_index type, std::shared_ptr<void> state) {
  m_parts->states.emplace(type, std::move(state));
  return *this;
}

builder& builder::on_menu_event(menu_handler handler) {
  m_parts->menu_handlers.push_back(std::move(handler));
  return *this;
}

builder& builder::invoke_handler(platform::invoke_handler handler) {
  m_parts->invoke_handlers.push_back(std::move(handler));
  return *this;
}

builder& builder::setup(setup_handler handler) {
  m_parts->setup = std::move(handler);
  return *this;
}

builder& builder::on_window_event(window_event_handler handler) {
  m_parts->window_handlers.push_back(std::move(handler));
  return *this;
}

result<std::unique_ptr<app>> builder::build(app_config config) {
  g_main_thread = std::this_thread::get_id();
  keep_composited_renderer();
  const bool without_gpu = paint_with_cpu_without_gpu();
  give_freed_memory_back();
  auto self = std::make_unique<app::impl>();
  self->without_gpu = without_gpu;
  self->config = std::move(config);
  self->parts = std::move(*m_parts);
  self->tasks = std::make_unique<task_pool>(4);
  self->loop = glib_ref<GMainLoop>::take(g_main_loop_new(nullptr, FALSE));
  auto built = std::make_unique<app>(std::move(self));
  auto& inside = built->internals();
  inside.self = built.get();

  // Before the display: a second start hands over here and ends, even where
  // it could not open the display.
  for (auto& added : inside.parts.services) {
    if (auto ready = added->before_display(*built); !ready) return fail(ready.error_text());
  }
  // Key grabs, window placement and focus exist only on X11; Wayland sessions run through XWayland.
  gdk_set_allowed_backends("x11,*");
  if (!gtk_init_check(nullptr, nullptr)) return fail("failed to initialize GTK: cannot open the display");
  follow_desktop_color_scheme();

  if (auto context = create_web_context(inside); !context) return fail(context.error_text());
  register_core_commands(*built);
  for (auto& added : inside.parts.services) {
    if (auto ready = added->initialize(*built); !ready) return fail(ready.error_text());
  }
  return built;
}

// ---- app -----------------------------------------------------------------------

app::app(std::unique_ptr<impl> self) : m_self(std::move(self)) {}

app::~app() = default;

void app::run(run_event_handler on_event) {
  for (const auto& options : m_self->config.windows) {
    if (auto opened = create_window(options); !opened) {
      std::fprintf(stderr, "error while running korvel desktop: %s\n", opened.error_text().c_str());
      std::fflush(nullptr);
      _exit(101);
    }
  }
  if (m_self->parts.setup) {
    auto ready = m_self->parts.setup(*this);
    if (!ready) {
      std::fprintf(stderr, "Failed to setup app: %s\n", ready.error_text().c_str());
      std::fflush(nullptr);
      _exit(1);
    }
  }
  if (on_event) on_event(*this, run_event{run_event_kind::ready});
  if (!m_self->exiting) g_main_loop_run(m_self->loop.get());
  const int status = m_self->exit_status;
  if (on_event) on_event(*this, run_event{run_event_kind::exit, status});
  // Settings are written at every change and the clipboard history lives in
  // memory only; what is left is what the exit tasks remove.
  for (const auto& task : m_self->exit_tasks) run_task_guarded(task);
  std::fflush(nullptr);
  _exit(status);
}

const app_config& app::config() const {
  return m_self->config;
}

void* app::find_state(std::type_index type) const {
  auto found = m_self->parts.states.find(type);
  return found == m_self->parts.states.end() ? nullptr : found->second.get();
}

bool app::on_main_thread() {
  return std::this_thread::get_id() == g_main_thread;
}

void app::run_on_main(std::function<void()> task) {
  if (on_main_thread()) {
    task();
    return;
  }
  g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT, run_task,
                             new std::function<void()>(std::move(task)), free_task);
}

void app::spawn_task(std::function<void()> task) {
  m_self->tasks->spawn(std::move(task));
}

std::shared_ptr<window> app::get_window(std::string_view label) const {
  std::lock_guard lock(m_self->windows_mutex);
  for (const auto& candidate : m_self->windows) {
    if (candidate->label() == label) return candidate;
  }
  return nullptr;
}

std::vector<std::shared_ptr<window>> app::windows() const {
  std::lock_guard lock(m_self->windows_mutex);
  return m_self->windows;
}

result<std::shared_ptr<window>> app::create_window(const window_options& options) {
  return run_on_main_and_wait([&]() -> result<std::shared_ptr<window>> {
    if (get_window(options.label))
      return fail("a window with the label " + options.label + " already exists");
    auto created = create_native_window(*m_self, options);
    if (!created) return created;
    {
      std::lock_guard lock(m_self->windows_mutex);
      m_self->windows.push_back(created.value());
    }
    return created;
  });
}

namespace {

monitor_reading read_monitor(GdkMonitor* monitor) {
  GdkRectangle area{};
  gdk_monitor_get_geometry(monitor, &area);
  const char* model = gdk_monitor_get_model(monitor);
  return monitor_reading{model ? model : "", area.x,      area.y,
                         area.width,         area.height, gdk_monitor_get_scale_factor(monitor)};
}

// Main thread.
std::vector<monitor_reading> read_monitors() {
  std::vector<monitor_reading> found;
  GdkDisplay* display = gdk_display_get_default();
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i)
    found.push_back(read_monitor(gdk_display_get_monitor(display, i)));
  return found;
}

}  // namespace

monitor_info describe_monitor(GdkMonitor* monitor) {
  return physical_monitor(read_monitor(monitor));
}

std::vector<monitor_info> app::available_monitors() {
  return run_on_main_and_wait([] {
    std::vector<monitor_info> found;
    for (const auto& reading : read_monitors()) found.push_back(physical_monitor(reading));
    return found;
  });
}

std::optional<monitor_info> app::primary_monitor() {
  return run_on_main_and_wait([]() -> std::optional<monitor_info> {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
    if (!monitor) return std::nullopt;
    return describe_monitor(monitor);
  });
}

std::optional<monitor_info> app::monitor_from_point(int x, int y) {
  for (const auto& monitor : available_monitors()) {
    if (x >= monitor.position.x && y >= monitor.position.y && x < monitor.position.x + monitor.size.width &&
        y < monitor.position.y + monitor.size.height)
      return monitor;
  }
  return std::nullopt;
}

std::optional<physical_position> app::cursor_position() {
  return run_on_main_and_wait([]() -> std::optional<physical_position> {
    GdkDisplay* display = gdk_display_get_default();
    GdkSeat* seat = gdk_display_get_default_seat(display);
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer) return std::nullopt;
    int x = 0, y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    return physical_pointer(read_monitors(), x, y);
  });
}

void app::emit_to(std::string_view label, std::string_view event, const nlohmann::json& payload) {
  run_on_main([this, label = std::string(label), event = std::string(event), payload] {
    for (const auto& target : windows()) {
      if (target->label() == label) deliver_event(*target, event, payload);
    }
  });
}

void app::emit_all(std::string_view event, const nlohmann::json& payload) {
  run_on_main([this, event = std::string(event), payload] {
    for (const auto& target : windows()) deliver_event(*target, event, payload);
  });
}

void app::add_menu_handler(menu_handler handler) {
  m_self->parts.menu_handlers.push_back(std::move(handler));
}

void app::deliver_menu_event(const std::string& id) {
  // A handler may add another one; iterate over a copy.
  const auto handlers = m_self->parts.menu_handlers;
  for (const auto& handler : handlers) handler(*this, id);
}

void app::register_plugin_command(std::string key, plugin_command command) {
  m_self->plugin_commands[std::move(key)] = std::move(command);
}

void app::handle_invoke(invoke_call call) {
  const std::string& command = call.request.command;
  constexpr std::string_view plugin_prefix = "plugin:";
  if (command.starts_with(plugin_prefix)) {
    const auto& allow = m_self->config.allow_plugin_command;
    const access_request asked{command, call.request.window_label, call.request.webview_label,
                               call.request.origin};
    if (!allow || !allow(asked)) return call.responder.reject(not_allowed_text(command));
    auto body = m_self->plugin_commands.find(command.substr(plugin_prefix.size()));
    if (body == m_self->plugin_commands.end()) {
      return call.responder.reject("Command " + command + " is not available here");
    }
    return body->second(*this, call);
  }
  // The program's own commands serve only the app's own pages: a page from
  // anywhere else that ended up in a window must not reach the host.
  if (origin_of(call.request.origin) != app_origin) return call.responder.reject(not_allowed_text(command));
  for (const auto& handler : m_self->parts.invoke_handlers) {
    if (handler(*this, call)) return;
  }
  call.responder.reject(not_found_text(command));
}

void app::at_exit(std::function<void()> task) {
  run_on_main([this, task = std::move(task)]() mutable { m_self->exit_tasks.push_back(std::move(task)); });
}

void app::exit(int status) {
  m_self->exit_status = status;
  m_self->exiting = true;
  run_on_main([this] { g_main_loop_quit(m_self->loop.get()); });
}

// ---- window registry ----------------------------------------------------------------

void app::impl::deliver_window_event(window& target, const window_event& event) {
  for (const auto& handler : parts.window_handlers) handler(*self, target, event);
}

void app::impl::forget_window(const window* target) {
  std::lock_guard lock(windows_mutex);
  std::erase_if(windows, [target](const auto& candidate) { return candidate.get() == target; });
}

}  // namespace korvel::platform
