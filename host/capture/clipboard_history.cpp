/*
 * Maintains the newest-first list of recent texts and builds the JSON form of a capture.
 */
#include "capture/clipboard_history.hpp"

#include <algorithm>

namespace korvel::capture {

bool record_text(ClipboardHistory& history, std::string_view text) {
  auto& entries = history.entries;
  if (!entries.empty() && entries.front() == text) return false;
  // Erasing comes before inserting, or the new entry would go too: recording A into [B, A] gives
  // [A, B]. `text` must not view an entry of this history.
  std::erase(entries, text);
  entries.insert(entries.begin(), std::string(text));
  if (entries.size() > history_limit) entries.resize(history_limit);
  return true;
}

nlohmann::json capture_to_json(const ClipboardCapture& capture) {
  return {{"text", capture.text},
          {"sourceUrl", capture.source_url ? nlohmann::json(*capture.source_url) : nlohmann::json(nullptr)}};
}

}  // namespace korvel::capture
