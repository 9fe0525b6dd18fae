#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clock.hpp"
#include "db/page_request.hpp"
#include "db/sqlite.hpp"
#include "resources/practice/schedule.hpp"

// The learner's phrasebook: phrases they want to be able to say, each saved with the
// renderings they chose, in the learning profile (target language) that was active when they
// saved it. A phrase's practice history (box, due time, reviews) is kept beside it.
namespace korvel::service {

// The languages of a phrase: what the learner writes in (their native language, else the
// interface language of the request, else English) and what it is rendered in (the active
// profile's language, else English). The phrase analysis and the phrase saves share them.
struct phrase_languages {
  std::string source;
  std::string target;
  std::optional<std::string> profile_id;
};
// `interface_language` is the two-letter code the request asked for (Accept-Language), or empty.
phrase_languages phrase_languages_of(connection& db, const std::string& learner_id,
                                     std::string_view interface_language);

// One way of saying a phrase that the learner chose to keep.
struct phrase_rendering {
  std::string text;
  std::string kind;           // "fixed" or "frame"
  std::string register_name;  // "formal", "informal" or "neutral"
  std::string literalness;    // "idiom_equivalent", "near_proverb", "natural_paraphrase" or "literal"
  std::optional<std::string> back_translation;
  std::optional<std::string> frame;
  std::optional<std::string> when_to_use;
};

// A phrase as the learner saves it.
struct new_phrase {
  std::string source_text;
  std::string function;  // empty: none given
  std::vector<phrase_rendering> renderings;
};

// A saved phrase.
struct user_phrase {
  std::int64_t id = 0;
  std::string source_text;
  std::string source_language;
  std::string target_language;
  std::string function;
  std::vector<phrase_rendering> renderings;
  std::int64_t selected_index = 0;  // the rendering in use
  unix_seconds created_at = 0;
};

// Saves a new phrase in the languages given.
user_phrase save_phrase(connection& db, const std::string& learner_id, const phrase_languages& languages,
                        const new_phrase& phrase, unix_seconds now);

struct phrase_filter {
  std::optional<std::string> function;
  std::optional<std::string> register_name;  // of the rendering in use
  std::optional<std::string> kind;           // of the rendering in use
  std::optional<std::string> search;         // in the source text or any rendering, any case
};
struct phrase_page {
  std::vector<user_phrase> items;
  std::int64_t total;
};
// The learner's phrases in `target_language` (every language when none), newest first.
phrase_page list_phrases(connection& db, const std::string& learner_id,
                         const std::optional<std::string>& target_language, const phrase_filter& filter,
                         const page_request& page);

// The learner's phrase by id, in any of their profiles.
std::optional<user_phrase> find_phrase(connection& db, const std::string& learner_id, std::string_view id);
bool delete_phrase(connection& db, const std::string& learner_id, std::string_view id);
// Makes the rendering at `index`, which must be one of the phrase's, the one in use.
void select_rendering(connection& db, const std::string& learner_id, std::int64_t id, std::int64_t index);

// The phrase's practice history, nothing when the learner has no such phrase.
std::optional<review_history> phrase_log(connection& db, const std::string& learner_id, std::string_view id);

}  // namespace korvel::service
