/*
 * Checks and extracts the members of a JSON request body, answering the first problem found with a
 * 400 that names the member. The optional readers do the checking and return nothing for a member
 * that is missing or null; most required readers call their optional twin and reject that empty
 * result. Lookups go through find, which points into the caller's JSON value, so that value must
 * outlive the reader.
 */
#include "http/body_reader.hpp"

#include <algorithm>

#include "http/api_error.hpp"
#include "http/text_length.hpp"

namespace korvel::service {

namespace {

// An empty string counts as blank, since all_of holds for an empty range. The character is taken
// as unsigned because isspace is undefined for negative values, which UTF-8 bytes can be where
// char is signed.
bool blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

std::string choices_text(std::initializer_list<std::string_view> choices) {
  std::string out;
  // The separator is added only once there is text before it: "asc" and "desc" give "asc, desc".
  for (auto choice : choices) out += (out.empty() ? "" : ", ") + std::string(choice);
  return out;
}

}  // namespace

std::optional<std::int64_t> integer_within(const nlohmann::json& value, std::int64_t min, std::int64_t max) {
  // The parser keeps a number above the signed range as unsigned; read as signed it would wrap.
  if (value.is_number_unsigned()) {
    auto number = value.get<std::uint64_t>();
    // A negative max is ruled out before the cast, which would turn -1 into 18446744073709551615
    // and let every number through.
    if (max < 0 || number > static_cast<std::uint64_t>(max)) return std::nullopt;
    // The number is at most max here, so it fits the signed type. With min 1 and max 10, 0 passes
    // the check above and is refused below, while 11 never gets this far.
    auto in_range = static_cast<std::int64_t>(number);
    if (in_range < min) return std::nullopt;
    return in_range;
  }
  // Fractions and numbers in exponent form are stored as floating point and end here, even when
  // their value is whole, as with 1e3. Negative whole numbers go on.
  if (!value.is_number_integer()) return std::nullopt;
  auto number = value.get<std::int64_t>();
  if (number < min || number > max) return std::nullopt;
  return number;
}

void body_reader::reject(std::string_view name, const std::string& why) {
  // Always throws, which is why callers can dereference a value right after a check that calls
  // this.
  throw api_error(400, "common.invalid_field", "`" + std::string(name) + "` " + why,
                  {{"field", std::string(name)}});
}

const nlohmann::json* body_reader::find(std::string_view name) const {
  auto found = m_body.find(std::string(name));
  // An explicit null is treated like a missing member, so a required reader refuses both with the
  // same message.
  if (found == m_body.end() || found->is_null()) return nullptr;
  return &*found;
}

bool body_reader::has(std::string_view name) const {
  // Unlike find, this is true for a null member. With {"note": null}, has("note") is true while
  // optional_text("note") is empty, which lets a caller tell a cleared member from one that was
  // not sent.
  return m_body.contains(std::string(name));
}

std::optional<std::string> body_reader::optional_text(std::string_view name, std::size_t max_length) const {
  const auto* value = find(name);
  if (!value) return std::nullopt;
  if (!value->is_string()) reject(name, "must be a string.");
  auto text = value->get<std::string>();
  // Only the check ignores white space; the text is returned as sent, with any spaces around it.
  if (blank(text)) reject(name, "must not be blank.");
  // Stored text ends at a NUL when read back: refused rather than cut.
  if (text.find('\0') != std::string::npos) reject(name, "must not contain NUL characters.");
  if (character_count(text) > max_length)
    reject(name, "must be at most " + std::to_string(max_length) + " characters long.");
  return text;
}

std::string body_reader::text(std::string_view name, std::size_t max_length) const {
  auto text = optional_text(name, max_length);
  if (!text) reject(name, "is required.");
  return *text;
}

std::optional<std::string> body_reader::optional_one_of(
    std::string_view name, std::initializer_list<std::string_view> choices) const {
  // The general text checks run first, so a blank value or one over 200 characters gets their
  // message instead of the list of choices.
  auto value = optional_text(name, 200);
  // The comparison is exact, including case.
  if (value && std::find(choices.begin(), choices.end(), *value) == choices.end()) {
    reject(name, "must be one of " + choices_text(choices) + ".");
  }
  return value;
}

std::string body_reader::one_of(std::string_view name,
                                std::initializer_list<std::string_view> choices) const {
  auto value = optional_one_of(name, choices);
  if (!value) reject(name, "is required.");
  return *value;
}

std::optional<bool> body_reader::optional_boolean(std::string_view name) const {
  const auto* value = find(name);
  if (!value) return std::nullopt;
  if (!value->is_boolean()) reject(name, "must be true or false.");
  return value->get<bool>();
}

bool body_reader::boolean(std::string_view name) const {
  auto value = optional_boolean(name);
  if (!value) reject(name, "is required.");
  return *value;
}

std::optional<std::int64_t> body_reader::optional_integer(std::string_view name, std::int64_t min,
                                                          std::int64_t max) const {
  const auto* value = find(name);
  if (!value) return std::nullopt;
  // Separates a wrong type from a wrong range. 1.5 is told it must be a whole number, while
  // 18446744073709551615 is a whole number to the parser and gets the range message below.
  if (!value->is_number_integer()) reject(name, "must be a whole number.");
  auto number = integer_within(*value, min, max);
  if (!number) reject(name, "must be from " + std::to_string(min) + " to " + std::to_string(max) + ".");
  return number;
}

std::optional<std::vector<std::string>> body_reader::optional_text_list(std::string_view name,
                                                                        std::size_t max_entries,
                                                                        std::size_t max_length) const {
  const auto* value = find(name);
  if (!value) return std::nullopt;
  if (!value->is_array()) reject(name, "must be a list of strings.");
  // The count is checked before the entries, so an oversized list is refused without copying any
  // of them.
  if (value->size() > max_entries)
    reject(name, "may hold at most " + std::to_string(max_entries) + " entries.");
  std::vector<std::string> out;
  for (const auto& entry : *value) {
    // The type test has to come first, because get<std::string> throws the JSON library's own
    // exception on another type. An entry of only spaces passes here, though optional_text would
    // refuse it.
    if (!entry.is_string() || entry.get<std::string>().empty() ||
        character_count(entry.get<std::string>()) > max_length ||
        entry.get<std::string>().find('\0') != std::string::npos) {
      reject(name,
             "must be a list of non-empty strings of at most " + std::to_string(max_length) + " characters.");
    }
    out.push_back(entry.get<std::string>());
  }
  // An empty array gives an empty list, not an absent one, so text_list accepts [] for a required
  // member.
  return out;
}

std::vector<std::string> body_reader::text_list(std::string_view name, std::size_t max_entries,
                                                std::size_t max_length) const {
  auto list = optional_text_list(name, max_entries, max_length);
  if (!list) reject(name, "is required.");
  return *list;
}

const nlohmann::json& body_reader::object(std::string_view name) const {
  const auto* value = find(name);
  if (!value || !value->is_object()) reject(name, "must be an object.");
  // Refers into the request body without a copy, so it is valid only as long as that body.
  return *value;
}

}  // namespace korvel::service
