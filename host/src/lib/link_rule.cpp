/*
 * Normalises a URL and decides from the result whether a start's arguments carry a link to
 * deliver. `normalise_url` cleans the text, then cuts off the scheme, the fragment, the query and
 * the authority in that order; what remains is the path. Each part but the host and port is
 * percent-encoded with its own set of extra characters, and the pieces are joined again.
 * `link_to_deliver` compares schemes on that normalised text, so the case used by the sender does
 * not matter.
 */
#include "src/lib/link_rule.hpp"

#include <algorithm>
#include <cctype>

namespace korvel {

namespace {

bool is_scheme_char(char c) {
  // The cast is needed because `isalnum` is undefined for negative values, which a plain char can
  // hold.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

// Percent-encodes controls, the blank, the characters that never stand bare in
// a URL, and every byte outside ASCII.
std::string encode_part(std::string_view part, std::string_view also) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : part) {
    // The percent sign is in none of the sets passed here, so "%20" stays as it is and is not
    // encoded twice. A two-byte "é" (C3 A9) becomes "%C3%A9".
    if (c <= 0x20 || c >= 0x7f || also.find(static_cast<char>(c)) != std::string_view::npos) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0xf];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool valid_host(std::string_view host) {
  // For a bracketed host only the brackets and at least one character between them are checked:
  // "[::1]" passes, "[]" does not.
  if (host.starts_with('[')) return host.ends_with(']') && host.size() > 2;
  constexpr std::string_view forbidden = " #%/:<>?@[\\]^|";
  return std::none_of(host.begin(), host.end(), [&](char c) {
    return forbidden.find(c) != std::string_view::npos || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
  });
}

bool valid_port(std::string_view port) {
  if (port.empty()) return true;
  // The limit of five digits also keeps `stoul` from overflowing, and the digit check keeps it
  // from throwing.
  if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  return std::stoul(std::string(port)) <= 65535;
}

}  // namespace

std::optional<std::string> normalise_url(std::string_view text) {
  // Leading and trailing blanks and controls are dropped; tabs and line breaks removed.
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);
  std::string input;
  for (char c : text) {
    if (c != '\t' && c != '\n' && c != '\r') input += c;
  }

  const auto colon = input.find(':');
  // An empty input has no colon, so the first test ends the condition before `input[0]` is read.
  if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(input[0])))
    return std::nullopt;
  std::string scheme = input.substr(0, colon);
  if (!std::all_of(scheme.begin(), scheme.end(), is_scheme_char)) return std::nullopt;
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return std::tolower(c); });

  std::string_view rest = std::string_view(input).substr(colon + 1);
  std::string fragment;
  if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
    fragment = "#" + encode_part(rest.substr(hash + 1), "\"<>`");
    rest = rest.substr(0, hash);
  }
  std::string query;
  if (const auto mark = rest.find('?'); mark != std::string_view::npos) {
    query = "?" + encode_part(rest.substr(mark + 1), "\"<>");
    rest = rest.substr(0, mark);
  }
  std::string authority;
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const auto end = rest.find('/');
    std::string_view found = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    std::string_view host_port = found;
    std::string userinfo;
    // The last "@" separates the user part, so earlier ones stay inside it.
    if (const auto at = found.rfind('@'); at != std::string_view::npos) {
      userinfo = encode_part(found.substr(0, at), "\"<>`{}|") + "@";
      host_port = found.substr(at + 1);
    }
    std::string_view host = host_port, port;
    const auto port_colon = host_port.rfind(':');
    // The colons of a bare "[::1]" are not port separators. "[::1]:80" does not end in a bracket,
    // so it is split at its last colon into "[::1]" and "80".
    if (port_colon != std::string_view::npos && !(host_port.starts_with('[') && host_port.ends_with(']'))) {
      host = host_port.substr(0, port_colon);
      port = host_port.substr(port_colon + 1);
    }
    if (!valid_host(host) || !valid_port(port)) return std::nullopt;
    // An empty port drops its colon too: "host:" becomes "host".
    authority = "//" + userinfo + std::string(host) + (port.empty() ? "" : ":" + std::string(port));
  }
  return scheme + ":" + authority + encode_part(rest, "\"<>`{}") + query + fragment;
}

std::optional<std::string> link_to_deliver(const std::vector<std::string>& args,
                                           std::span<const std::string> schemes) {
  if (args.size() != 2) return std::nullopt;
  auto link = normalise_url(args[1]);
  if (!link) return std::nullopt;
  const std::string scheme = link->substr(0, link->find(':'));
  // An exact comparison against a lower-case scheme, so the configured schemes must be in lower
  // case to match.
  if (std::find(schemes.begin(), schemes.end(), scheme) == schemes.end()) return std::nullopt;
  return link;
}

}  // namespace korvel
