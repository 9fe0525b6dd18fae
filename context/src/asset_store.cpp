/*
 * Answers a request address with an asset's bytes. The address is cut down to a path and
 * percent-decoded into valid UTF-8, the path is tried under several table keys, and the first hit
 * is expanded by Brotli and given a content type. A lookup that finds nothing and a stream that
 * fails both end as a 500 answer with a text body. No state is kept between calls, so every
 * request pays for its own decompression.
 */
#include "korvel/context/asset_store.hpp"

#include <brotli/decode.h>

#include <array>
#include <memory>

#include "korvel/context/content_type.hpp"

namespace korvel::context {
namespace {

// -1 marks a character that is not a hex digit; percent_decode tests both digits for it before
// using them.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%XX" with two hex digits becomes that byte; anything else is kept as it stands.
std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The bound asks for two characters after the sign, so a cut-off "%4" at the end stays as
    // text. Decoding is a single pass: "%2541" gives "%41", which is not decoded again.
    if (text[i] == '%' && i + 2 < text.size()) {
      int hi = hex_value(text[i + 1]), lo = hex_value(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

// Keeps valid UTF-8 and replaces every maximal invalid subpart with U+FFFD, the
// way the Unicode standard recommends (one replacement per broken sequence).
std::string to_valid_utf8(std::string_view bytes) {
  static constexpr std::string_view replacement = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  while (i < n) {
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
      out.push_back(static_cast<char>(b0));
      ++i;
      continue;
    }
    int length = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      length = 3;
      // The narrowed ranges of the second byte shut out overlong forms (after E0 and F0),
      // surrogates (after ED) and values above U+10FFFF (after F4).
      if (b0 == 0xE0) lo = 0xA0;
      if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      length = 4;
      if (b0 == 0xF0) lo = 0x90;
      if (b0 == 0xF4) hi = 0x8F;
    } else {
      // A stray continuation byte, C0, C1, or F5 and above cannot start a sequence, so it is
      // replaced alone.
      out.append(replacement);
      ++i;
      continue;
    }
    std::size_t k = 1;
    for (; k < static_cast<std::size_t>(length) && i + k < n; ++k) {
      unsigned char b = byte(i + k);
      unsigned char min = k == 1 ? lo : 0x80, max = k == 1 ? hi : 0xBF;
      if (b < min || b > max) break;
    }
    if (k == static_cast<std::size_t>(length)) {
      out.append(bytes.substr(i, k));
    } else {
      out.append(replacement);
    }
    // k is at least 1, so the loop moves on, and the byte that broke a sequence is read again as a
    // new start: E2 82 41 gives one U+FFFD and then "A".
    i += k;
  }
  return out;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> compressed) {
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> state(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!state) return std::nullopt;
  std::vector<std::uint8_t> out;
  std::array<std::uint8_t, 64 * 1024> chunk;
  std::size_t available_in = compressed.size();
  const std::uint8_t* next_in = compressed.data();
  for (;;) {
    std::size_t available_out = chunk.size();
    std::uint8_t* next_out = chunk.data();
    BrotliDecoderResult result = BrotliDecoderDecompressStream(state.get(), &available_in, &next_in,
                                                               &available_out, &next_out, nullptr);
    // Output is taken before the result is looked at, because the call that reports success can
    // deliver bytes too. The decoder state remembers its place, so the chunk can be refilled from
    // its start.
    out.insert(out.end(), chunk.data(), next_out);
    switch (result) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        // Trailing bytes after the stream mean the value is not one complete stream.
        if (available_in != 0) return std::nullopt;
        return out;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        continue;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:  // truncated
      case BROTLI_DECODER_RESULT_ERROR:
        return std::nullopt;
    }
  }
}

std::optional<std::vector<std::uint8_t>> get(const asset_table& table, std::string_view key) {
  const asset_entry* entry = table.find(key);
  if (entry == nullptr) return std::nullopt;
  return brotli_decompress(entry->compressed);
}

std::vector<std::pair<std::string_view, std::span<const std::uint8_t>>> iter(const asset_table& table) {
  std::vector<std::pair<std::string_view, std::span<const std::uint8_t>>> pairs;
  pairs.reserve(table.entries().size());
  for (const asset_entry& entry : table.entries()) pairs.emplace_back(entry.key, entry.compressed);
  return pairs;
}

std::string requested_asset_path(std::string_view address) {
  // 1. Query and fragment go, then scheme and host.
  address = address.substr(0, address.find_first_of("?#"));
  if (auto scheme_end = address.find("://"); scheme_end != std::string_view::npos) {
    auto path_start = address.find('/', scheme_end + 3);
    address = path_start == std::string_view::npos ? std::string_view() : address.substr(path_start);
  }
  // 2. One trailing "/" goes.
  if (address.ends_with('/')) address.remove_suffix(1);
  // 3. Percent-decode into valid UTF-8.
  std::string path = to_valid_utf8(percent_decode(address));
  // 4. The empty path is the page; otherwise one leading "/" goes.
  if (path.empty()) return "index.html";
  if (path.front() == '/') path.erase(0, 1);
  return path;
}

asset_response answer_asset_request(const asset_table& table, std::string_view address) {
  const std::string path = requested_asset_path(address);
  // The order lets an exact file win over a page of the same name: "settings" tries "/settings",
  // "/settings.html", "/settings/index.html" and last the front page.
  const std::string candidates[] = {"/" + path, "/" + path + ".html", "/" + path + "/index.html",
                                    "/index.html"};
  const asset_entry* entry = nullptr;
  for (const std::string& key : candidates) {
    if ((entry = table.find(key)) != nullptr) break;
  }

  auto text_answer = [](std::string text) {
    return asset_response{500, "text/plain", std::vector<std::uint8_t>(text.begin(), text.end())};
  };
  if (entry == nullptr) return text_answer("asset not found: " + path);
  auto bytes = brotli_decompress(entry->compressed);
  // A damaged value is a defect of the build; answer it plainly rather than serve half a file.
  if (!bytes) return text_answer("asset could not be decompressed: " + std::string(entry->key));

  // The type is judged from the expanded bytes and the requested path, not from the key that
  // matched, and must be worked out before the bytes are moved into the answer.
  std::string content_type(asset_content_type(*bytes, path));
  return asset_response{200, std::move(content_type), std::move(*bytes)};
}

}  // namespace korvel::context
