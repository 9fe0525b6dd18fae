#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "clock.hpp"
#include "db/sqlite.hpp"

namespace korvel::service {

inline constexpr unix_seconds pairing_code_seconds = 120;
// Codes handed out and not yet claimed, at most; anyone can ask for one.
inline constexpr int max_waiting_pairing_codes = 1000;

// A new pairing code for a browser extension, "ABC-DEF", valid for two minutes; the
// learner claims it with POST /v1/capture-keys/pairings/{code}/claim. Nothing while
// too many codes are waiting.
std::optional<std::string> create_pairing_code(connection& db, std::string_view label, unix_seconds now);

// The code as it is stored: its letters and digits, upper-case ("abc·def " -> "ABCDEF").
std::string normalize_pairing_code(std::string_view typed);

}  // namespace korvel::service
