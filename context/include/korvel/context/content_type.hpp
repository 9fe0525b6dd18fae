#pragma once
// Content types of served assets: first by the bytes' signature, then by the
// path's extension.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace korvel::context {

// The type that a known file signature at the start of `bytes` stands for
// (PNG, TrueType, HTML and other common formats), or nothing.
std::optional<std::string_view> content_type_by_signature(std::span<const std::uint8_t> bytes);

// The type for the path's last dot-separated part ("css" -> "text/css"); a path
// with an unknown or no extension gives "text/html".
std::string_view content_type_by_extension(std::string_view path);

// The content type of an asset with these bytes requested by `path`: the
// signature wins unless the path ends with ".svg"; the extension decides when no
// signature is recognised or the signature says "text/plain".
std::string_view asset_content_type(std::span<const std::uint8_t> bytes, std::string_view path);

}  // namespace korvel::context
