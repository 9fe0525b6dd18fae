#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "clock.hpp"
#include "db/page_request.hpp"
#include "db/sqlite.hpp"

// The learner's saved words and the shared dictionary entries they point at. A shared entry is
// one word of one language (language, lemma, part of speech) with its analysis; a saved word is
// a learner's copy of it, with the passage and the page it was captured from.
namespace korvel::service {

// The CEFR levels a word may have, from the lowest, as stored.
inline constexpr std::array<std::string_view, 6> cefr_levels = {"a1", "a2", "b1", "b2", "c1", "c2"};

// Whose words a call sees: the learner's, within the active learning profile. Profiles are
// one per target language, so the active profile's words are those of its language; a learner
// without an active profile sees every word of theirs.
struct word_scope {
  std::string learner_id;
  std::optional<std::string> language;
};
word_scope active_word_scope(connection& db, const std::string& learner_id);

// A word as the learner saves it: the entry it names (language, lemma, part of speech), what
// the learner says about it and where they captured it.
struct new_word {
  std::string language;  // lower-case
  std::string lemma;
  std::string part_of_speech;  // empty: none given
  std::optional<std::string> cefr_level;
  std::optional<std::string> context;
  // The analysis members (a partial Vocabulary: definition, level, examples...), kept with the
  // learner's saved word as sent. Their nested shapes are open, so they stay a document.
  nlohmann::json analysis = nlohmann::json::object();
  std::optional<std::string> profile_id;
  std::optional<std::string> source_text;
  std::optional<std::string> source_platform;
  std::optional<std::string> source_host;
  std::optional<std::string> source_url;
  std::optional<std::string> capture_surface;
};

// A shared entry as one learner sees it: the word with the analysis they saved it with.
struct vocabulary_entry {
  std::int64_t id = 0;
  std::string language;
  std::string lemma;
  nlohmann::json analysis = nlohmann::json::object();
};

// A learner's saved word.
struct user_word {
  std::int64_t id = 0;
  unix_seconds created_at = 0;
  std::optional<std::string> source_platform;
  std::optional<std::string> source_title;
  std::optional<std::string> source_host;
  std::optional<std::string> source_url;
  std::optional<std::string> source_text;  // the passage it was captured in
  vocabulary_entry entry;
};

struct saved_word {
  user_word word;
  bool created;  // false: the learner had already saved this entry
};
// Saves a word; saving an entry the learner already has gives the word saved before, so a
// repeated save never makes a second copy. Nothing when `profile_id` names no profile of the
// learner's (another learner's profile is treated as one that does not exist).
std::optional<saved_word> save_word(connection& db, const std::string& learner_id, const new_word& word,
                                    unix_seconds now);

// The learner's saved word by id, in any of their profiles.
std::optional<user_word> find_word(connection& db, const std::string& learner_id, std::string_view id);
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
template <typename Item>
struct word_page {
  std::vector<Item> items;
  std::int64_t total;
};
word_page<user_word> list_words(connection& db, const word_scope& scope, const word_filter& filter,
                                const page_request& page);
word_page<vocabulary_entry> list_vocabularies(connection& db, const word_scope& scope,
                                              const page_request& page);

// Keys of one column with their word counts.
using key_counts = std::vector<std::pair<std::string, std::int64_t>>;

// What the learner's words in scope add up to.
struct word_statistics {
  std::int64_t total_words = 0;
  std::int64_t added_this_week = 0;
  std::int64_t added_this_month = 0;
  double avg_per_day = 0;                       // rounded to two places
  key_counts cefr_distribution;                 // from a1 to c2, levels with words only
  key_counts context_distribution;              // largest first, then by key
  key_counts source_distribution;               // largest first, then by key
  std::optional<std::string> vocabulary_level;  // "A1".."C2", once five words have a level
  // The title held for the heaviest band above the A levels, with that band.
  struct title {
    std::string code;
    std::string cefr_level;
  };
  std::optional<title> learner_title;
};
word_statistics word_stats(connection& db, const word_scope& scope, unix_seconds now);

// Milliseconds since the epoch of an ISO 8601 time with a zone ("2026-06-14T22:00:00.000Z",
// "2026-06-15T00:00:00+02:00"); nothing for any other text.
std::optional<std::int64_t> parse_iso_time_ms(std::string_view text);

}  // namespace korvel::service
