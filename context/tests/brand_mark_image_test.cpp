/*
 * Draws brand marks, samples their pixels and compares the colours, then checks the PNG encoder by
 * decoding its output again. A test looks a variant up by key and draws it at a size and an
 * optional inset. Sample points are given in the mark's 100 x 100 design box, so they don't depend
 * on the pixel size. The decoder here uses zlib only for checksums and inflating, and undoes the
 * row filters itself.
 */
#include "korvel/context/brand_mark_image.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>

namespace korvel::context {
namespace {

// Pixels lie row by row, four bytes each, and fractions are cut off. In a 32-pixel-wide image (31,
// 31) gives (31 * 32 + 31) * 4 = 4092, the last pixel of 4096 bytes. There is no range check, so
// the point must lie inside the image.
rgba pixel(const rgba_image& image, double x, double y) {
  const std::size_t i = (static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x)) * 4;
  return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], image.pixels[i + 3]};
}

// Pixel of the point (x, y) of the mark's 100 x 100 design box.
rgba at_design(const rgba_image& image, double x, double y, int inset = 0) {
  // The inset is taken off both sides. With width 512 and inset 32 the scale is 448 / 100 = 4.48,
  // so design x = 8 lands at 32 + 35.84, in column 67.
  const double scale = (image.width - 2.0 * inset) / 100.0;
  return pixel(image, inset + x * scale, inset + y * scale);
}

void expect_near(rgba actual, rgba expected, int tolerance, const std::string& what) {
  EXPECT_LE(std::abs(actual.r - expected.r), tolerance) << what;
  EXPECT_LE(std::abs(actual.g - expected.g), tolerance) << what;
  EXPECT_LE(std::abs(actual.b - expected.b), tolerance) << what;
  EXPECT_LE(std::abs(actual.a - expected.a), tolerance) << what;
}

TEST(BrandMarks, KeysAndFallback) {
  std::vector<std::string_view> keys;
  for (const brand_mark_variant& v : brand_mark_variants()) keys.push_back(v.key);
  // The comparison covers order as well as content, so reordering the variants fails here too.
  EXPECT_EQ(keys, (std::vector<std::string_view>{
                      "ink", "sage", "paper", "crimson", "indigo", "split-crimson-indigo",
                      "split-indigo-sage", "split-sage-amber", "split-amber-paper", "split-ink-crimson"}));
  EXPECT_EQ(resolve_brand_mark("crimson").key, "crimson");
  EXPECT_EQ(resolve_brand_mark("Ink").key, "ink");
  // An unknown key yields the ink mark instead of an error.
  EXPECT_EQ(resolve_brand_mark("a-later-mark").key, "ink");
}

TEST(DefaultWindowIcon, IsTheInkMarkAt32Pixels) {
  const rgba_image& icon = default_window_icon();
  // These stop the test on a wrong size, because the samples below index the buffer unchecked.
  ASSERT_EQ(icon.width, 32);
  ASSERT_EQ(icon.height, 32);
  ASSERT_EQ(icon.pixels.size(), 4096u);
  const rgba ground{0x1A, 0x1A, 0x1A, 255}, paper{0xEE, 0xE8, 0xCE, 255}, amber{0xD6, 0xA2, 0x51, 255};
  // Rounded corners leave the background transparent.
  EXPECT_EQ(pixel(icon, 0, 0).a, 0);
  EXPECT_EQ(pixel(icon, 31, 31).a, 0);
  expect_near(at_design(icon, 6, 50), ground, 2, "tile left of the disc");
  expect_near(at_design(icon, 50, 95), ground, 2, "tile below the disc");
  expect_near(at_design(icon, 75, 50), paper, 12, "disc right of the letter");
  // At 32 pixels one pixel spans 3.125 design units, so small features can blend with their
  // surroundings; hence 40 here against 2 on the flat tile.
  expect_near(at_design(icon, 50, 66.5), amber, 40, "notch");
  expect_near(at_design(icon, 43, 45), ground, 40, "the letter's stem");
  // Drawn the same every time.
  EXPECT_EQ(draw_brand_mark(resolve_brand_mark("ink"), 32).pixels, icon.pixels);
}

TEST(BrandMarkImages, PlainAndSplitMarksAsApplicationIcons) {
  const int size = 512, inset = 32;
  const rgba_image crimson = draw_brand_mark(resolve_brand_mark("crimson"), size, inset);
  EXPECT_EQ(pixel(crimson, 10, 256).a, 0);  // the inset stays transparent
  expect_near(at_design(crimson, 8, 50, inset), {0x92, 0x34, 0x30, 255}, 1, "crimson tile");
  expect_near(at_design(crimson, 75, 50, inset), {0xEE, 0xE8, 0xCE, 255}, 2, "disc");
  // The disc's lip shows below the disc, a light rim on the tile.
  const rgba lip = at_design(crimson, 50, 86.3, inset);
  EXPECT_GT(lip.r, 0x92);

  const brand_mark_variant& split = resolve_brand_mark("split-crimson-indigo");
  const rgba_image image = draw_brand_mark(split, size, inset);
  // No disc: the tile shows where the plain marks have their disc.
  expect_near(at_design(image, 80, 50, inset), split.ground, 1, "split tile");
  // The stem of the grown letter is left of the centre line, the arm's serif right of it.
  const double grow = 1.3, shift = -15;
  // Repeats the split letter's enlargement, which keeps the centre fixed: 50 * 1.3 - 15 = 50. The
  // stem's x = 43 moves to 40.9 and the serif's 58 to 60.4, on either side of the centre line.
  auto grown = [&](double x, double y) {
    return at_design(image, x * grow + shift, y * grow + shift, inset);
  };
  expect_near(grown(43, 45), split.die, 8, "left half in die");
  expect_near(grown(58, 32), *split.die_right, 8, "right half in dieRight");
}

// Handles just what the checks below demand: 8-bit RGBA, not interlaced. Width and height are set
// from IHDR and stay as passed in if that chunk is absent.
std::vector<std::uint8_t> decode_png(const std::vector<std::uint8_t>& png, int& width, int& height) {
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]);
  };
  std::vector<std::uint8_t> deflated;
  // Starts after the 8-byte signature. Each chunk adds 12 bytes to its data: length, type and
  // checksum, four each.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    std::uint32_t length = u32(at);
    std::string type(png.begin() + at + 4, png.begin() + at + 8);
    // The checksum covers the type and the data but not the length field, hence length + 4 bytes
    // from the type on.
    uLong crc = crc32(0, png.data() + at + 4, length + 4);
    EXPECT_EQ(crc, u32(at + 8 + length)) << type;
    if (type == "IHDR") {
      width = static_cast<int>(u32(at + 8));
      height = static_cast<int>(u32(at + 12));
      EXPECT_EQ(png[at + 16], 8);  // bits
      EXPECT_EQ(png[at + 17], 6);  // RGBA
      EXPECT_EQ(png[at + 20], 0);  // not interlaced
    }
    // The image data may be spread over several IDAT chunks that form one zlib stream, so they are
    // joined before inflating.
    if (type == "IDAT") deflated.insert(deflated.end(), png.begin() + at + 8, png.begin() + at + 8 + length);
    at += 12 + length;
  }
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  // Each row is preceded by one byte naming its filter.
  std::vector<std::uint8_t> raw((stride + 1) * height);
  uLongf raw_size = raw.size();
  EXPECT_EQ(uncompress(raw.data(), &raw_size, deflated.data(), deflated.size()), Z_OK);
  std::vector<std::uint8_t> pixels(stride * height);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t filter = raw[y * (stride + 1)];
    for (std::size_t i = 0; i < stride; ++i) {
      // a is the same channel of the pixel to the left, b the one above, c the one above left;
      // outside the image they count as 0.
      int a = i >= 4 ? pixels[y * stride + i - 4] : 0, b = y > 0 ? pixels[(y - 1) * stride + i] : 0,
          c = i >= 4 && y > 0 ? pixels[(y - 1) * stride + i - 4] : 0;
      int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
      // The last case picks the neighbour closest to a + b - c, with ties going to a, then b. For
      // a = 10, b = 20, c = 10 the estimate is 20, so b is taken.
      int predicted = filter == 0   ? 0
                      : filter == 1 ? a
                      : filter == 2 ? b
                      : filter == 3 ? (a + b) / 2
                                    : (pa <= pb && pa <= pc ? a
                                       : pb <= pc           ? b
                                                            : c);
      // The sum wraps modulo 256, as the filters require: 250 + 10 is stored as 4.
      pixels[y * stride + i] = static_cast<std::uint8_t>(raw[y * (stride + 1) + 1 + i] + predicted);
    }
  }
  return pixels;
}

TEST(EncodePng, DecodesToTheSamePixels) {
  for (std::string_view key : {"ink", "split-sage-amber"}) {
    const rgba_image image = draw_brand_mark(resolve_brand_mark(key), 96, 6);
    const std::vector<std::uint8_t> png = encode_png(image);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::string(png.begin(), png.begin() + 8), "\x89PNG\r\n\x1A\n");
    int width = 0, height = 0;
    EXPECT_EQ(decode_png(png, width, height), image.pixels) << key;
    EXPECT_EQ(width, 96);
    EXPECT_EQ(height, 96);
  }
}

}  // namespace
}  // namespace korvel::context
