#pragma once

#include <string>
#include <string_view>

#include "analysis/wordnet.hpp"

// An estimate of the CEFR level at which a learner of English usually meets a word,
// from what the lexical database can tell about how common the word is:
//
//   score = log2(1 + tagged)     how often its senses were tagged in the sense-tagged corpus
//         + log2(1 + glossed)    how often it occurs in the database's own definitions and examples
//         + log2(senses)         how many senses it has (common words gather many)
//         + 1.5                  when its sense is a concrete everyday thing (food, animal,
//                                artefact, body, plant, person), which courses teach early
//
// and the level is the first of a1 >= 14, a2 >= 11, b1 >= 9, b2 >= 7, c1 >= 4.5, else c2.
// The cut-offs were set so that familiar reference words fall where course books put them
// ("house" a1, "decide" a2, "comprehensive" b2, "mitigate" c1, "ubiquitous" c2).
namespace korvel::analysis {

struct level_signals {
  int tagged = 0;
  int glossed = 0;
  int senses = 0;
  bool everyday_thing = false;
};

double level_score(const level_signals& signals);
std::string cefr_level(const level_signals& signals);

// The signals of a lemma, its class and the lexicographer file of its chosen sense.
level_signals signals_of(const wordnet& database, std::string_view lemma, std::string_view lexicographer);

}  // namespace korvel::analysis
