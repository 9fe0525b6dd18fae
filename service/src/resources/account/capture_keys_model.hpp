#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clock.hpp"
#include "db/sqlite.hpp"

// The keys of paired browser extensions and the pairing codes that make them.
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

// A browser's key as its learner sees it.
struct capture_key {
  std::string id;
  std::string label;
  std::optional<unix_seconds> last_used_at;
};
// The learner's keys that still stand, newest first.
std::vector<capture_key> standing_capture_keys(connection& db, const std::string& learner_id);
// Revokes one of the learner's standing keys; false when there is no such key.
bool revoke_capture_key(connection& db, const std::string& learner_id, const std::string& id,
                        unix_seconds now);

// The label of a stored code that is neither claimed nor expired.
std::optional<std::string> waiting_pairing_label(connection& db, const std::string& code, unix_seconds now);
// Gives the learner a key for a waiting code and marks the code claimed by it; gives the key's id.
std::string claim_pairing_code(connection& db, const std::string& learner_id, const std::string& code,
                               const std::string& label, unix_seconds now);

}  // namespace korvel::service
