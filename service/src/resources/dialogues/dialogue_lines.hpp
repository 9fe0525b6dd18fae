#pragma once

#include <array>
#include <string_view>

// The conversational lines that join the real sentences of a dialogue, one table per target
// language. "{topic}" stands for the theme's name and "{word}" for a saved word (or, in
// `same_as`, a synonym of it); every other character is said as written.
namespace korvel::service {

struct dialogue_lines {
  std::string_view opener;                     // the partner opens: shall we go over the theme?
  std::string_view opener_without_topic;       // the same for a theme that has no name here
  std::string_view first;                      // before the first sentence
  std::array<std::string_view, 4> connectors;  // before each later sentence, in turn
  std::string_view ask;                        // what does "{word}" mean?
  std::string_view about;                      // and "{word}"? (a word no sentence holds)
  // Before a word's saved definition. Empty where the saved definitions are not in this
  // language (the analysis defines words of other languages in English), so none is said.
  std::string_view answer;
  std::string_view same_as;      // the word is much like "{word}", a synonym in its language
  std::string_view closing;      // before every saved item is said once more
  std::string_view last_joiner;  // before the last item of that list
  // Spanish "y" becomes "e" before an "i" sound ("pan e higo"); empty in the other languages.
  std::string_view last_joiner_before_i;
};

// The lines of a target language; none for a language without them (no dialogue is written
// in it, rather than one that speaks another language between its sentences).
const dialogue_lines* dialogue_lines_for(std::string_view language);

}  // namespace korvel::service
