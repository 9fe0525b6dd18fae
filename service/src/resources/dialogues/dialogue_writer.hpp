#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "resources/practice/practice_word.hpp"

namespace korvel::analysis {
class wordnet;
}

// Writes a short conversation out of a learner's saved words of one theme. Every line that
// carries a saved word is a real sentence (the passage the word was saved from, the examples
// saved with it, WordNet's examples of its senses) or the word's saved definition; the few
// lines around them come from the conversational lines of the target language
// (dialogue_lines). The learner's saved phrases are marked where those sentences hold them.
namespace korvel::service {

// The fewest saved words of a theme a dialogue is written from.
inline constexpr int dialogue_required_words = 4;

// A saved phrase as the writer looks for it.
struct dialogue_phrase {
  std::int64_t id = 0;  // the saved phrase (user_phrase)
  std::string text;     // the rendering in use, in the target language
  std::string gloss;    // what the learner wrote for it, in their language (empty: none to show)
};

struct dialogue_setting {
  std::string language;      // the target language the words are in
  std::string topic;         // the theme's name in the target language ("food")
  std::string learner_name;  // speaker labels
  std::string partner_name;
  // Saved word id -> its translation into the learner's native language, where the bilingual
  // data gave one; each turn's translation line glosses the saved words it holds.
  std::map<std::int64_t, std::string> translations;
};

struct written_dialogue {
  std::string title;
  nlohmann::json turns;  // DialogueTurn objects; span offsets count UTF-16 code units as the program does
};

// The dialogue, or nothing when the words give too little real material (fewer than two
// lines that hold a saved word) or the target language has no conversational lines. The same
// words, phrases and data always give the same dialogue. `lexicon` is the English WordNet
// (null: only the learner's own sentences).
std::optional<written_dialogue> write_dialogue(const std::vector<practice_word>& words,
                                               const std::vector<dialogue_phrase>& phrases,
                                               const analysis::wordnet* lexicon,
                                               const dialogue_setting& setting);

// Length of a UTF-8 text in UTF-16 code units (how the program counts characters).
std::size_t utf16_length(std::string_view text);

}  // namespace korvel::service
