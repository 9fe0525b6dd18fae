// The tray icon through the application-indicator library, loaded with dlopen so
// that the program starts (without a tray) on a desktop that lacks it. Only the
// few functions used here are looked up; their C signatures are declared below.

#include "platform/tray.hpp"

#include <dlfcn.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace korvel::platform {
namespace {

constexpr const char* indicator_library = "libayatana-appindicator3.so.1";
constexpr int category_application_status = 0;
constexpr int status_active = 1;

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

// Test builds may name another library, to run as on a desktop without it.
const char* indicator_library_name() {
#ifdef KORVEL_TEST_BUILD
  if (const char* name = std::getenv("KORVEL_TEST_TRAY_LIBRARY"); name && *name) return name;
#endif
  return indicator_library;
}

// The library's functions, or null when it is not installed. Loaded once and kept
// for the life of the process.
const indicator_api* load_indicator_api() {
  static const indicator_api* loaded = []() -> const indicator_api* {
    void* library = dlopen(indicator_library_name(), RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    static indicator_api api;
    if (!look_up(library, "app_indicator_new", api.create) ||
        !look_up(library, "app_indicator_set_status", api.set_status) ||
        !look_up(library, "app_indicator_set_menu", api.set_menu) ||
        !look_up(library, "app_indicator_set_icon_theme_path", api.set_icon_theme_path) ||
        !look_up(library, "app_indicator_set_title", api.set_title)) {
      return nullptr;
    }
    return &api;
  }();
  return loaded;
}

// The indicator names its image by file; the image is written as <folder>/<id>.png
// in a folder of this process under the user's runtime folder.
result<std::filesystem::path> write_icon_file(const std::string& id, const rgba_image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    return fail("the tray icon image is empty or damaged");
  }
  std::error_code failure;
  const auto folder =
      std::filesystem::path(g_get_user_runtime_dir()) / ("korvel-tray-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder, failure);
  if (failure) return fail("could not create the tray icon folder: " + failure.message());
  g_autoptr(GdkPixbuf) pixbuf =
      gdk_pixbuf_new_from_data(image.pixels.data(), GDK_COLORSPACE_RGB, TRUE, 8, image.width, image.height,
                               image.width * 4, nullptr, nullptr);
  const auto file = folder / (id + ".png");
  g_autoptr(GError) error = nullptr;
  if (!gdk_pixbuf_save(pixbuf, file.c_str(), "png", &error, nullptr)) {
    return fail(std::string("could not write the tray icon: ") + error->message);
  }
  return folder;
}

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
  GObject* indicator = nullptr;
  std::function<void(const std::string&)> on_click;

  ~native() {
    if (indicator) g_object_unref(indicator);
  }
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
  m_native->api->set_menu(m_native->indicator, GTK_MENU(menu));
  return {};
}

result<std::unique_ptr<tray_icon>> create_tray_icon(const std::string& id, const rgba_image& image,
                                                    std::function<void(const std::string&)> on_click) {
  const indicator_api* api = load_indicator_api();
  if (!api) {
    std::fprintf(stderr, "no tray: the application-indicator library (%s) is not installed\n",
                 indicator_library_name());
    return std::unique_ptr<tray_icon>();
  }
  auto folder = write_icon_file(id, image);
  if (!folder) return fail(folder.error_text());

  auto handle = std::make_unique<tray_icon::native>();
  handle->api = api;
  handle->on_click = std::move(on_click);
  handle->indicator = api->create(id.c_str(), id.c_str(), category_application_status);
  if (!handle->indicator) return fail("the tray refused the icon");
  api->set_icon_theme_path(handle->indicator, folder.value().c_str());
  api->set_title(handle->indicator, g_get_application_name());
  api->set_status(handle->indicator, status_active);
  return std::make_unique<tray_icon>(std::move(handle));
}

}  // namespace korvel::platform
