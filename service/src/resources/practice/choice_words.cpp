#include "resources/practice/choice_words.hpp"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "analysis/recent_cache.hpp"
#include "analysis/wordnet.hpp"
#include "resources/practice/exercise_items.hpp"
#include "resources/practice/sentences.hpp"

namespace korvel::service {

namespace {

// Glosses of senses no learner should be handed as a plain choice.
constexpr std::string_view marked_glosses[] = {"offensive", "derogatory", "disparaging",
                                               "slur",      "vulgar",     "obscene"};
// Usage domains of the same senses.
constexpr std::string_view marked_domains[] = {"slur", "obscenity", "vulgarism", "disparagement"};

bool contains_any(std::string_view text, const auto& parts) {
  return std::any_of(std::begin(parts), std::end(parts),
                     [&](std::string_view part) { return text.find(part) != std::string_view::npos; });
}

bool judge(const analysis::wordnet& lexicon, const std::string& key) {
  for (auto pos : analysis::all_word_classes) {
    bool first = true;
    for (auto offset : lexicon.senses(key, pos)) {
      auto sense = lexicon.read_synset(offset, pos);
      if (!sense) continue;
      // A word whose commonest sense is a name ("Arizona", "Jew", "American"); a word that is
      // only sometimes one ("friend", "song") stays.
      for (const auto& written : sense->words) {
        if (first && written != lower_text(written) && lower_text(written) == key) return false;
      }
      first = false;
      if (contains_any(sense->definition, marked_glosses)) return false;
      // An abbreviation: the initials of another name of the sense ("rbi", "run batted in").
      for (const auto& written : sense->words) {
        auto parts = words_in(lower_text(written));
        std::string initials;
        for (const auto& part : parts) initials += part.lower.substr(0, 1);
        if (parts.size() >= 2 && initials == key) return false;
      }
      for (const auto& pointer : sense->pointers) {
        if (pointer.symbol != ";u") continue;
        auto domain = lexicon.read_synset(pointer.offset, pointer.pos);
        if (!domain) continue;
        for (const auto& name : domain->words) {
          if (contains_any(name, marked_domains)) return false;
        }
      }
    }
  }
  return true;
}

// The words the database derives from a one-word `lemma` in any of its classes ("complaint"
// from "complain").
std::vector<std::string> derived_from(const analysis::wordnet& lexicon, const std::string& lemma) {
  std::vector<std::string> derived;
  for (auto pos : analysis::all_word_classes) {
    for (auto& [relative, relative_pos] : derivations_of(lexicon, lemma, pos)) derived.push_back(relative);
  }
  return derived;
}

// The word spans of `text` that hold `lemma` (or, with `derived`, one of those words), as byte
// ranges.
std::vector<std::pair<std::size_t, std::size_t>> spans_of(std::string_view text, std::string_view lemma,
                                                          const analysis::wordnet* lexicon,
                                                          const std::vector<std::string>& derived = {}) {
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  auto parts = words_in(lower_text(lemma));
  if (parts.empty()) return spans;
  auto words = words_in(text);
  for (std::size_t i = 0; i + parts.size() <= words.size(); ++i) {
    bool match = is_form_of(words[i].lower, parts[0].lower, lexicon) ||
                 std::any_of(derived.begin(), derived.end(), [&](const auto& relative) {
                   return is_form_of(words[i].lower, relative, lexicon);
                 });
    for (std::size_t k = 1; k < parts.size() && match; ++k) match = words[i + k].lower == parts[k].lower;
    if (match) spans.emplace_back(words[i].begin, words[i + parts.size() - 1].end);
  }
  return spans;
}

}  // namespace

bool fit_for_choices(const analysis::wordnet& lexicon, std::string_view lemma) {
  std::string key = lower_text(lemma);
  std::replace(key.begin(), key.end(), ' ', '_');
  // The verdicts of the words met lately: a session asks about the same few hundred words again.
  static analysis::recent_cache<std::pair<const analysis::wordnet*, std::string>, bool> judged(4096);
  std::pair entry{&lexicon, key};
  if (auto found = judged.find(entry)) return *found;
  return *judged.keep(entry, judge(lexicon, key));
}

bool holds_word(std::string_view text, std::string_view lemma, const analysis::wordnet* lexicon) {
  return !spans_of(text, lemma, lexicon).empty();
}

bool spelt_alike(std::string_view a, std::string_view b) {
  auto x = characters_of(lower_text(a)), y = characters_of(lower_text(b));
  auto shorter = std::min(x.size(), y.size());
  // A compound of the word ("Hausgarten" of "Garten"), or the word of it.
  const auto& whole = x.size() < y.size() ? y : x;
  const auto& part = x.size() < y.size() ? x : y;
  if (part.size() >= 3 && std::search(whole.begin(), whole.end(), part.begin(), part.end()) != whole.end())
    return true;
  std::size_t stem = std::max<std::size_t>(4, shorter >= 2 ? shorter - 2 : 0);
  if (shorter < stem) return false;
  return std::equal(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(stem), y.begin());
}

std::string masked(std::string_view text, std::string_view lemma, const analysis::wordnet* lexicon) {
  std::string out(text);
  auto one_word = words_in(lemma).size() == 1;
  auto spans =
      spans_of(text, lemma, lexicon,
               lexicon && one_word ? derived_from(*lexicon, lower_text(lemma)) : std::vector<std::string>{});
  for (auto span = spans.rbegin(); span != spans.rend(); ++span)
    out = with_blank(out, span->first, span->second);
  return out;
}

}  // namespace korvel::service
