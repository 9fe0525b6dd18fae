/*
 * Chooses a MIME type for an asset from its leading bytes and, when these tell nothing, from the
 * end of its path. The byte checks run from the fixed signature table through RIFF and ISO media
 * to HTML, and the first match wins. The extension lookup has an answer for every path. No state
 * is kept, and the returned views refer to string literals, so they outlive the bytes passed in.
 */
#include "korvel/context/content_type.hpp"

#include <algorithm>
#include <array>

namespace korvel::context {
namespace {

// Input too short for the magic is no match, and the size test keeps the iterators inside the
// bytes. The cast matters where char is signed: '\x89' is then -119 and would not equal the byte
// 137.
bool starts_with(std::span<const std::uint8_t> bytes, std::size_t offset, std::string_view magic) {
  if (bytes.size() < offset + magic.size()) return false;
  return std::equal(magic.begin(), magic.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                    [](char m, std::uint8_t b) { return static_cast<std::uint8_t>(m) == b; });
}

// A magic with a zero byte needs its length given, because a view made from a plain literal stops
// at the first zero; the icon entry would become empty and match every input. "\x00" and "asm" are
// separate literals because the "a" would otherwise be read as a hex digit of the escape.
struct signature {
  std::size_t offset;
  std::string_view magic;
  std::string_view type;
};

// Fixed byte signatures of the formats a web front end ships.
constexpr std::array signatures = {
    signature{0, "\x89PNG\r\n\x1A\n", "image/png"},
    signature{0, std::string_view("\x00\x01\x00\x00\x00", 5), "application/font-sfnt"},  // TrueType
    signature{0, "OTTO", "application/font-sfnt"},                                       // OpenType (CFF)
    signature{0, "wOFF", "font/woff"},
    signature{0, "wOF2", "font/woff2"},
    signature{0, "GIF87a", "image/gif"},
    signature{0, "GIF89a", "image/gif"},
    signature{0, "\xFF\xD8\xFF", "image/jpeg"},
    signature{0, std::string_view("\x00\x00\x01\x00", 4), "image/vnd.microsoft.icon"},
    signature{0, "%PDF-", "application/pdf"},
    signature{0, "\x1F\x8B", "application/gzip"},
    signature{0, "PK\x03\x04", "application/zip"},
    signature{0,
              std::string_view("\x00"
                               "asm",
                               4),
              "application/wasm"},
    signature{0, "OggS", "audio/ogg"},
    signature{0, "ID3", "audio/mpeg"},
    signature{0, "fLaC", "audio/flac"},
    signature{4, "ftypavif", "image/avif"},
};

// RIFF containers name their format at offset 8.
std::optional<std::string_view> riff_type(std::span<const std::uint8_t> bytes) {
  if (!starts_with(bytes, 0, "RIFF")) return std::nullopt;
  // Bytes 4 to 7 hold a length that differs from file to file, so they are not compared.
  if (starts_with(bytes, 8, "WEBP")) return "image/webp";
  if (starts_with(bytes, 8, "WAVE")) return "audio/wav";
  return std::nullopt;
}

// ISO media files other than AVIF: "ftyp" at offset 4.
std::optional<std::string_view> iso_media_type(std::span<const std::uint8_t> bytes) {
  // Must run after the signature table: an AVIF file also has "ftyp" at offset 4 and would come
  // out as video/mp4.
  if (starts_with(bytes, 4, "ftyp")) return "video/mp4";
  return std::nullopt;
}

char lower(std::uint8_t c) {
  return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
}

// An HTML document: after leading white space, a doctype or one of the usual
// opening tags (in any case), followed by a blank or ">" (the HTML sniffing rule of
// the MIME Sniffing standard).
bool looks_like_html(std::span<const std::uint8_t> bytes) {
  // Only the input is lowered before comparing, so entries here must be in lower case.
  static constexpr std::array<std::string_view, 17> openings = {
      "<!doctype html", "<html",  "<head", "<script", "<iframe", "<h1", "<div", "<font", "<table", "<a",
      "<style",         "<title", "<b",    "<body",   "<br",     "<p",  "<!--",
  };
  std::size_t start = 0;
  if (starts_with(bytes, 0, "\xEF\xBB\xBF")) start = 3;  // a byte order mark
  while (start < bytes.size() && (bytes[start] == ' ' || bytes[start] == '\t' || bytes[start] == '\n' ||
                                  bytes[start] == '\r' || bytes[start] == '\f'))
    ++start;
  for (std::string_view opening : openings) {
    std::size_t end = start + opening.size();
    // A byte must follow the opening, so input that ends right after "<html" does not count.
    if (end >= bytes.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < opening.size() && same; ++k) same = lower(bytes[start + k]) == opening[k];
    // The byte after the opening keeps "<a" from matching "<article>" and "<p" from matching
    // "<pre>".
    if (same && (bytes[end] == ' ' || bytes[end] == '>')) return true;
  }
  return false;
}

struct extension_type {
  std::string_view extension;
  std::string_view type;
};

constexpr std::array extension_types = {
    extension_type{"css", "text/css"},
    extension_type{"less", "text/css"},
    extension_type{"sass", "text/css"},
    extension_type{"styl", "text/css"},
    extension_type{"csv", "text/csv"},
    extension_type{"html", "text/html"},
    extension_type{"ico", "image/vnd.microsoft.icon"},
    extension_type{"js", "text/javascript"},
    extension_type{"mjs", "text/javascript"},
    extension_type{"json", "application/json"},
    extension_type{"jsonld", "application/ld+json"},
    extension_type{"mp4", "video/mp4"},
    extension_type{"bin", "application/octet-stream"},
    extension_type{"rtf", "application/rtf"},
    extension_type{"svg", "image/svg+xml"},
    extension_type{"txt", "text/plain"},
};

}  // namespace

std::optional<std::string_view> content_type_by_signature(std::span<const std::uint8_t> bytes) {
  for (const signature& s : signatures) {
    if (starts_with(bytes, s.offset, s.magic)) return s.type;
  }
  if (auto type = riff_type(bytes)) return type;
  if (auto type = iso_media_type(bytes)) return type;
  if (looks_like_html(bytes)) return "text/html";
  return std::nullopt;
}

std::string_view content_type_by_extension(std::string_view path) {
  // Takes what follows the last dot, so "main.1a2b.css" gives "css"; without a dot the whole path
  // is compared. Case counts: "CSS" is not listed and ends as text/html.
  auto dot = path.rfind('.');
  std::string_view last = dot == std::string_view::npos ? path : path.substr(dot + 1);
  for (const extension_type& e : extension_types) {
    if (e.extension == last) return e.type;
  }
  return "text/html";
}

std::string_view asset_content_type(std::span<const std::uint8_t> bytes, std::string_view path) {
  // An SVG file may open with a comment, and "<!-- " would pass the HTML check, so for these paths
  // the extension decides alone.
  if (!path.ends_with(".svg")) {
    auto type = content_type_by_signature(bytes);
    if (type && *type != "text/plain") return *type;
  }
  return content_type_by_extension(path);
}

}  // namespace korvel::context
