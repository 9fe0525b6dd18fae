#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analysis/wordnet.hpp"

// Which WordNet sense a passage means: the word's class read from its neighbours, then each sense
// of that class scored by how much of the passage its signature shares (its gloss, examples and
// words, and those of the synsets it points to: broader and narrower terms, parts, derived words,
// topics), each shared word weighted by how rare it is in the glosses, plus how often the sense
// is met in the sense-tagged corpus, less for a sense of a game, a trade or an institution the
// passage does not speak of.
namespace korvel::analysis {

// The words of a passage that can tell its senses apart, each with its base forms as the keys it
// matches by and a weight (rarer words weigh more).
class passage_context {
 public:
  // `passage` less `selection` (its words are the ones being read, not context) and function words.
  passage_context(const wordnet& database, std::string_view passage, std::string_view selection);
  // The same context with more words (renderings of a foreign passage's words, for example).
  void add(const wordnet& database, std::string_view word);
  bool empty() const { return m_words.empty(); }

  struct key {
    std::string text;
    double share = 1;  // of the word's weight: less for a broader or another word of its sense
  };
  struct word {
    std::vector<key> keys;
    double weight = 0;
  };
  const std::vector<word>& words() const { return m_words; }

 private:
  std::vector<word> m_words;
};

struct sense_fit {
  std::size_t index = 0;  // into the senses given
  double score = 0;       // comparable across lemmas: the overlap plus the frequency prior
  double margin = 0;      // how far the runner-up stays behind (infinite with one sense)
  std::size_t runner_up = 0;
  double evidence = 0;  // what the passage's words add to the sense chosen (0: its prior chose it)
};

// The sense of `senses` (those of `lemma` in `pos`, in the index's order) that fits `context` best.
// `senses` must not be empty.
sense_fit best_sense(const wordnet& database, std::string_view lemma, word_class pos,
                     const std::vector<synset>& senses, const passage_context& context);

// Whether the sense `fit` chose can be shown as the passage's: its words meet the sense, or the
// tagged corpus makes it plain (the sense holds two thirds of the word's uses in its class).
bool sense_is_supported(const wordnet& database, std::string_view lemma, word_class pos,
                        const sense_fit& fit);

// Whether the tagged corpus meets `sense` of `lemma` in `pos` as its commonest sense or in a
// quarter of the word's uses in the class.
bool is_common_sense(const wordnet& database, std::string_view lemma, word_class pos, const synset& sense);

// The words that name `sense` or its near neighbours (its broader, narrower and similar synsets,
// derived words): lower case, spaces between the parts of a collocation.
std::set<std::string> words_near(const wordnet& database, const synset& sense);

// The class the word at `position` of the sentence's words (lower case, in order) has there,
// among `possible` (its classes in WordNet); nothing when the neighbours say nothing.
std::optional<word_class> class_in_sentence(const wordnet& database, const std::vector<std::string>& words,
                                            std::size_t position, std::size_t length,
                                            const std::vector<word_class>& possible);

// Whether `word` is one of `list`.
inline bool in_list(std::string_view word, std::initializer_list<std::string_view> list) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

}  // namespace korvel::analysis
