/*
 * Checks how an asset's content type is chosen, first by file extension, then by leading bytes,
 * then by both combined. The extension lookup always has an answer in these rows, with text/html
 * for unknown names, while the signature lookup may return nothing. The combined function prefers
 * the signature, except for .svg paths.
 */
#include "korvel/context/content_type.hpp"

#include <gtest/gtest.h>

#include <string>

namespace korvel::context {
namespace {

// The span refers to the string's own buffer, so the string must outlive it. Its length comes from
// size(), which keeps zero bytes inside the data.
std::span<const std::uint8_t> bytes_of(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(ContentType, ExtensionTable) {
  struct row {
    std::string_view path, type;
  } rows[] = {
      {"a.css", "text/css"},
      {"a.less", "text/css"},
      {"a.sass", "text/css"},
      {"a.styl", "text/css"},
      {"a.csv", "text/csv"},
      {"a.html", "text/html"},
      {"a.ico", "image/vnd.microsoft.icon"},
      {"a.js", "text/javascript"},
      {"a.mjs", "text/javascript"},
      {"a.json", "application/json"},
      {"a.jsonld", "application/ld+json"},
      {"a.mp4", "video/mp4"},
      {"a.bin", "application/octet-stream"},
      {"a.rtf", "application/rtf"},
      {"a.svg", "image/svg+xml"},
      {"a.txt", "text/plain"},
      {"a.ttf", "text/html"},
      {"a.woff2", "text/html"},        // unknown: the page's type
      {"vocabulary/42", "text/html"},  // no dot at all
      {"v1.2/readme", "text/html"},    // the last dot-separated part is "2/readme"
      {"a.tar.json", "application/json"},
      {"a.CSS", "text/html"},  // the table is matched exactly
      {"a.", "text/html"},
  };
  // A .ttf path yields text/html here because the table doesn't know it; fonts get their proper
  // type from the signature.
  for (const row& r : rows) EXPECT_EQ(content_type_by_extension(r.path), r.type) << "path: " << r.path;
}

TEST(ContentType, Signatures) {
  // Signatures with early zero bytes are built with an explicit length, because a string made from
  // a plain literal ends at the first zero. The OTTO, wOFF and wOF2 rows therefore pass four
  // bytes, and those must suffice.
  struct row {
    std::string bytes;
    std::optional<std::string_view> type;
  } rows[] = {
      {std::string("\x89PNG\r\n\x1A\n\0\0", 10), "image/png"},
      {std::string("\x00\x01\x00\x00\x00\x12", 6), "application/font-sfnt"},
      {"OTTO\x00\x0A", "application/font-sfnt"},
      {"wOFF\x00\x01", "font/woff"},
      {"wOF2\x00\x01", "font/woff2"},
      {"GIF89a....", "image/gif"},
      {"\xFF\xD8\xFF\xE0", "image/jpeg"},
      {std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), "image/webp"},
      {std::string("\x00\x00\x01\x00\x01\x00", 6), "image/vnd.microsoft.icon"},
      {"%PDF-1.7", "application/pdf"},
      {"\x1F\x8B\x08", "application/gzip"},
      {std::string("\0asm\x01\0\0\0", 8), "application/wasm"},
      {"<!DOCTYPE html><html>", "text/html"},
      {"<!doctype HTML>", "text/html"},
      {"\n  <HTML lang=en>", "text/html"},
      {"\xEF\xBB\xBF<html>", "text/html"},
      {"<div id=root>", "text/html"},
      {"<!-- a comment -->", "text/html"},
      {"<htmlx>", std::nullopt},         // an opening tag must end with a blank or ">"
      {"<!doctype html", std::nullopt},  // nothing after it
      {"body{margin:0}", std::nullopt},
      {"(()=>{})();", std::nullopt},
      {"<svg xmlns='http://www.w3.org/2000/svg'/>", std::nullopt},
      {"", std::nullopt},
  };
  for (const row& r : rows) {
    EXPECT_EQ(content_type_by_signature(bytes_of(r.bytes)), r.type) << "bytes: " << r.bytes;
  }
}

TEST(ContentType, SignatureWinsExceptForSvgPaths) {
  const std::string page = "<!doctype html><div id=\"root\"></div>";
  const std::string font("\x00\x01\x00\x00\x00\x0A", 6);
  struct row {
    // A reference, so page and font have to be declared before the rows and outlive them.
    const std::string& bytes;
    std::string_view path, type;
  } rows[] = {
      {page, "static/js/missing.js", "text/html"},
      {page, "assets/missing.css", "text/html"},
      {page, "assets/missing.svg", "image/svg+xml"},
      {font, "assets/Feather.ttf", "application/font-sfnt"},
      {font, "assets/strange.json", "application/font-sfnt"},
  };
  // A page returned for missing.js stays text/html, whereas for missing.svg the path decides. Font
  // bytes named strange.json are still reported as a font.
  for (const row& r : rows) EXPECT_EQ(asset_content_type(bytes_of(r.bytes), r.path), r.type) << r.path;
}

}  // namespace
}  // namespace korvel::context
