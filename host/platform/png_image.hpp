// Decoding PNG bytes into an RGBA image (GdkPixbuf's loader).
#pragma once

#include <cstdint>
#include <span>

#include "platform/result.hpp"
#include "platform/window.hpp"

namespace korvel::platform {

// The image with 4 bytes (R, G, B, A) per pixel; the error text is the decoder's.
result<rgba_image> decode_png(std::span<const std::uint8_t> png);

}  // namespace korvel::platform
