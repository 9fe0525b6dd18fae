#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
  bool informal = false;
  bool formal = false;
  std::string passage;  // the text the learner saved it from
};

// The saved words of these ids, in the order given (ids that are gone are skipped).
std::vector<practice_word> load_practice_words(connection& db, const std::vector<std::int64_t>& ids);

}  // namespace korvel::service
