#include "capture/tray_menu_model.hpp"

#include <array>
#include <charconv>
#include <cstdint>

#include "capture/capture_text.hpp"
#include "src/lib/command_args.hpp"

namespace korvel::capture {
namespace {

constexpr std::size_t summary_length = 48;

platform::error type_error(const nlohmann::json& found, std::string_view expected) {
  return platform::fail(json_kind_error(found, expected));
}

constexpr std::array<std::string_view, 6> field_keys = {"open",  "capture",        "quit",
                                                        "empty", "quitOnboarding", "showQuitOnboarding"};

// The value of each field, in the table's order; null where a key is missing.
using field_values = std::array<const nlohmann::json*, 6>;

// Like the JSON reader: first a value of the wrong kind, then a missing field.
platform::result<TrayLabels> read_fields(const field_values& values) {
  std::string TrayLabels::*texts[] = {&TrayLabels::open, &TrayLabels::capture, &TrayLabels::quit,
                                      &TrayLabels::empty, &TrayLabels::quit_onboarding};
  for (std::size_t i = 0; i < 5; ++i) {
    if (values[i] && !values[i]->is_string()) return type_error(*values[i], "a string");
  }
  if (values[5] && !values[5]->is_boolean()) return type_error(*values[5], "a boolean");
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!values[i]) return platform::fail("missing field `" + std::string(field_keys[i]) + "`");
  }
  TrayLabels labels;
  for (std::size_t i = 0; i < 5; ++i) labels.*texts[i] = values[i]->get<std::string>();
  labels.show_quit_onboarding = values[5]->get<bool>();
  return labels;
}

}  // namespace

platform::result<TrayLabels> read_tray_labels(const nlohmann::json& value) {
  field_values values{};
  if (value.is_array()) {
    if (value.size() != values.size()) {
      return platform::fail("invalid length " + std::to_string(value.size()) +
                            ", expected struct TrayLabels with 6 elements");
    }
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = &value[i];
    return read_fields(values);
  }
  if (!value.is_object()) return type_error(value, "struct TrayLabels");
  for (std::size_t i = 0; i < values.size(); ++i) {
    const auto found = value.find(field_keys[i]);
    if (found != value.end()) values[i] = &*found;
  }
  return read_fields(values);
}

std::vector<tray_menu_entry> tray_menu_entries(const std::vector<std::string>& summaries,
                                               std::string_view shortcut_display, const TrayLabels& labels) {
  std::vector<tray_menu_entry> entries;
  for (std::size_t i = 0; i < summaries.size(); ++i) {
    entries.push_back({"clip-" + std::to_string(i), summaries[i]});
  }
  if (summaries.empty()) entries.push_back({"empty", labels.empty, false});
  entries.push_back({"", "", false, true});
  entries.push_back({"open", labels.open});
  entries.push_back({"capture", labels.capture + "\t" + std::string(shortcut_display)});
  if (labels.show_quit_onboarding) entries.push_back({"quit-onboarding", labels.quit_onboarding});
  entries.push_back({"quit", labels.quit});
  return entries;
}

std::string summarize(std::string_view text) {
  std::string_view line;
  for (std::size_t start = 0; start <= text.size();) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    auto candidate = text.substr(start, end - start);
    if (end < text.size() && !candidate.empty() && candidate.back() == '\r') candidate.remove_suffix(1);
    candidate = trim_white_space(candidate);
    if (!candidate.empty()) {
      line = candidate;
      break;
    }
    start = end + 1;
  }

  // Cut after the 48th character: count lead bytes, never split a sequence.
  std::size_t characters = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if ((static_cast<std::uint8_t>(line[i]) & 0xC0) == 0x80) continue;
    if (characters == summary_length) return std::string(line.substr(0, i)) + "\u2026";
    ++characters;
  }
  return std::string(line);
}

std::optional<std::size_t> history_index_of(std::string_view id) {
  constexpr std::string_view prefix = "clip-";
  if (!id.starts_with(prefix)) return std::nullopt;
  auto digits = id.substr(prefix.size());
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
  std::size_t index = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return index;
}

}  // namespace korvel::capture
