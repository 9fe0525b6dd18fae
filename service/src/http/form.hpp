#pragma once

#include <string>
#include <string_view>

#include "http/http_types.hpp"

// Text encodings of the web: form and query text, percent-encoding, HTML escaping.
namespace korvel::service {

// "a=1&b=x+y" -> {a: "1", b: "x y"}; malformed escapes are kept as written.
param_list parse_urlencoded(std::string_view text);
std::string percent_decode(std::string_view text, bool plus_is_space);
// Encodes everything but the unreserved characters of RFC 3986.
std::string percent_encode(std::string_view text);
std::string encode_params(const param_list& params);
// Adds parameters to a URL's query, with "?" or "&" as it needs.
std::string append_query(std::string url, const param_list& params);

std::string html_escape(std::string_view text);

}  // namespace korvel::service
