/*
 * Draws the brand marks as RGBA pixels and packs images into PNG. A shape is a yes-or-no test of a
 * point in the 100 x 100 design box, so shapes are moved, scaled and clipped by wrapping one test
 * in another. The canvas samples a shape into a coverage mask and blends a colour through it, from
 * back to front, so the order of the fill calls decides what is seen. The encoder filters the
 * rows, deflates them and wraps the result in checksummed chunks.
 */
#include "korvel/context/brand_mark_image.hpp"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace korvel::context {
namespace {

constexpr rgba hex(std::uint32_t rgb, double alpha = 1.0) {
  return rgba{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
              static_cast<std::uint8_t>(rgb), static_cast<std::uint8_t>(alpha * 255 + 0.5)};
}

constexpr std::uint32_t ink = 0x1A1A1A, parchment = 0xEEE8CE, white = 0xFFFFFF, crimson = 0x923430,
                        indigo = 0x3C4360, sage = 0xA4B7B4, amber = 0xD6A251, slate = 0x58615F;

// The picker's order.
const std::array<brand_mark_variant, 10> variants = {{
    {"ink", hex(ink), hex(parchment), hex(ink), std::nullopt, hex(parchment, 0.15), hex(amber)},
    {"sage", hex(sage), hex(parchment), hex(ink), std::nullopt, hex(white, 0.55), hex(amber)},
    {"paper", hex(white), hex(ink), hex(white), std::nullopt, hex(white, 0.75), hex(amber)},
    {"crimson", hex(crimson), hex(parchment), hex(crimson), std::nullopt, hex(parchment, 0.22), hex(amber)},
    {"indigo", hex(indigo), hex(parchment), hex(indigo), std::nullopt, hex(parchment, 0.20), hex(amber)},
    {"split-crimson-indigo", hex(parchment), hex(ink), hex(crimson), hex(indigo), hex(ink, 0.18), hex(amber)},
    {"split-indigo-sage", hex(parchment), hex(ink), hex(indigo), hex(slate), hex(ink, 0.18), hex(crimson)},
    {"split-sage-amber", hex(ink), hex(parchment), hex(sage), hex(amber), hex(parchment, 0.15), hex(crimson)},
    {"split-amber-paper", hex(ink), hex(parchment), hex(amber), hex(parchment), hex(parchment, 0.15),
     hex(crimson)},
    {"split-ink-crimson", hex(parchment), hex(ink), hex(ink), hex(crimson), hex(ink, 0.18), hex(slate)},
}};

// The mark's geometry, in units of its 100 x 100 design box.
constexpr double glyph_font_size = 46;
constexpr double glyph_baseline = 43.5 + 0.57 * glyph_font_size / 2;  // 56.61
// The letter is 26.22 high (0.57 x 46), from 30.39 to 56.61, which puts its middle at 43.5.
constexpr double glyph_cap_top = glyph_baseline - 0.57 * glyph_font_size;
constexpr double disc_center = 50, disc_radius = 35, disc_lip_offset = 2.6;
constexpr double notch_x = 37, notch_y = 64, notch_width = 26, notch_height = 6, notch_radius = 3;
constexpr double lip_offset = 2.2, lip_opacity = 0.4;
constexpr double split_scale = 1.3;
constexpr double tile_radius_ratio = 0.224;
constexpr double mill_blur = 1.2, mill_offset = 0.6, mill_opacity = 0.65;

using shape = std::function<bool(double x, double y)>;

// The point is pulled to the nearest spot of the rectangle shrunk by r and must lie within r of
// it. In a 100-unit square with r 22.4, (1, 1) is pulled to (22.4, 22.4), about 30.3 away, so it
// is outside. r must not exceed half of either side, or std::clamp gets crossed limits.
shape rounded_rect(double x, double y, double w, double h, double r) {
  return [=](double px, double py) {
    if (px < x || px > x + w || py < y || py > y + h) return false;
    double cx = std::clamp(px, x + r, x + w - r), cy = std::clamp(py, y + r, y + h - r);
    return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
  };
}

shape circle(double cx, double cy, double r) {
  return [=](double px, double py) { return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r; };
}

struct point {
  double x, y;
};

bool inside_polygon(std::span<const point> polygon, double px, double py) {
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const point &a = polygon[i], &b = polygon[j];
    // An edge counts when its ends lie on different sides of the point's row and it crosses to the
    // right of the point; an odd count means inside. The first test also skips level edges, which
    // would divide by zero.
    if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// A straight stroke of the given width from `a` to `b`, with square ends.
std::array<point, 4> stroke(point a, point b, double width) {
  double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
  // (nx, ny) stands at right angles to the stroke, half its width long: from (0, 0) to (10, 0)
  // with width 4 it is (0, 2). The two ends must differ, because the length is a divisor.
  double nx = -dy / length * width / 2, ny = dx / length * width / 2;
  return {{{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}};
}

// The initial "K" of a bold slab-serif monospaced face, centred on x 50 with its
// baseline and cap height where the mark sets the letter.
shape letter_k() {
  const double top = glyph_cap_top, base = glyph_baseline, serif = 3.0;
  const auto arm = stroke({44.0, 47.0}, {60.0, 28.5}, 4.0);
  const auto leg = stroke({48.0, 40.5}, {61.5, 58.5}, 4.6);
  const std::array slabs = {
      rounded_rect(40.9, top, 4.3, base - top, 0),       // stem
      rounded_rect(37.0, top, 13.0, serif, 0),           // stem's top serif
      rounded_rect(37.0, base - serif, 13.5, serif, 0),  // stem's foot serif
      rounded_rect(52.8, top, 10.3, serif, 0),           // arm's serif
      rounded_rect(53.6, base - serif, 9.6, serif, 0),   // leg's serif
  };
  return [=](double x, double y) {
    // The arm reaches up to 28.5 and the leg down to 58.5, past the cap line and the baseline;
    // this cut trims their slanted ends flush.
    if (y < top || y > base) return false;
    if (inside_polygon(arm, x, y) || inside_polygon(leg, x, y)) return true;
    return std::any_of(slabs.begin(), slabs.end(), [&](const shape& s) { return s(x, y); });
  };
}

shape shifted_down(shape s, double dy) {
  // y grows downwards, so a shape moves down by being asked about a point higher up.
  return [s = std::move(s), dy](double x, double y) { return s(x, y - dy); };
}

// Premultiplied floating-point canvas; coverage masks are sampled on a grid of
// sub-pixels per pixel, in the design box's units.
class canvas {
 public:
  canvas(int size, int inset) : size_(size), pixels_(static_cast<std::size_t>(size) * size * 4, 0.0) {
    // Pixels per design unit: 32 pixels without an inset give 0.32. The inset on both sides must
    // leave some width, since coverage divides by the scale.
    scale_ = (size - 2.0 * inset) / 100.0;
    origin_ = inset;
    samples_ = size >= 128 ? 4 : 8;
  }

  double scale() const { return scale_; }

  // Share of each pixel covered by the shape, in [0, 1].
  std::vector<double> coverage(const shape& s) const {
    std::vector<double> mask(static_cast<std::size_t>(size_) * size_, 0.0);
    const double step = 1.0 / samples_;
    for (int py = 0; py < size_; ++py) {
      for (int px = 0; px < size_; ++px) {
        int hits = 0;
        for (int sy = 0; sy < samples_; ++sy) {
          for (int sx = 0; sx < samples_; ++sx) {
            double x = (px + (sx + 0.5) * step - origin_) / scale_;
            double y = (py + (sy + 0.5) * step - origin_) / scale_;
            if (s(x, y)) ++hits;
          }
        }
        mask[static_cast<std::size_t>(py) * size_ + px] = static_cast<double>(hits) / (samples_ * samples_);
      }
    }
    return mask;
  }

  void fill(const std::vector<double>& mask, rgba colour, double opacity = 1.0) {
    const double a = colour.a / 255.0 * opacity;
    const double r = colour.r / 255.0, g = colour.g / 255.0, b = colour.b / 255.0;
    for (std::size_t i = 0; i < mask.size(); ++i) {
      // Source-over blending on premultiplied values: the layer adds its share and the old pixel
      // keeps 1 - alpha of its own. Opaque white at half coverage on an empty pixel stores 0.5 in
      // all four channels.
      double alpha = a * mask[i];
      if (alpha <= 0) continue;
      double* p = &pixels_[i * 4];
      p[0] = r * alpha + p[0] * (1 - alpha);
      p[1] = g * alpha + p[1] * (1 - alpha);
      p[2] = b * alpha + p[2] * (1 - alpha);
      p[3] = alpha + p[3] * (1 - alpha);
    }
  }

  void fill(const shape& s, rgba colour, double opacity = 1.0) { fill(coverage(s), colour, opacity); }

  // The disc's milled edge: the shape's alpha, blurred and moved down and to the
  // right, cut out of the shape itself, gives a dark inner shadow along its upper left.
  std::vector<double> inner_shadow(const std::vector<double>& alpha) const {
    // Both lengths are in design units and need the scale to stay in proportion: at 32 pixels
    // sigma is 0.384 and the offset 0.192.
    const double sigma = mill_blur * scale_, offset = mill_offset * scale_;
    std::vector<double> blurred = gaussian_blur(alpha, sigma);
    std::vector<double> shadow(alpha.size(), 0.0);
    for (int y = 0; y < size_; ++y) {
      for (int x = 0; x < size_; ++x) {
        // Reading at x - offset, y - offset shifts the blurred copy right and down. Outside the
        // shape alpha is 0 and the difference is not positive, so the clamp keeps the shadow
        // inside.
        double moved = sample(blurred, x - offset, y - offset);
        std::size_t i = static_cast<std::size_t>(y) * size_ + x;
        shadow[i] = std::clamp(alpha[i] - moved, 0.0, 1.0);
      }
    }
    return shadow;
  }

  rgba_image image() const {
    rgba_image out{size_, size_, std::vector<std::uint8_t>(pixels_.size())};
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
      double a = pixels_[i + 3];
      for (int c = 0; c < 3; ++c) {
        // Division undoes the premultiplying; a pixel with zero alpha has no colour to recover and
        // becomes all zeros.
        double straight = a > 0 ? pixels_[i + c] / a : 0.0;
        out.pixels[i + c] = static_cast<std::uint8_t>(std::lround(std::clamp(straight, 0.0, 1.0) * 255));
      }
      out.pixels[i + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0, 1.0) * 255));
    }
    return out;
  }

 private:
  double sample(const std::vector<double>& mask, double x, double y) const {
    // floor rather than a plain cast, because coordinates can be negative: -0.192 must give -1
    // with a fraction of 0.808, where a cast would give 0.
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    double fx = x - x0, fy = y - y0;
    auto at = [&](int xi, int yi) {
      if (xi < 0 || yi < 0 || xi >= size_ || yi >= size_) return 0.0;
      return mask[static_cast<std::size_t>(yi) * size_ + xi];
    };
    return (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
           (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
  }

  std::vector<double> gaussian_blur(const std::vector<double>& mask, double sigma) const {
    // Three sigma hold nearly all of the curve's weight; a sigma of 0.384 gives a radius of 2, so
    // five weights.
    const int radius = std::max(1, static_cast<int>(std::ceil(sigma * 3)));
    std::vector<double> kernel(static_cast<std::size_t>(radius) * 2 + 1);
    double total = 0;
    for (int k = -radius; k <= radius; ++k)
      total += kernel[k + radius] = std::exp(-k * k / (2 * sigma * sigma));
    // The weights must add up to 1, or solid areas would not blur to 1 and inner_shadow would be
    // off across the whole disc.
    for (double& w : kernel) w /= total;
    auto pass = [&](const std::vector<double>& in, bool horizontal) {
      std::vector<double> out(in.size(), 0.0);
      for (int y = 0; y < size_; ++y) {
        for (int x = 0; x < size_; ++x) {
          double sum = 0;
          for (int k = -radius; k <= radius; ++k) {
            int xi = horizontal ? x + k : x, yi = horizontal ? y : y + k;
            if (xi < 0 || yi < 0 || xi >= size_ || yi >= size_) continue;
            sum += in[static_cast<std::size_t>(yi) * size_ + xi] * kernel[k + radius];
          }
          out[static_cast<std::size_t>(y) * size_ + x] = sum;
        }
      }
      return out;
    };
    return pass(pass(mask, true), false);
  }

  int size_;
  std::vector<double> pixels_;
  double scale_ = 1, origin_ = 0;
  int samples_ = 4;
};

void draw_plain(canvas& c, const brand_mark_variant& v) {
  const shape k = letter_k();
  const shape notch = rounded_rect(notch_x, notch_y, notch_width, notch_height, notch_radius);
  c.fill(circle(disc_center, disc_center + disc_lip_offset, disc_radius), v.disc_lip);
  // The mask is kept because both the disc and its shadow are made from it. The shadow goes on
  // before the letter and the notch, so it does not darken them.
  const std::vector<double> disc = c.coverage(circle(disc_center, disc_center, disc_radius));
  c.fill(disc, v.paper);
  c.fill(c.inner_shadow(disc), rgba{0, 0, 0, 255}, mill_opacity);
  c.fill(shifted_down(k, lip_offset), v.die, lip_opacity);
  c.fill(k, v.die);
  c.fill(shifted_down(notch, lip_offset), v.accent, lip_opacity);
  c.fill(notch, v.accent);
}

// Split marks have no disc; the letter grows by 1.3 about the tile's centre and its
// halves meet at the vertical centre line.
void draw_split(canvas& c, const brand_mark_variant& v) {
  auto grown = [](shape s) {
    // shift is -15, and (x + 15) / 1.3 maps 50 to 50, so the centre stays put. The mapping runs
    // backwards, from the grown mark to the original shape.
    const double shift = 50 * (1 - split_scale);
    return shape([s = std::move(s), shift](double x, double y) {
      return s((x - shift) / split_scale, (y - shift) / split_scale);
    });
  };
  auto clipped = [](shape s, bool left) {
    // A sample at x 50 belongs to the right half alone, so the halves leave no gap and do not
    // share a sample.
    return shape(
        [s = std::move(s), left](double x, double y) { return (left ? x < 50 : x >= 50) && s(x, y); });
  };
  const shape k = grown(letter_k());
  // The lip is shifted before it is grown, so its offset becomes 2.2 x 1.3 = 2.86 units.
  const shape k_lip = grown(shifted_down(letter_k(), lip_offset));
  const shape notch = grown(rounded_rect(notch_x, notch_y, notch_width, notch_height, notch_radius));
  const shape notch_lip = grown(
      shifted_down(rounded_rect(notch_x, notch_y, notch_width, notch_height, notch_radius), lip_offset));
  c.fill(clipped(k_lip, true), v.die, lip_opacity);
  c.fill(clipped(k, true), v.die);
  // die_right is read unchecked here and below: draw_brand_mark calls this function only when it
  // is set.
  c.fill(clipped(k_lip, false), *v.die_right, lip_opacity);
  c.fill(clipped(k, false), *v.die_right);
  c.fill(notch_lip, v.accent, lip_opacity);
  c.fill(notch, v.accent);
}

// Highest byte first, as PNG requires: 32 becomes 00 00 00 20 in hex.
void append_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void append_chunk(std::vector<std::uint8_t>& out, const char type[5], std::span<const std::uint8_t> data) {
  append_u32(out, static_cast<std::uint32_t>(data.size()));
  // The checksum covers type and data but not the length, so the start is taken after the length
  // is written.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
  append_u32(out, static_cast<std::uint32_t>(crc));
}

std::uint8_t paeth(int a, int b, int c) {
  // Picks the neighbour closest to a + b - c, ties going to a, then b. With 10, 20 and 12 the
  // estimate is 18 and b wins. PNG decoders repeat this choice, so the tie order must not change.
  int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Each row gets the filter whose output has the smallest sum of magnitudes.
std::vector<std::uint8_t> filtered_rows(const rgba_image& image) {
  const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
  std::vector<std::uint8_t> out;
  out.reserve((stride + 1) * image.height);
  std::vector<std::uint8_t> zero(stride, 0), candidate(stride);
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* row = image.pixels.data() + y * stride;
    const std::uint8_t* up = y > 0 ? row - stride : zero.data();
    std::vector<std::uint8_t> best;
    long best_cost = -1;
    for (std::uint8_t filter = 0; filter < 5; ++filter) {
      long cost = 0;
      for (std::size_t i = 0; i < stride; ++i) {
        int a = i >= 4 ? row[i - 4] : 0, b = up[i], c = i >= 4 ? up[i - 4] : 0;
        int predicted = filter == 0   ? 0
                        : filter == 1 ? a
                        : filter == 2 ? b
                        : filter == 3 ? (a + b) / 2
                                      : paeth(a, b, c);
        // The difference wraps modulo 256, which a decoder undoes by adding: 5 minus 10 is stored
        // as 251 and, read as signed, costs 5.
        candidate[i] = static_cast<std::uint8_t>(row[i] - predicted);
        cost += std::abs(static_cast<std::int8_t>(candidate[i]));
      }
      // -1 lets the first filter in, and the strict comparison keeps the lowest filter number on a
      // tie.
      if (best_cost < 0 || cost < best_cost) {
        best_cost = cost;
        best.assign(1, filter);
        best.insert(best.end(), candidate.begin(), candidate.end());
      }
    }
    out.insert(out.end(), best.begin(), best.end());
  }
  return out;
}

}  // namespace

std::span<const brand_mark_variant> brand_mark_variants() {
  return variants;
}

const brand_mark_variant& resolve_brand_mark(std::string_view key) {
  for (const brand_mark_variant& v : variants) {
    if (v.key == key) return v;
  }
  return variants.front();
}

rgba_image draw_brand_mark(const brand_mark_variant& variant, int image_size, int inset) {
  canvas c(image_size, inset);
  c.fill(rounded_rect(0, 0, 100, 100, 100 * tile_radius_ratio), variant.ground);
  if (variant.die_right) {
    draw_split(c, variant);
  } else {
    draw_plain(c, variant);
  }
  return c.image();
}

const rgba_image& default_window_icon() {
  // Drawn on the first call and kept; C++ runs this initialisation once even when several threads
  // arrive together.
  static const rgba_image icon = draw_brand_mark(resolve_brand_mark("ink"), 32);
  return icon;
}

std::vector<std::uint8_t> encode_png(const rgba_image& image) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  append_u32(header, static_cast<std::uint32_t>(image.width));
  append_u32(header, static_cast<std::uint32_t>(image.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
  append_chunk(out, "IHDR", header);

  std::vector<std::uint8_t> raw = filtered_rows(image);
  // compressBound gives room for the worst case; compress2 then sets size to the bytes written,
  // and the resize drops the rest.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> deflated(size);
  compress2(deflated.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION);
  deflated.resize(size);
  append_chunk(out, "IDAT", deflated);
  append_chunk(out, "IEND", {});
  return out;
}

}  // namespace korvel::context
