// The origin of a page address: scheme, "://" and authority, without path,
// query or fragment ("korvel-app://localhost/a?b" -> "korvel-app://localhost").
#pragma once

#include <string>
#include <string_view>

namespace korvel::platform {

// Empty when the address has no "scheme://authority" form.
inline std::string origin_of(std::string_view address) {
  const auto separator = address.find("://");
  if (separator == std::string_view::npos || separator == 0) return {};
  const auto end = address.find_first_of("/?#", separator + 3);
  return std::string(address.substr(0, end));
}

}  // namespace korvel::platform
