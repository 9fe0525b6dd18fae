#pragma once

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "resources/practice/exercise_items.hpp"
#include "resources/practice/practice_phrase.hpp"
#include "resources/practice/practice_word.hpp"

// Exercise items of the five phrase types, built from the learner's saved phrases. Each phrase
// of a session gets one item, of the phrase type used least so far that the phrase supports
// (the type fewest of the session's phrases support first); a phrase that supports none gets
// no item.
namespace korvel::service {

// The rendering with the letters of each word vanishing from its end: the higher the phrase's
// box, the fewer are shown (box 1 half of each word, box 2 a third, box 3 the first letter,
// boxes 4 and 5 none). Hidden letters are underscores; spaces and punctuation stay.
std::string vanishing_skeleton(const std::string& text, int box);

// The makers of the phrase types (exercise_types), in their order: recognising the rendering
// among others, putting its pieces in order, recalling it from its vanishing letters, saying it,
// and using a pattern with one of the learner's nouns.
std::optional<item_draft> make_phrase_recognition(const practice_phrase& p, maker_context& c);
std::optional<item_draft> make_phrase_order(const practice_phrase& p, maker_context& c);
std::optional<item_draft> make_phrase_vanishing_cue(const practice_phrase& p, maker_context& c);
std::optional<item_draft> make_phrase_production(const practice_phrase& p, maker_context& c);
std::optional<item_draft> make_phrase_slot_swap(const practice_phrase& p, maker_context& c);

// Items for the first `count` of `phrases` (in their practice order); every phrase of
// `phrases` may lend its rendering as a wrong option, and `words` their nouns to a pattern's
// slot (an English pattern, when `lexicon`, the English WordNet, can tell which nouns fit).
// The items that offer choices come last: their options show other phrases' renderings.
std::vector<item_draft> compose_phrase_items(const std::vector<practice_phrase>& phrases, std::size_t count,
                                             const std::vector<practice_word>& words, std::mt19937& random,
                                             const analysis::wordnet* lexicon);

}  // namespace korvel::service
