#include "src/lib/command_args.hpp"

#include <charconv>
#include <cstdint>
#include <string>

namespace korvel {

namespace {

// Code points the JSON reader writes as \u{..} inside a quoted string:
// controls, format characters and combining marks (the common cases of
// "not printable" and "grapheme extend").
bool escaped_in_debug_form(char32_t c) {
  return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0xad || (c >= 0x300 && c <= 0x36f) ||
         (c >= 0x200b && c <= 0x200f) || (c >= 0x2028 && c <= 0x202e) || (c >= 0x2060 && c <= 0x206f) ||
         c == 0xfeff || (c >= 0xfff9 && c <= 0xfffb);
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xc0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xe0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  }
}

// Decodes one UTF-8 sequence at `i` (the parser only hands over valid UTF-8);
// a stray byte comes back as itself.
char32_t next_code_point(std::string_view s, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char lead = byte(i);
  int extra = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : 0;
  if (i + extra >= s.size()) {  // truncated sequence
    ++i;
    return lead;
  }
  char32_t c = extra == 0 ? lead : lead & (0x3f >> extra);
  for (int k = 1; k <= extra; ++k) c = (c << 6) | (byte(i + k) & 0x3f);
  i += extra + 1;
  return c;
}

// A quoted string the way the JSON reader shows it in its messages.
std::string debug_quoted(std::string_view s) {
  std::string out = "\"";
  for (std::size_t i = 0; i < s.size();) {
    char32_t c = next_code_point(s, i);
    switch (c) {
      case U'\0':
        out += "\\0";
        break;
      case U'\t':
        out += "\\t";
        break;
      case U'\r':
        out += "\\r";
        break;
      case U'\n':
        out += "\\n";
        break;
      case U'\\':
        out += "\\\\";
        break;
      case U'"':
        out += "\\\"";
        break;
      default:
        if (escaped_in_debug_form(c)) {
          char hex[16];
          auto end = std::to_chars(hex, hex + sizeof hex, static_cast<std::uint32_t>(c), 16).ptr;
          out += "\\u{";
          out.append(hex, end);
          out += "}";
        } else {
          append_utf8(out, c);
        }
    }
  }
  out += "\"";
  return out;
}

// A floating-point number in the JSON reader's shortest form: "1.5", "100.0",
// "0.001", "1e20", "1.5e-7".
std::string float_text(double value) {
  char buf[64];
  auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific).ptr;
  std::string_view sci(buf, end - buf);
  std::string out;
  if (!sci.empty() && sci.front() == '-') {
    out += '-';
    sci.remove_prefix(1);
  }
  auto e = sci.find('e');
  std::string digits;
  for (char ch : sci.substr(0, e))
    if (ch != '.') digits += ch;
  int exponent = 0;
  std::string_view exp_text = sci.substr(e + 1);
  if (!exp_text.empty() && exp_text.front() == '+') exp_text.remove_prefix(1);
  std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);

  const int length = static_cast<int>(digits.size());
  const int k = exponent - (length - 1);  // value = digits x 10^k
  const int kk = length + k;              // 10^(kk-1) <= value < 10^kk
  if (k >= 0 && kk <= 16) {
    out += digits;
    out.append(k, '0');
    out += ".0";
  } else if (kk > 0 && kk <= 16) {
    out += digits.substr(0, kk);
    out += '.';
    out += digits.substr(kk);
  } else if (kk > -5 && kk <= 0) {
    out += "0.";
    out.append(-kk, '0');
    out += digits;
  } else {
    out += digits[0];
    if (length > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += 'e';
    out += std::to_string(kk - 1);
  }
  return out;
}

}  // namespace

std::string invalid_args_text(std::string_view key, std::string_view command, std::string_view reason) {
  std::string text = "invalid args `";
  text += key;
  text += "` for command `";
  text += command;
  text += "`: ";
  text += reason;
  return text;
}

std::string describe_json_value(const nlohmann::json& value) {
  using kind = nlohmann::json::value_t;
  switch (value.type()) {
    case kind::null:
      return "null";
    case kind::boolean:
      return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case kind::number_integer:
      return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
    case kind::number_unsigned:
      return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
    case kind::number_float:
      return "floating point `" + float_text(value.get<double>()) + "`";
    case kind::string:
      return "string " + debug_quoted(value.get_ref<const std::string&>());
    case kind::object:
      return "map";
    case kind::array:
      return "sequence";
    case kind::binary:
      return "byte array";
    case kind::discarded:
      break;
  }
  return "unit value";
}

std::string json_kind_error(const nlohmann::json& found, std::string_view expected) {
  std::string text = "invalid type: ";
  text += describe_json_value(found);
  text += ", expected ";
  text += expected;
  return text;
}

command_args::command_args(std::string_view command, const nlohmann::json& args, bool bytes_payload)
    : m_command(command), m_args(args), m_bytes_payload(bytes_payload) {}

platform::result<const nlohmann::json*> command_args::find(std::string_view key) const {
  if (m_bytes_payload) {
    std::string reason = "command " + m_command + " expected a value for key " + std::string(key) +
                         " but the IPC call used a bytes payload";
    return platform::fail(invalid_args_text(key, m_command, reason));
  }
  if (m_args.is_object()) {
    auto it = m_args.find(key);
    if (it != m_args.end()) return &*it;
  }
  std::string reason = "command " + m_command + " missing required key " + std::string(key);
  return platform::fail(invalid_args_text(key, m_command, reason));
}

platform::error command_args::kind_error(std::string_view key, const nlohmann::json& found,
                                         std::string_view expected) const {
  return platform::fail(invalid_args_text(key, m_command, json_kind_error(found, expected)));
}

platform::result<std::string> command_args::string(std::string_view key) const {
  auto found = find(key);
  if (!found) return platform::fail(found.error_text());
  const nlohmann::json& v = *found.value();
  if (!v.is_string()) return kind_error(key, v, "a string");
  return v.get<std::string>();
}

platform::result<bool> command_args::boolean(std::string_view key) const {
  auto found = find(key);
  if (!found) return platform::fail(found.error_text());
  const nlohmann::json& v = *found.value();
  if (!v.is_boolean()) return kind_error(key, v, "a boolean");
  return v.get<bool>();
}

platform::result<double> command_args::number(std::string_view key) const {
  auto found = find(key);
  if (!found) return platform::fail(found.error_text());
  const nlohmann::json& v = *found.value();
  if (!v.is_number()) return kind_error(key, v, "f64");
  return v.get<double>();
}

platform::result<nlohmann::json> command_args::value(std::string_view key) const {
  auto found = find(key);
  if (!found) return platform::fail(found.error_text());
  return *found.value();
}

}  // namespace korvel
