#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis/lexicon_analyzer.hpp"

// The analysis of a phrase: what it is for (when the lexical database knows it as a fixed
// expression) and its renderings in the learner's other languages: the dictionaries' entries
// for the whole phrase, and nothing where no dictionary has it.
namespace korvel::analysis {

// What stands for the learner's own words in a rendering ("to do sth.", "I'd be grateful if …");
// a rendering with one is a frame.
inline constexpr std::string_view rendering_gaps[] = {"…",    "...",  "sth.", "sb.",
                                                      "etw.", "jdn.", "jdm.", "jds."};

struct phrase_request {
  std::string source_text;
  std::string language = "en";                // the phrase's language
  std::vector<std::string> target_languages;  // where renderings are wanted
};

// `sourceText`, `function` (when known) and `renderings`. Throws unknown_word when no data
// knows any word of the phrase.
nlohmann::json analyze_phrase(lexicon_analyzer& lexicon, const phrase_request& request);

}  // namespace korvel::analysis
