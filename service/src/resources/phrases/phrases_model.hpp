#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "clock.hpp"
#include "db/sqlite.hpp"
#include "http/api_error.hpp"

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
phrase_languages phrase_languages_of(connection& db, const std::string& learner_id,
                                     std::string_view accept_language);

// Validates a save body (400 for a bad one) and saves it as a new phrase; gives the UserPhrase.
nlohmann::json save_phrase(connection& db, const std::string& learner_id, const phrase_languages& languages,
                           const nlohmann::json& body, unix_seconds now);

struct phrase_filter {
  std::optional<std::string> function;
  std::optional<std::string> register_name;  // of the rendering in use
  std::optional<std::string> kind;           // of the rendering in use
  std::optional<std::string> search;         // in the source text or any rendering, any case
};
struct phrase_page {
  nlohmann::json items;
  std::int64_t total;
};
// The learner's phrases in `target_language` (every language when none), newest first.
phrase_page list_phrases(connection& db, const std::string& learner_id,
                         const std::optional<std::string>& target_language, const phrase_filter& filter,
                         const page_request& page);

// The learner's phrase by id, in any of their profiles.
std::optional<nlohmann::json> find_phrase(connection& db, const std::string& learner_id, std::string_view id);
bool delete_phrase(connection& db, const std::string& learner_id, std::string_view id);
// Makes the rendering at `index` the one in use; 400 when the phrase has no such rendering.
std::optional<nlohmann::json> select_rendering(connection& db, const std::string& learner_id,
                                               std::string_view id, std::int64_t index);

// The phrase's practice history (a PhraseLog), nothing when the learner has no such phrase.
std::optional<nlohmann::json> phrase_log(connection& db, const std::string& learner_id, std::string_view id);

}  // namespace korvel::service
