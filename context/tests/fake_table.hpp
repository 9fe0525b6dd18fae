/*
 * Compresses the given files and builds an asset table over them that lives as long as the
 * fake_table object. Table, entries and compressed bytes refer to one another, so the members are
 * filled in that dependency order and the object can't be copied.
 */
#pragma once
// An asset table built in memory from (key, content) pairs, for tests.

#include <brotli/encode.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "korvel/context/asset_table.hpp"

namespace korvel::context::testing {

inline std::vector<std::uint8_t> brotli(std::string_view data) {
  // size is the buffer's capacity on the way in and the compressed length on the way out, which
  // the resize below relies on.
  std::size_t size = BrotliEncoderMaxCompressedSize(data.size()) + 16;
  std::vector<std::uint8_t> out(size);
  BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, data.size(),
                        reinterpret_cast<const std::uint8_t*>(data.data()), &size, out.data());
  out.resize(size);
  return out;
}

struct fake_file {
  std::string key;
  std::string content;
};

class fake_table {
 public:
  explicit fake_table(std::vector<fake_file> files) : files_(std::move(files)) {
    // Lookup is a binary search over the keys, so they must be in byte order whatever order the
    // caller used.
    std::sort(files_.begin(), files_.end(),
              [](const fake_file& a, const fake_file& b) { return a.key < b.key; });
    for (const fake_file& f : files_) compressed_.push_back(brotli(f.content));
    for (std::size_t i = 0; i < files_.size(); ++i) entries_.push_back({files_[i].key, compressed_[i]});
    table_ = asset_table(entries_);
  }
  // A copy's table would still refer to the entries of the original.
  fake_table(const fake_table&) = delete;
  fake_table& operator=(const fake_table&) = delete;

  const asset_table& table() const { return table_; }
  // Replaces one entry's compressed bytes, as a damaged build would.
  void corrupt(std::string_view key, std::vector<std::uint8_t> bytes) {
    for (std::size_t i = 0; i < files_.size(); ++i) {
      if (files_[i].key == key) {
        compressed_[i] = std::move(bytes);
        // The entry must be pointed at the new buffer; the table then sees the change without
        // being rebuilt. An unknown key changes nothing.
        entries_[i].compressed = compressed_[i];
      }
    }
  }

 private:
  std::vector<fake_file> files_;
  std::vector<std::vector<std::uint8_t>> compressed_;
  std::vector<asset_entry> entries_;
  asset_table table_;
};

inline std::string text_of(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace korvel::context::testing
