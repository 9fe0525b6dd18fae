// The application icons built into the program: one PNG per brand mark.
#include <gtest/gtest.h>

#include "korvel/context/brand_icons.hpp"
#include "korvel/context/brand_mark_image.hpp"

namespace korvel::context {
namespace {

std::uint32_t big_endian(std::span<const std::uint8_t> bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
         (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

TEST(BrandIcons, OneRgbaPngOf512PixelsPerMarkInPickerOrder) {
  const auto icons = brand_icons();
  const auto variants = brand_mark_variants();
  ASSERT_EQ(icons.size(), variants.size());
  for (std::size_t i = 0; i < icons.size(); ++i) {
    const auto png = icons[i].png;
    EXPECT_EQ(icons[i].key, variants[i].key);
    ASSERT_GT(png.size(), 33u) << icons[i].key;
    const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), png.begin())) << icons[i].key;
    // IHDR: width, height, bit depth 8, colour type 6 (RGBA), interlace 0.
    EXPECT_EQ(big_endian(png, 16), 512u) << icons[i].key;
    EXPECT_EQ(big_endian(png, 20), 512u) << icons[i].key;
    EXPECT_EQ(png[24], 8) << icons[i].key;
    EXPECT_EQ(png[25], 6) << icons[i].key;
    EXPECT_EQ(png[28], 0) << icons[i].key;
    // The image ends exactly at its IEND chunk: nothing of the embedding follows it.
    const std::uint8_t end[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
    EXPECT_TRUE(std::equal(std::begin(end), std::end(end), png.end() - std::size(end))) << icons[i].key;
  }
}

TEST(BrandIcons, KeysMatchExactly) {
  ASSERT_NE(find_brand_icon("split-sage-amber"), nullptr);
  EXPECT_EQ(find_brand_icon("split-sage-amber")->key, "split-sage-amber");
  for (const char* unknown : {"Ink", "INK", "", "ink ", "teal"})
    EXPECT_EQ(find_brand_icon(unknown), nullptr) << unknown;
}

}  // namespace
}  // namespace korvel::context
