#include "platform/png_image.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstring>

namespace korvel::platform {

result<rgba_image> decode_png(std::span<const std::uint8_t> png) {
  g_autoptr(GError) error = nullptr;
  g_autoptr(GdkPixbufLoader) loader = gdk_pixbuf_loader_new_with_type("png", &error);
  if (!loader || !gdk_pixbuf_loader_write(loader, png.data(), png.size(), &error) ||
      !gdk_pixbuf_loader_close(loader, &error))
    return fail(error ? error->message : "unreadable image");
  GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
  if (!pixbuf) return fail("no image in the data");
  g_autoptr(GdkPixbuf) rgba = gdk_pixbuf_get_has_alpha(pixbuf) ? GDK_PIXBUF(g_object_ref(pixbuf))
                                                               : gdk_pixbuf_add_alpha(pixbuf, FALSE, 0, 0, 0);
  rgba_image image;
  image.width = gdk_pixbuf_get_width(rgba);
  image.height = gdk_pixbuf_get_height(rgba);
  const int stride = gdk_pixbuf_get_rowstride(rgba);
  const guint8* pixels = gdk_pixbuf_read_pixels(rgba);
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  for (int row = 0; row < image.height; ++row) {
    std::memcpy(image.pixels.data() + static_cast<std::size_t>(row) * image.width * 4,
                pixels + static_cast<std::size_t>(row) * stride, static_cast<std::size_t>(image.width) * 4);
  }
  return image;
}

}  // namespace korvel::platform
