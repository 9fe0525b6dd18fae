#pragma once
// The tray menu as data: the translated labels, the entries in their order, the
// summary of a history text and the history index of a `clip-<index>` id. The tray
// icon turns the entries into a real menu.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/capture_state.hpp"
#include "platform/result.hpp"
#include "platform/tray.hpp"

namespace korvel::capture {

// Reads the `labels` argument: an object holding all six keys (`open`, `capture`,
// `quit`, `empty`, `quitOnboarding` as strings, `showQuitOnboarding` as a boolean;
// other keys ignored), or an array of exactly six values in that order. A failure
// carries the JSON reader's reason ("missing field `empty`", "invalid type: ...").
platform::result<TrayLabels> read_tray_labels(const nlohmann::json& value);

using tray_menu_entry = platform::tray_menu_item;

// The menu, top to bottom: one entry per history summary (newest first) or the
// disabled placeholder, a separator, open, capture with the shortcut after a TAB,
// quit onboarding when asked for, quit.
std::vector<tray_menu_entry> tray_menu_entries(const std::vector<std::string>& summaries,
                                               std::string_view shortcut_display, const TrayLabels& labels);

// The menu text of a history entry: its first line with characters besides white
// space, trimmed, cut to 48 characters with "…" after a longer line.
std::string summarize(std::string_view text);

// The history index named by a menu id "clip-<index>" (an optional "+" before the
// digits), or nothing for any other id.
std::optional<std::size_t> history_index_of(std::string_view id);

}  // namespace korvel::capture
