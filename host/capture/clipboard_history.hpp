#pragma once
// The rules of the recent-text history and the JSON form of a capture.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

#include "capture/capture_state.hpp"

namespace korvel::capture {

inline constexpr std::size_t history_limit = 10;

// Puts `text` (trimmed, non-empty) in front of the history, removing an equal
// entry and the entries beyond the tenth. Answers false, changing nothing, when
// the text is the newest entry already.
bool record_text(ClipboardHistory& history, std::string_view text);

// {"text": ..., "sourceUrl": ... or null}
nlohmann::json capture_to_json(const ClipboardCapture& capture);

}  // namespace korvel::capture
