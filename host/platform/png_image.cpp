/*
 * Feeds the whole buffer to a PNG-only GdkPixbuf loader, brings the picture to four channels and
 * copies it into a tightly packed buffer.
 */
#include "platform/png_image.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstring>

#include "platform/glib_ref.hpp"

namespace korvel::platform {

result<rgba_image> decode_png(std::span<const std::uint8_t> png) {
  glib_ref<GError> error;
  const auto loader = glib_ref<GdkPixbufLoader>::take(gdk_pixbuf_loader_new_with_type("png", error.out()));
  if (!loader || !gdk_pixbuf_loader_write(loader.get(), png.data(), png.size(), error.out()) ||
      !gdk_pixbuf_loader_close(loader.get(), error.out()))
    return fail(error ? error->message : "unreadable image");
  GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
  if (!pixbuf) return fail("no image in the data");
  // The loader owns the pixbuf it returns, so the alpha branch shares it, while
  // gdk_pixbuf_add_alpha returns a new one to take over.
  const auto rgba = gdk_pixbuf_get_has_alpha(pixbuf)
                        ? glib_ref<GdkPixbuf>::share(pixbuf)
                        : glib_ref<GdkPixbuf>::take(gdk_pixbuf_add_alpha(pixbuf, FALSE, 0, 0, 0));
  rgba_image image;
  image.width = gdk_pixbuf_get_width(rgba.get());
  image.height = gdk_pixbuf_get_height(rgba.get());
  const int stride = gdk_pixbuf_get_rowstride(rgba.get());
  const guint8* pixels = gdk_pixbuf_read_pixels(rgba.get());
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  // Source rows may be padded to the stride, so each is copied alone: at width 5, row 2 lands at
  // byte 40.
  for (int row = 0; row < image.height; ++row) {
    std::memcpy(image.pixels.data() + static_cast<std::size_t>(row) * image.width * 4,
                pixels + static_cast<std::size_t>(row) * stride, static_cast<std::size_t>(image.width) * 4);
  }
  return image;
}

}  // namespace korvel::platform
