#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "db/sqlite.hpp"

// A saved word as the exercise builder sees it: the shared entry's analysis and the learner's
// own passage.
namespace korvel::service {

struct practice_word {
  std::int64_t id = 0;             // the saved word (user_vocabulary)
  std::int64_t vocabulary_id = 0;  // its shared entry
  std::string language;
  std::string lemma;
  std::string part_of_speech;
  std::string definition;
  std::string context;  // the entry's topic tag, if any
  std::vector<std::string> synonyms;
  std::vector<std::string> opposites;
  std::vector<std::string> examples;
  std::string article_form;  // a noun with its indefinite article ("an apple"), if the entry gives one
  bool informal = false;
  bool formal = false;
  std::string passage;      // the text the learner saved it from
  std::string translation;  // its meaning in the learner's native language, if the analysis gave one
};

// Whether two saved words of one language carry the same meaning (the same definition) under
// different lemmas ("voiture" and "bagnole"): either answers what asks for the other.
bool same_meaning(const practice_word& a, const practice_word& b);

// The parts of a saved entry (the analysis as stored) the exercises use, with its translation
// into `native_language`; ids, lemma, class and passage are left to the caller.
practice_word practice_word_of_entry(const nlohmann::json& entry, const std::string& native_language = "");

// A saved entry's translation into `language`, empty where the analysis gave none.
std::string translation_of_entry(const nlohmann::json& entry, const std::string& language);

// The saved words of these ids, in the order given (ids that are gone are skipped), with their
// translations into `native_language`.
std::vector<practice_word> load_practice_words(connection& db, const std::vector<std::int64_t>& ids,
                                               const std::string& native_language = "");

}  // namespace korvel::service
