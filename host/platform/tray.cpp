// The tray icon through the application-indicator library, loaded with dlopen so
// that the program starts (without a tray) on a desktop that lacks it. Only the
// few functions used here are looked up; their C signatures are declared below.

#include "platform/tray.hpp"

#include <dlfcn.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/glib_ref.hpp"

namespace korvel::platform {
namespace {

// The indicator libraries, in the order they are tried: the maintained one
// first, then the one it was forked from, which some desktops still ship.
constexpr const char* indicator_libraries[] = {"libayatana-appindicator3.so.1", "libappindicator3.so.1"};
constexpr int category_application_status = 0;
constexpr int status_active = 1;
constexpr std::string_view icon_folder_prefix = "korvel-tray-";

struct indicator_api {
  GObject* (*create)(const gchar* id, const gchar* icon_name, int category) = nullptr;
  void (*set_status)(GObject* self, int status) = nullptr;
  void (*set_menu)(GObject* self, GtkMenu* menu) = nullptr;
  void (*set_icon_theme_path)(GObject* self, const gchar* path) = nullptr;
  void (*set_title)(GObject* self, const gchar* title) = nullptr;
};

template <typename F>
bool look_up(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(library, name));
  return function != nullptr;
}

// Test builds may name other libraries (separated by ":"), to run as on a
// desktop without one or with only the second.
std::vector<std::string> indicator_library_names() {
#ifdef KORVEL_TEST_BUILD
  if (const char* names = std::getenv("KORVEL_TEST_TRAY_LIBRARY"); names && *names) {
    std::vector<std::string> listed;
    std::string_view rest = names;
    for (auto colon = rest.find(':'); !rest.empty(); colon = rest.find(':')) {
      listed.emplace_back(rest.substr(0, colon));
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return listed;
  }
#endif
  return {std::begin(indicator_libraries), std::end(indicator_libraries)};
}

std::string joined_with_or(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& name : names) text += (text.empty() ? "" : " or ") + name;
  return text;
}

// The functions of the first library that loads and has them all, or null
// when none does. Loaded once and kept for the life of the process.
const indicator_api* load_indicator_api() {
  static const indicator_api* loaded = []() -> const indicator_api* {
    static indicator_api api;
    for (const auto& name : indicator_library_names()) {
      void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (!library) continue;
      if (look_up(library, "app_indicator_new", api.create) &&
          look_up(library, "app_indicator_set_status", api.set_status) &&
          look_up(library, "app_indicator_set_menu", api.set_menu) &&
          look_up(library, "app_indicator_set_icon_theme_path", api.set_icon_theme_path) &&
          look_up(library, "app_indicator_set_title", api.set_title)) {
        return &api;
      }
      dlclose(library);
    }
    return nullptr;
  }();
  return loaded;
}

// Icon folders left by runs that ended without removing theirs (a crash, a
// kill): korvel-tray-<pid> of a process that no longer exists. A folder of a
// running process, even one that only reuses the number, is left alone.
void remove_stale_icon_folders(const std::filesystem::path& runtime) {
  std::error_code failure;
  for (const auto& entry : std::filesystem::directory_iterator(runtime, failure)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(icon_folder_prefix)) continue;
    const std::string digits = name.substr(icon_folder_prefix.size());
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
      continue;
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    if (pid == getpid() || pid <= 0) continue;
    if (kill(pid, 0) == 0 || errno != ESRCH) continue;
    std::error_code ignored;
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

// The indicator names its image by file; the image is written as <folder>/<id>.png
// in a folder of this process under the user's runtime folder.
result<std::filesystem::path> write_icon_file(const std::string& id, const rgba_image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    return fail("the tray icon image is empty or damaged");
  }
  const std::filesystem::path runtime = g_get_user_runtime_dir();
  remove_stale_icon_folders(runtime);
  std::error_code failure;
  const auto folder = runtime / (std::string(icon_folder_prefix) + std::to_string(getpid()));
  std::filesystem::create_directories(folder, failure);
  if (failure) return fail("could not create the tray icon folder: " + failure.message());
  const auto pixbuf = glib_ref<GdkPixbuf>::take(
      gdk_pixbuf_new_from_data(image.pixels.data(), GDK_COLORSPACE_RGB, TRUE, 8, image.width, image.height,
                               image.width * 4, nullptr, nullptr));
  const auto file = folder / (id + ".png");
  glib_ref<GError> error;
  if (!gdk_pixbuf_save(pixbuf.get(), file.c_str(), "png", error.out(), nullptr)) {
    std::filesystem::remove_all(folder, failure);
    return fail(std::string("could not write the tray icon: ") + error->message);
  }
  return folder;
}

// The icon's folder, removed with the tray icon.
class icon_folder {
 public:
  explicit icon_folder(std::filesystem::path path) : m_path(std::move(path)) {}
  icon_folder(const icon_folder&) = delete;
  icon_folder& operator=(const icon_folder&) = delete;
  ~icon_folder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

struct click_target {
  std::string id;
  std::function<void(const std::string&)>* on_click;
};

void on_item_activate(GtkMenuItem*, click_target* target) noexcept {
  try {
    (*target->on_click)(target->id);
  } catch (...) {
    // Nothing may travel back into GTK.
  }
}

}  // namespace

struct tray_icon::native {
  const indicator_api* api = nullptr;
  std::unique_ptr<icon_folder> folder;
  // Declared after the folder, so it goes first: the indicator never outlives its image.
  glib_ref<GObject> indicator;
  std::function<void(const std::string&)> on_click;
};

tray_icon::tray_icon(std::unique_ptr<native> handle) : m_native(std::move(handle)) {}
tray_icon::~tray_icon() = default;

result<void> tray_icon::set_menu(const std::vector<tray_menu_item>& items) {
  GtkWidget* menu = gtk_menu_new();
  for (const auto& item : items) {
    GtkWidget* widget = nullptr;
    if (item.separator) {
      widget = gtk_separator_menu_item_new();
    } else {
      widget = gtk_menu_item_new_with_label(item.text.c_str());
      gtk_widget_set_sensitive(widget, item.enabled);
      auto* target = new click_target{item.id, &m_native->on_click};
      g_signal_connect_data(
          widget, "activate", G_CALLBACK(on_item_activate), target,
          [](gpointer data, GClosure*) { delete static_cast<click_target*>(data); }, GConnectFlags{});
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), widget);
  }
  gtk_widget_show_all(menu);
  // The indicator takes the floating reference and drops the previous menu.
  m_native->api->set_menu(m_native->indicator.get(), GTK_MENU(menu));
  return {};
}

result<std::unique_ptr<tray_icon>> create_tray_icon(const std::string& id, const rgba_image& image,
                                                    std::function<void(const std::string&)> on_click) {
  const indicator_api* api = load_indicator_api();
  if (!api) {
    std::fprintf(stderr, "no tray: the application-indicator library (%s) is not installed\n",
                 joined_with_or(indicator_library_names()).c_str());
    return std::unique_ptr<tray_icon>();
  }
  auto written = write_icon_file(id, image);
  if (!written) return fail(written.error_text());

  auto handle = std::make_unique<tray_icon::native>();
  handle->folder = std::make_unique<icon_folder>(written.value());
  handle->api = api;
  handle->on_click = std::move(on_click);
  handle->indicator =
      glib_ref<GObject>::take(api->create(id.c_str(), id.c_str(), category_application_status));
  if (!handle->indicator) return fail("the tray refused the icon");
  GObject* indicator = handle->indicator.get();
  api->set_icon_theme_path(indicator, handle->folder->path().c_str());
  api->set_title(indicator, g_get_application_name());
  api->set_status(indicator, status_active);
  return std::make_unique<tray_icon>(std::move(handle));
}

}  // namespace korvel::platform
