// The table that korvel_add_asset_table packed from the fixture folders, checked
// against the files themselves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "korvel/context/asset_store.hpp"

namespace korvel::context {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened reads as empty, so it shows up as a content mismatch.
std::vector<std::uint8_t> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Builds keys the way the packing tool does: prefix, slash, relative path with forward slashes. An
// empty prefix gives "/index.html", and "/__test__" gives "/__test__/page.html".
std::map<std::string, fs::path> files_under(const fs::path& dir, const std::string& prefix) {
  std::map<std::string, fs::path> files;
  for (const auto& item : fs::recursive_directory_iterator(dir)) {
    if (item.is_regular_file())
      files[prefix + "/" + item.path().lexically_relative(dir).generic_string()] = item.path();
  }
  return files;
}

TEST(GeneratedTable, EveryFileDecompressesByteForByte) {
  auto files = files_under(KORVEL_FIXTURE_SITE, "");
  // merge would leave a key that is already present behind in the temporary map; the prefix keeps
  // the two folders' keys apart.
  files.merge(files_under(KORVEL_FIXTURE_EXTRA, "/__test__"));
  const asset_table& table = embedded_assets();

  std::vector<std::string> keys;
  for (const auto& [key, compressed] : iter(table)) keys.emplace_back(key);
  std::vector<std::string> expected_keys;
  for (const auto& [key, path] : files) expected_keys.push_back(key);
  // The map iterates in byte order of its keys, so equality also proves that the table is sorted.
  EXPECT_EQ(keys, expected_keys);  // one entry per file, sorted, nothing else

  for (const auto& [key, path] : files) {
    auto bytes = get(table, key);
    // Ends the test before the empty result is dereferenced.
    ASSERT_TRUE(bytes.has_value()) << key;
    EXPECT_EQ(*bytes, read_file(path)) << key;
  }
}

TEST(GeneratedTable, ServesFixturePagesUnderTheirPrefix) {
  const asset_table& table = embedded_assets();
  asset_response extra = answer_asset_request(table, "korvel-app://localhost/__test__/page.html");
  EXPECT_EQ(extra.status, 200);
  EXPECT_EQ(extra.content_type, "text/html");
  EXPECT_EQ(std::string(extra.body.begin(), extra.body.end()), "<!doctype html><title>extra</title>\n");

  // The stored key holds a real blank, so the address must be percent-decoded before the lookup.
  asset_response blank = answer_asset_request(table, "korvel-app://localhost/with%20space.txt");
  EXPECT_EQ(blank.content_type, "text/plain");
  EXPECT_EQ(std::string(blank.body.begin(), blank.body.end()), "a file whose name has a blank\n");

  // %C3%A9 decodes to two bytes, the UTF-8 form of one accented letter.
  asset_response accented = answer_asset_request(table, "korvel-app://localhost/caf%C3%A9.txt");
  EXPECT_EQ(std::string(accented.body.begin(), accented.body.end()), "caf\xC3\xA9\n");
}

}  // namespace
}  // namespace korvel::context
