/*
 * Checks the way from a page address to an answer: the asset path taken from the address, the file
 * or fallback served for it, its content type and the status. Two of the tests read one table
 * shared through site(); those that need a missing page or a damaged entry build their own, so the
 * order of the tests does not matter. The last test feeds the Brotli decoder directly with whole
 * and broken streams.
 */
#include "korvel/context/asset_store.hpp"

#include <gtest/gtest.h>

#include "fake_table.hpp"

namespace korvel::context {
namespace {

using testing::fake_table;
using testing::text_of;

// The doctype lets the content type be recognised from the bytes, whatever path was asked for; the
// row for the missing script depends on that.
const std::string page = "<!DOCTYPE html><html lang=\"en\"><div id=\"root\"></div></html>";
// A TrueType font starts with the sfnt version 0x00010000.
const std::string font = std::string("\x00\x01\x00\x00\x00\x0A\x00\x80", 8) + "glyf";
// The signature is all the type lookup needs; the rest only makes the body something to compare.
const std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + "IHDR";

// Built at the first call and shared from then on, so tests must leave it unchanged. The files are
// listed out of key order, which gives the ordering check on iter something to prove.
fake_table& site() {
  static fake_table table({
      {"/index.html", page},
      {"/guide.html", "<html><p>guide</p></html>"},
      {"/docs/index.html", "<!doctype html><p>docs</p>"},
      {"/static/css/main.1a2b.css", "body{margin:0}"},
      {"/static/js/main.3c4d.js", "(()=>{})();"},
      {"/assets/Feather.5e6f.ttf", font},
      {"/assets/fa-solid-900.woff2", "wOF2....."},
      {"/assets/back-icon.png", png},
      {"/assets/back-icon.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"},
      {"/metadata.json", R"({"version":0,"bundler":"vite","fileMetadata":{}})"},
      {"/with blank.txt", "blank"},
      {"/caf\xC3\xA9.txt", "accent"},
      {"/notes.txt", "plain words"},
      {"/data.csv", "a,b"},
  });
  return table;
}

// Together the rows fix the order of the steps: the query or fragment is cut, one slash is taken
// off each end, and escapes are decoded last. Decoding first would turn "/a%2F" into "a" instead
// of "a/". An empty path becomes "index.html".
TEST(RequestedAssetPath, FollowsTheAddressRules) {
  struct row {
    std::string_view address, path;
  } rows[] = {
      {"korvel-app://localhost", "index.html"},
      {"korvel-app://localhost/", "index.html"},
      {"korvel-app://localhost/index.html?lang=en#top", "index.html"},
      {"korvel-app://localhost/vocabulary/42", "vocabulary/42"},
      {"korvel-app://localhost/vocabulary/42/", "vocabulary/42"},    // one trailing "/" goes
      {"korvel-app://localhost/vocabulary/42//", "vocabulary/42/"},  // only one
      {"korvel-app://localhost//twice", "/twice"},                   // only one leading "/" goes
      {"korvel-app://localhost/a#b?c", "a"},                         // the first of "?" and "#" cuts
      {"korvel-app://localhost/with%20blank.txt", "with blank.txt"},
      {"korvel-app://localhost/caf%C3%A9.txt", "caf\xC3\xA9.txt"},
      {"korvel-app://localhost/a%2Fb", "a/b"},
      {"korvel-app://localhost/a%2F", "a/"},    // decoded after the "/" rule
      {"korvel-app://localhost/100%", "100%"},  // not an escape: kept
      {"korvel-app://localhost/%zz", "%zz"},
      {"korvel-app://localhost/bad%FF.txt", "bad\xEF\xBF\xBD.txt"},   // not UTF-8: U+FFFD
      {"korvel-app://localhost/%E2%82", "\xEF\xBF\xBD"},              // a cut sequence: one U+FFFD
      {"korvel-app://localhost/%C0%AF", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong form: one per byte
      {"korvel-app://localhost/%ED%A0%80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"/static/js/main.js", "static/js/main.js"},                                   // a bare path works too
  };
  for (const row& r : rows) EXPECT_EQ(requested_asset_path(r.address), r.path) << "address: " << r.address;
}

// Covers each way to find a file: the exact key, the path with ".html", the path with
// "/index.html", and finally the page. No path here has both a ".html" file and a folder index, so
// the rows do not settle which of those two is tried first.
TEST(AnswerAssetRequest, ServesFilesFallbacksAndThePage) {
  struct row {
    std::string_view address;
    std::string_view body;  // the file that comes back
    std::string_view content_type;
  } rows[] = {
      {"korvel-app://localhost", page, "text/html"},
      {"korvel-app://localhost/", page, "text/html"},
      {"korvel-app://localhost/index.html?x=1#frag", page, "text/html"},
      {"korvel-app://localhost/vocabulary/42", page, "text/html"},                 // a route of the front end
      {"korvel-app://localhost/guide", "<html><p>guide</p></html>", "text/html"},  // + ".html"
      {"korvel-app://localhost/docs", "<!doctype html><p>docs</p>", "text/html"},  // + "/index.html"
      {"korvel-app://localhost/docs/", "<!doctype html><p>docs</p>", "text/html"},
      {"korvel-app://localhost/static/css/main.1a2b.css", "body{margin:0}", "text/css"},
      {"korvel-app://localhost/static/js/main.3c4d.js", "(()=>{})();", "text/javascript"},
      {"korvel-app://localhost/assets/Feather.5e6f.ttf", font, "application/font-sfnt"},
      {"korvel-app://localhost/assets/fa-solid-900.woff2", "wOF2.....", "font/woff2"},
      {"korvel-app://localhost/assets/back-icon.png", png, "image/png"},
      {"korvel-app://localhost/assets/back-icon.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>",
       "image/svg+xml"},
      {"korvel-app://localhost/metadata.json", R"({"version":0,"bundler":"vite","fileMetadata":{}})",
       "application/json"},
      {"korvel-app://localhost/with%20blank.txt", "blank", "text/plain"},
      {"korvel-app://localhost/caf%C3%A9.txt", "accent", "text/plain"},
      {"korvel-app://localhost/data.csv", "a,b", "text/csv"},
      // A missing script gets the page: its signature wins over the ".js" extension.
      {"korvel-app://localhost/static/js/missing.js", page, "text/html"},
      // A missing ".svg" gets the page too, but signatures are not read for ".svg" paths.
      {"korvel-app://localhost/assets/missing.svg", page, "image/svg+xml"},
      // Keys match exactly, case and all.
      {"korvel-app://localhost/INDEX.HTML", page, "text/html"},
      {"korvel-app://localhost/Notes.txt", page, "text/html"},
  };
  for (const row& r : rows) {
    asset_response answer = answer_asset_request(site().table(), r.address);
    // A fallback also answers 200, so the status cannot tell it from a direct hit; only the body
    // comparison can.
    EXPECT_EQ(answer.status, 200) << "address: " << r.address;
    EXPECT_EQ(text_of(answer.body), r.body) << "address: " << r.address;
    EXPECT_EQ(answer.content_type, r.content_type) << "address: " << r.address;
  }
}

// With no "/index.html" in the table the last fallback fails as well. The message names the path
// after trimming and decoding, "a b" for "/a%20b", and not the fallback that was tried last.
TEST(AnswerAssetRequest, WithoutThePageAnswers500WithThePath) {
  fake_table table(std::vector<testing::fake_file>{{"/static/js/main.js", "x"}});
  struct row {
    std::string_view address, body;
  } rows[] = {
      {"korvel-app://localhost/", "asset not found: index.html"},
      {"korvel-app://localhost/vocabulary/42/", "asset not found: vocabulary/42"},
      {"korvel-app://localhost/a%20b", "asset not found: a b"},
  };
  for (const row& r : rows) {
    asset_response answer = answer_asset_request(table.table(), r.address);
    EXPECT_EQ(answer.status, 500) << r.address;
    EXPECT_EQ(answer.content_type, "text/plain") << r.address;
    EXPECT_EQ(text_of(answer.body), r.body) << r.address;
  }
  // The page is needed only as a fallback: a file that exists is still served without it.
  EXPECT_EQ(answer_asset_request(table.table(), "korvel-app://localhost/static/js/main.js").status, 200);
}

TEST(AnswerAssetRequest, ADamagedEntryIsAnErrorNotHalfAFile) {
  // The page is present on purpose: a damaged file must give an error and not fall back to the
  // page as a missing one does.
  fake_table table({{"/index.html", page}, {"/app.js", std::string(5000, 'x')}});
  std::vector<std::uint8_t> truncated = testing::brotli(std::string(5000, 'x'));
  // Half a stream still begins correctly, so a decoder may produce some output before the input
  // runs out; that partial output must not be served.
  truncated.resize(truncated.size() / 2);
  table.corrupt("/app.js", truncated);
  asset_response answer = answer_asset_request(table.table(), "korvel-app://localhost/app.js");
  EXPECT_EQ(answer.status, 500);
  EXPECT_EQ(answer.content_type, "text/plain");
  // This message shows the table key with its leading "/", whereas the one for a missing asset
  // shows the path without it.
  EXPECT_EQ(text_of(answer.body), "asset could not be decompressed: /app.js");
  // get reports a damaged entry just as it reports a missing one, so its result alone does not
  // tell them apart.
  EXPECT_EQ(get(table.table(), "/app.js"), std::nullopt);
}

TEST(AssetStore, GetDecompressesEachTimeAndIterGivesCompressedBytes) {
  const asset_table& table = site().table();
  auto first = get(table, "/index.html");
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(text_of(*first), page);
  first->clear();  // the caller owns the bytes; the next call decompresses anew
  EXPECT_EQ(text_of(*get(table, "/index.html")), page);
  EXPECT_EQ(get(table, "/missing"), std::nullopt);
  EXPECT_EQ(get(table, "index.html"), std::nullopt);  // keys begin with "/"

  auto pairs = iter(table);
  // A wrong count ends the test here, before the pairs are compared one by one.
  ASSERT_EQ(pairs.size(), table.entries().size());
  // Strictly rising keys also rule out duplicates. Writing i + 1 < size avoids size - 1, which
  // would wrap around for an empty list.
  for (std::size_t i = 0; i + 1 < pairs.size(); ++i) EXPECT_LT(pairs[i].first, pairs[i + 1].first);
  for (const auto& [key, compressed] : pairs) {
    auto bytes = brotli_decompress(compressed);
    // Must be an ASSERT, since the next line dereferences the result.
    ASSERT_TRUE(bytes) << key;
    EXPECT_EQ(*bytes, *get(table, key)) << key;
  }
}

TEST(BrotliDecompress, RejectsBrokenStreams) {
  std::vector<std::uint8_t> good = testing::brotli("hello hello hello");
  std::vector<std::uint8_t> trailing = good;
  // The stream is complete before this byte, so the decoder must also reject input left over after
  // the end; callers have to pass the exact length.
  trailing.push_back(0);
  std::vector<std::uint8_t> garbage = {0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x11};
  // Decoding the intact stream first shows that the refusals below come from the changes and not
  // from the sample.
  EXPECT_EQ(text_of(*brotli_decompress(good)), "hello hello hello");
  EXPECT_EQ(brotli_decompress(trailing), std::nullopt);
  EXPECT_EQ(brotli_decompress(garbage), std::nullopt);
  // Empty input is an error and not an empty file, because even empty content compresses to at
  // least one byte.
  EXPECT_EQ(brotli_decompress({}), std::nullopt);
}

}  // namespace
}  // namespace korvel::context
