#pragma once
// Reading the embedded assets and answering the page's requests of the asset scheme.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "korvel/context/asset_table.hpp"

namespace korvel::context {

// The decompressed bytes of the entry with this key, or nothing when no entry has
// the key (or, a defect of the build, its bytes are not a valid Brotli stream).
// Every call decompresses anew; the bytes belong to the caller.
std::optional<std::vector<std::uint8_t>> get(const asset_table& table, std::string_view key);

// Every (key, compressed bytes) pair, sorted by key.
std::vector<std::pair<std::string_view, std::span<const std::uint8_t>>> iter(const asset_table& table);

// Decompresses one complete Brotli stream; nothing when the stream is damaged or incomplete.
std::optional<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> compressed);

// The path an address of the asset scheme asks for: query and fragment cut off,
// scheme and host removed, one trailing "/" dropped, percent-decoded (byte
// sequences that are not UTF-8 become U+FFFD), then "index.html" when empty or
// else without its one leading "/". "korvel-app://localhost/a%20b/?x#y" -> "a b".
std::string requested_asset_path(std::string_view address);

// The answer to one request of the asset scheme. The host adds the header
// Access-Control-Allow-Origin with the requesting window's origin.
struct asset_response {
  int status = 200;
  std::string content_type;
  std::vector<std::uint8_t> body;
};

// Answers a request address from the table: the file itself, or the file with
// ".html" or "/index.html" appended, or else the page "/index.html" (so that
// every route of the single-page front end gets the page). Only a table without
// "/index.html" answers 500 "asset not found: <path>" as text/plain.
asset_response answer_asset_request(const asset_table& table, std::string_view address);

}  // namespace korvel::context
