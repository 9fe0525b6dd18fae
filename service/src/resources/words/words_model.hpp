#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "clock.hpp"
#include "db/sqlite.hpp"
#include "http/api_error.hpp"

// The learner's saved words and the shared dictionary entries they point at. A shared entry is
// one word of one language (language, lemma, part of speech) with its analysis; a saved word is
// a learner's copy of it, with the passage and the page it was captured from.
namespace korvel::service {

// Whose words a call sees: the learner's, within the active learning profile. Profiles are
// one per target language, so the active profile's words are those of its language; a learner
// without an active profile sees every word of theirs.
struct word_scope {
  std::string learner_id;
  std::optional<std::string> language;
};
word_scope active_word_scope(connection& db, const std::string& learner_id);

struct saved_word {
  nlohmann::json word;  // a UserVocabulary
  bool created;         // false: the learner had already saved this entry
};
// Validates a save body (400 for a bad one) and saves it; saving an entry the learner
// already has gives the word saved before, so a repeated save never makes a second copy.
saved_word save_word(connection& db, const std::string& learner_id, const nlohmann::json& payload,
                     unix_seconds now);

// The learner's saved word by id, in any of their profiles.
std::optional<nlohmann::json> find_word(connection& db, const std::string& learner_id, std::string_view id);
bool delete_word(connection& db, const std::string& learner_id, std::string_view id);
// Deletes those of the ids that are the learner's; gives how many went.
std::int64_t delete_words(connection& db, const std::string& learner_id, const std::vector<std::string>& ids);

struct word_filter {
  std::vector<std::string> cefr_levels;
  std::vector<std::string> contexts;
  std::vector<std::string> vocabulary_ids;
  std::optional<std::int64_t> created_since_ms;
  std::optional<std::string> source_platform;
  std::optional<std::string> source_title;
  bool newest_first = true;
};
struct word_page {
  nlohmann::json items;
  std::int64_t total;
};
word_page list_words(connection& db, const word_scope& scope, const word_filter& filter,
                     const page_request& page);
word_page list_vocabularies(connection& db, const word_scope& scope, const page_request& page);
// A VocabularyStats of the words in scope.
nlohmann::json word_stats(connection& db, const word_scope& scope, unix_seconds now);

// Milliseconds since the epoch of an ISO 8601 time with a zone ("2026-06-14T22:00:00.000Z",
// "2026-06-15T00:00:00+02:00"); nothing for any other text.
std::optional<std::int64_t> parse_iso_time_ms(std::string_view text);

}  // namespace korvel::service
