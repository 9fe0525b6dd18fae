// The program's own asset table: every file of the built front end comes back byte for byte and is
// served with the type the web view needs, and nothing else is in it but, in a test build, the
// desktop tests' pages under /__test__/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "korvel/context/asset_store.hpp"

namespace korvel::context {
namespace {

namespace fs = std::filesystem;

TEST(FrontendAssets, EveryFileDecompressesByteForByte) {
  const fs::path dist = KORVEL_FRONTEND_DIST;
  std::size_t files = 0;
  for (const auto& item : fs::recursive_directory_iterator(dist)) {
    if (!item.is_regular_file()) continue;
    ++files;
    const std::string key = "/" + item.path().lexically_relative(dist).generic_string();
    std::ifstream in(item.path(), std::ios::binary);
    std::vector<std::uint8_t> expected((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
    auto bytes = get(embedded_assets(), key);
    ASSERT_TRUE(bytes.has_value()) << key;
    EXPECT_EQ(*bytes, expected) << key;
  }
  std::size_t test_pages = 0;
  for (const asset_entry& entry : embedded_assets().entries())
    if (entry.key.starts_with("/__test__/")) ++test_pages;
  EXPECT_EQ(test_pages > 0, static_cast<bool>(KORVEL_TEST_FIXTURES_EMBEDDED));
  EXPECT_EQ(embedded_assets().entries().size(), files + test_pages);
}

TEST(FrontendAssets, EachKindOfFileGetsItsType) {
  const std::pair<std::string_view, std::string_view> by_extension[] = {
      {".html", "text/html"},     {".css", "text/css"},
      {".js", "text/javascript"}, {".ttf", "application/font-sfnt"},
      {".woff2", "font/woff2"},   {".json", "application/json"},
      {".png", "image/png"},      {".svg", "image/svg+xml"},
  };
  for (const asset_entry& entry : embedded_assets().entries()) {
    for (const auto& [extension, type] : by_extension) {
      if (!entry.key.ends_with(extension)) continue;
      asset_response answer =
          answer_asset_request(embedded_assets(), "korvel-app://localhost" + std::string(entry.key));
      EXPECT_EQ(answer.status, 200) << entry.key;
      EXPECT_EQ(answer.content_type, type) << entry.key;
    }
  }
  asset_response page = answer_asset_request(embedded_assets(), "korvel-app://localhost/vocabulary/42");
  EXPECT_EQ(page.content_type, "text/html");
  EXPECT_EQ(page.body, *get(embedded_assets(), "/index.html"));
}

}  // namespace
}  // namespace korvel::context
