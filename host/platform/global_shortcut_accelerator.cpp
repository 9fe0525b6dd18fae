#include "platform/global_shortcut_accelerator.hpp"

#include <optional>

#include <cstdint>
#include <vector>

namespace korvel::platform {
namespace {

struct named {
  std::string_view name;  // lower case
  unsigned value;
};

constexpr named modifier_names[] = {
    {"cmdorctrl", modifier_control}, {"cmd", modifier_super},    {"command", modifier_super},
    {"super", modifier_super},       {"ctrl", modifier_control}, {"control", modifier_control},
    {"alt", modifier_alt},           {"option", modifier_alt},   {"shift", modifier_shift},
};

struct named_key {
  std::string_view name;  // lower case
  std::string_view keysym;
};

// Named keys, in the spellings people write and the ones the web engine reports.
constexpr named_key key_names[] = {
    {"space", "space"},
    {"enter", "Return"},
    {"return", "Return"},
    {"tab", "Tab"},
    {"backspace", "BackSpace"},
    {"delete", "Delete"},
    {"del", "Delete"},
    {"insert", "Insert"},
    {"ins", "Insert"},
    {"home", "Home"},
    {"end", "End"},
    {"pageup", "Prior"},
    {"pagedown", "Next"},
    {"escape", "Escape"},
    {"esc", "Escape"},
    {"up", "Up"},
    {"down", "Down"},
    {"left", "Left"},
    {"right", "Right"},
    {"arrowup", "Up"},
    {"arrowdown", "Down"},
    {"arrowleft", "Left"},
    {"arrowright", "Right"},
    {"printscreen", "Print"},
    {"pause", "Pause"},
    {"scrolllock", "Scroll_Lock"},
    {"contextmenu", "Menu"},
    {"plus", "plus"},
    {"audiovolumeup", "XF86AudioRaiseVolume"},
    {"audiovolumedown", "XF86AudioLowerVolume"},
    {"audiovolumemute", "XF86AudioMute"},
    {"mediaplaypause", "XF86AudioPlay"},
    {"mediastop", "XF86AudioStop"},
    {"mediatracknext", "XF86AudioNext"},
    {"mediatrackprevious", "XF86AudioPrev"},
};

std::string_view trim_blanks(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The one code point of `s` when `s` is exactly one well-formed UTF-8 sequence.
std::optional<char32_t> single_code_point(std::string_view s) {
  if (s.empty()) return std::nullopt;
  const auto lead = static_cast<std::uint8_t>(s[0]);
  std::size_t length = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    length = 1, cp = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (s.size() != length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto c = static_cast<std::uint8_t>(s[i]);
    if ((c & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (c & 0x3F);
  }
  constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < smallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  return cp;
}

bool printable(char32_t cp) {
  return cp > 0x20 && cp != 0x7F && !(cp >= 0x80 && cp <= 0xA0) && cp != 0xAD;
}

std::optional<unsigned> find_modifier(std::string_view lower) {
  for (const auto& m : modifier_names) {
    if (m.name == lower) return m.value;
  }
  return std::nullopt;
}

// The key named by `part`, or nothing when it names no key the service knows.
std::optional<accelerator> find_key(std::string_view part, std::string_view lower) {
  accelerator key;
  for (const auto& k : key_names) {
    if (k.name == lower) {
      key.keysym_name = k.keysym;
      return key;
    }
  }
  if (lower.size() >= 2 && lower.size() <= 3 && lower[0] == 'f') {
    int number = 0;
    for (char c : lower.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      number = number * 10 + (c - '0');
    }
    if (lower[1] == '0' || number < 1 || number > 24) return std::nullopt;
    key.keysym_name = "F" + std::to_string(number);
    return key;
  }
  if (const auto cp = single_code_point(part); cp && printable(*cp)) {
    key.character = (*cp >= 'A' && *cp <= 'Z') ? *cp - 'A' + 'a' : *cp;
    return key;
  }
  return std::nullopt;
}

std::string quoted(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

}  // namespace

result<accelerator> parse_accelerator(std::string_view text) {
  if (trim_blanks(text).empty()) return fail("empty accelerator");

  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const auto plus = text.find('+', start);
    parts.push_back(trim_blanks(text.substr(start, plus - start)));
    if (plus == std::string_view::npos) break;
    start = plus + 1;
  }

  accelerator parsed;
  std::optional<std::string_view> key_part;
  for (const auto part : parts) {
    if (part.empty()) return fail("empty token in accelerator " + quoted(text));
    const auto lower = ascii_lower(part);
    if (const auto m = find_modifier(lower)) {
      parsed.modifiers |= *m;
      continue;
    }
    const auto key = find_key(part, lower);
    if (!key) return fail("unsupported key " + quoted(part) + " in accelerator " + quoted(text));
    if (key_part) {
      return fail("invalid accelerator format " + quoted(text) + ": more than one key (" + quoted(*key_part) +
                  " and " + quoted(part) + ")");
    }
    key_part = part;
    parsed.character = key->character;
    parsed.keysym_name = key->keysym_name;
  }
  if (!key_part) return fail("invalid accelerator format " + quoted(text) + ": no key");
  return parsed;
}

}  // namespace korvel::platform
