#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/wordnet.hpp"

// The one reader of word forms over the service's lexical data, for grading, the sentences
// with a gap and a session's memory alike.
namespace korvel::service {

struct word_reading {
  std::string lemma;
  std::optional<analysis::word_class> pos;  // none where the data does not tell
};

// The dictionary forms `word` (as given: callers try the spellings they need) reads back to in
// `language`: WordNet's base forms for English, the analysers and spelling dictionaries for the
// other languages ("belle" -> "beau", "Äpfel" -> "Apfel", "pájaros" -> "pájaro").
std::vector<word_reading> word_readings(std::string_view language, std::string_view word);

}  // namespace korvel::service
