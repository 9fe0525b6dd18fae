// Which links a start hands to the pages: exactly one argument after the
// program's path, an absolute URL whose scheme is one of the configured ones.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// The URL in normalised form (scheme in lower case, blanks, controls and
// non-ASCII bytes percent-encoded), or nothing when `text` is not an absolute
// URL (no scheme, a malformed host or port).
std::optional<std::string> normalise_url(std::string_view text);

// The link to deliver for this argument list (the program's path first), or nothing.
std::optional<std::string> link_to_deliver(const std::vector<std::string>& args,
                                           std::span<const std::string> schemes);

}  // namespace korvel
