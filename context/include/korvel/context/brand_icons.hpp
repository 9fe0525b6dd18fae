#pragma once
// The application icons of the ten brand marks (BRAND_ICONS): 512 x 512 PNG images,
// RGBA, the mark's tile inset from the edges on a transparent background. Drawn
// and encoded when the program is built (tools/brand_icons.cpp); read-only data of
// the host, not part of the web assets.

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel::context {

struct brand_icon {
  std::string_view key;
  std::span<const std::uint8_t> png;
};

// The ten icons, in the picker's order (ink first).
std::span<const brand_icon> brand_icons();

// The icon whose key is exactly `key` (case-sensitive), or nullptr.
const brand_icon* find_brand_icon(std::string_view key);

}  // namespace korvel::context
