#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "resources/practice/exercise_items.hpp"
#include "resources/practice/practice_phrase.hpp"

namespace korvel::analysis {
class wordnet;
}

// What a session has shown so far, item by item: every text of the prompts and every answer
// the feedback gave back. An item whose answer is among them asks for what the learner has
// just been told, so it does not belong later in the same session.
namespace korvel::service {

class session_memory {
 public:
  // `lexicon`: the English WordNet for an English session (forms count: "made" shows "make"),
  // else null: the words of other languages are read back to their lemmas by the lexical data
  // ("belle" shows "beau"). `words`: the session's saved words, of its language; a word shown
  // shows the others of the same meaning too ("voiture" tells "bagnole").
  explicit session_memory(const analysis::wordnet* lexicon, const std::vector<practice_word>& words = {});

  // Whether an answer of `item` (the word, meaning or sentence it asks for) was shown.
  bool gives_away(const item_draft& item) const;
  // Whether `text` (a word or a longer text) was shown.
  bool has_shown(const std::string& text) const;
  void remember(const item_draft& item);

 private:
  void remember_text(const std::string& text);
  // A word (lower case, `written` as the text writes it) and the lemmas it reads back to, lower case.
  std::vector<std::string> lemmas_of(const std::string& lower, const std::string& written) const;
  // The lemmas of the saved words of the same meaning as a word of `text`.
  std::vector<std::string> kin_in(const std::string& text) const;

  const analysis::wordnet* m_lexicon;
  std::string m_language;  // read by the lexical data when there is no lexicon; "" for none
  mutable std::map<std::string, std::vector<std::string>> m_read;  // written word -> its lemmas
  std::map<std::string, std::vector<std::string>> m_kin;  // lower-case lemma -> lemmas of its meaning
  std::set<std::string> m_words;  // the words shown, lower case, with their base forms
  std::string m_shown;            // every text shown, as written, one per line
  std::string m_comparable;       // the same, folded as answers are compared
  // The words on either side of each gap shown ("the ancient", "outside the"), folded: a
  // sentence read with a gap is a sentence shown.
  std::vector<std::pair<std::string, std::string>> m_gaps;
};

// The texts an item asks the learner for: the word or text typed, the option to pick, the
// value of each pair. A register label is no answer of its own.
std::vector<std::string> answers_of(const item_draft& item);

// The items in their order, without those that ask for something an earlier one showed.
std::vector<item_draft> without_given_away(std::vector<item_draft> items, const analysis::wordnet* lexicon,
                                           const std::vector<practice_word>& words);

// A session's items: one each for the first of the learner's phrases (up to
// session_phrase_count), spread evenly among the word items that fill the rest, with nothing
// asked that an earlier item showed.
inline constexpr std::size_t session_item_count = 20;
inline constexpr std::size_t session_phrase_count = 5;
std::vector<item_draft> compose_session(const std::vector<practice_word>& words,
                                        const std::vector<practice_phrase>& phrases,
                                        const analysis::wordnet* lexicon, std::mt19937& random,
                                        const std::set<std::string, std::less<>>& preferred = {});

}  // namespace korvel::service
