/*
 * Finds an entry by binary search and a final equality test; the result points into the caller's
 * array, which must stay sorted and alive.
 */
#include "korvel/context/asset_table.hpp"

#include <algorithm>

namespace korvel::context {

const asset_entry* asset_table::find(std::string_view key) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const asset_entry& entry, std::string_view k) { return entry.key < k; });
  if (it == entries_.end() || it->key != key) return nullptr;
  return &*it;
}

}  // namespace korvel::context
