#pragma once
// Raster images of the brand marks: the ten colour variants drawn from the mark's
// geometry (tile, milled disc, the initial "K", the notch and their lips), used for
// the default window icon and the application icons.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace korvel::context {

struct rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct brand_mark_variant {
  std::string_view key;
  rgba ground;                    // tile
  rgba paper;                     // disc
  rgba die;                       // letter (its left half on split marks)
  std::optional<rgba> die_right;  // right half of the letter; present only on split marks
  rgba disc_lip;                  // lower lip of the disc
  rgba accent;                    // notch
};

// The ten variants, in the picker's order (ink first).
std::span<const brand_mark_variant> brand_mark_variants();
// The variant of this key, or the ink variant for an unknown key.
const brand_mark_variant& resolve_brand_mark(std::string_view key);

// Straight (not premultiplied) RGBA, 4 bytes per pixel, rows from the top.
struct rgba_image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// The mark as an application icon: a square image of `image_size` pixels with the
// mark's rounded tile inset by `inset` pixels on each side, on a transparent background.
rgba_image draw_brand_mark(const brand_mark_variant& variant, int image_size, int inset = 0);

// The configuration's default window icon: the ink mark at 32 x 32 (4,096 bytes).
const rgba_image& default_window_icon();

// The image as a PNG file (8-bit RGBA, colour type 6, not interlaced).
std::vector<std::uint8_t> encode_png(const rgba_image& image);

}  // namespace korvel::context
