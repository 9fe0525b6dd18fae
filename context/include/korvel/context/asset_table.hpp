#pragma once
// The table of embedded web assets: file paths of the built front end mapped to
// their Brotli-compressed bytes. A build step generates one table per program
// (see korvel_add_asset_table in context/CMakeLists.txt); tests build their own.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace korvel::context {

struct asset_entry {
  // Absolute path inside the built front end, beginning with "/" (such as "/index.html").
  std::string_view key;
  // One complete Brotli stream; decompressing it yields the file byte for byte.
  std::span<const std::uint8_t> compressed;
};

// An immutable, exact-match map of path to compressed bytes. The entries are
// sorted by key (byte order) so that lookups are a binary search.
class asset_table {
 public:
  constexpr asset_table() = default;
  // `sorted_entries` must be sorted by key with unique keys and outlive the table.
  constexpr explicit asset_table(std::span<const asset_entry> sorted_entries) : entries_(sorted_entries) {}

  // The entry with exactly this key (case and all), or nullptr.
  const asset_entry* find(std::string_view key) const;
  std::span<const asset_entry> entries() const { return entries_; }

 private:
  std::span<const asset_entry> entries_;
};

// The program's own table. Defined by the generated table library that the
// executable links (korvel_add_asset_table), not by korvel_context.
const asset_table& embedded_assets();

}  // namespace korvel::context
