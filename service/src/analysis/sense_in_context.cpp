#include "analysis/sense_in_context.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "analysis/lexicon_analyzer.hpp"

namespace korvel::analysis {

namespace {

// A sense's own gloss says more about it than the glosses of the synsets it points to.
constexpr double own_gloss_weight = 1.0;
constexpr double related_gloss_weight = 0.6;
// How much a sense's count in the tagged corpus weighs against the words it shares with the
// passage: being met a hundred times more often weighs about as much as one shared word of
// middling rarity.
constexpr double frequency_weight = 0.5;
// A word's synonyms and broader terms stand for it with less weight than the word itself.
constexpr double expansion_share = 0.3;
// A sense used only in a game, a trade or an institution ("(baseball) a turn trying to get a
// hit") counts this much less when the passage shares nothing with that field: about two shared
// words of middling rarity.
constexpr double outside_field_penalty = 1.0;
// Broad senses point to hundreds of narrower ones; the first ones read are enough.
constexpr std::size_t related_synsets_read = 60;

// The forms a word of a gloss may stand for, without asking the database: itself and itself
// without a plural or verb ending ("nails" -> "nail", "striking" -> "strike").
std::vector<std::string> loose_forms(const std::string& word) {
  std::vector<std::string> forms = {word};
  auto strip = [&](std::string_view ending, std::string_view replacement) {
    if (word.size() > ending.size() + 2 && word.ends_with(ending))
      forms.push_back(word.substr(0, word.size() - ending.size()) + std::string(replacement));
  };
  if (!word.ends_with("ss")) strip("s", "");
  strip("es", "");
  strip("ies", "y");
  strip("ed", "");
  strip("ed", "e");
  strip("ing", "");
  strip("ing", "e");
  strip("ly", "");
  return forms;
}

class signature {
 public:
  // `beside`: a word whose close neighbours in `text` are left out.
  void add_text(std::string_view text, double weight, std::string_view beside = {}) {
    auto words = words_of(text);
    std::vector<bool> skipped(words.size(), false);
    for (std::size_t i = 0; i < words.size() && !beside.empty(); ++i) {
      if (words[i] != beside) continue;
      for (std::size_t j = i >= 2 ? i - 2 : 0; j <= i + 2 && j < words.size(); ++j) skipped[j] = true;
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
      const auto& w = words[i];
      if (w.size() < 3 || stop_words().contains(w) || skipped[i]) continue;
      for (auto& form : loose_forms(w)) {
        auto& kept = m_weights[form];
        kept = std::max(kept, weight);
      }
    }
  }
  // A definition that uses the word itself ("the score needed to win a match") uses it in another
  // of its senses: the words around it there describe that sense, not this one.
  void add_synset(const synset& s, double weight, std::string_view lemma = {}) {
    for (const auto& w : s.words) add_text(w, weight);  // underscores split the parts
    add_text(s.definition, weight, lemma);
    for (const auto& e : s.examples) add_text(e, weight);
  }
  // Every sense of a word holds the word itself, which tells none of them apart.
  void forget(std::string_view text) {
    for (auto& w : words_of(text)) m_weights.erase(w);
  }
  double overlap(const passage_context& context) const {
    double total = 0;
    for (const auto& word : context.words()) {
      double best = 0;
      for (const auto& key : word.keys) {
        if (auto found = m_weights.find(key.text); found != m_weights.end())
          best = std::max(best, found->second * key.share);
      }
      total += best * word.weight;
    }
    return total;
  }

 private:
  std::unordered_map<std::string, double> m_weights;
};

// The pointers whose targets describe a sense: all but opposites (which describe its contrary) and
// usage and region labels (which describe a register).
bool describes(const synset_pointer& p) {
  return p.symbol != "!" && p.symbol != ";u" && p.symbol != "-u" && p.symbol != ";r" && p.symbol != "-r";
}

signature signature_of(const wordnet& database, const synset& sense, std::string_view lemma) {
  signature result;
  result.add_synset(sense, own_gloss_weight, lemma);
  std::size_t read = 0;
  for (const auto& p : sense.pointers) {
    if (!describes(p) || read >= related_synsets_read) continue;
    if (auto related = database.read_synset(p.offset, p.pos)) {
      result.add_synset(*related, related_gloss_weight);
      ++read;
    }
  }
  result.forget(lemma);
  return result;
}

// Whether `sense` is a use of the word made only in a field (a game, a trade, an institution) of
// which the passage says nothing. A field of study is no such field: it names what a thing is
// ("(botany) a living organism"), and the thing is met everywhere.
bool outside_its_field(const wordnet& database, const synset& sense, const passage_context& context) {
  bool has_field = false;
  for (const auto& p : sense.pointers) {
    if (p.symbol != ";c") continue;
    auto field = database.read_synset(p.offset, p.pos);
    if (!field || field->lexicographer == "noun.cognition") continue;
    has_field = true;
    signature words;
    words.add_synset(*field, 1);
    if (words.overlap(context) > 0) return false;
  }
  return has_field;
}

// The class the database most often tags `word` with, over its base forms.
std::optional<word_class> main_class(const wordnet& database, const std::string& word) {
  std::optional<word_class> best;
  int best_count = -1;
  for (const auto& form : database.base_forms(word)) {
    int count = database.tagged_count(form.lemma, form.pos);
    if (count > best_count) {
      best_count = count;
      best = form.pos;
    }
  }
  return best;
}

bool can_be(const wordnet& database, const std::string& word, word_class pos) {
  auto forms = database.base_forms(word);
  return std::any_of(forms.begin(), forms.end(), [&](const base_form& f) { return f.pos == pos; });
}

// Whether `word` is an inflected form of a noun rather than the noun itself ("children", "dogs").
bool inflected_as(const wordnet& database, const std::string& word, word_class pos) {
  auto forms = database.base_forms(word);
  return std::any_of(forms.begin(), forms.end(),
                     [&](const base_form& f) { return f.pos == pos && f.lemma != word; });
}

bool is_determiner(std::string_view word) {
  if (word.empty()) return false;
  return in_list(word, {"the",  "a",       "an",    "this",  "that",    "these", "those",   "my",      "your",
                        "his",  "her",     "its",   "our",   "their",   "some",  "any",     "every",   "each",
                        "no",   "several", "many",  "few",   "another", "one",   "two",     "three",   "four",
                        "five", "six",     "seven", "eight", "nine",    "ten",   "hundred", "thousand"}) ||
         std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
         word.ends_with("'s");
}

bool is_verb_signal(std::string_view word) {
  return in_list(word,
                 {"to", "will", "would", "can",   "could",   "shall",  "should", "may",   "might", "must",
                  "do", "does", "did",   "don't", "doesn't", "didn't", "won't",  "can't", "i",     "you",
                  "we", "they", "he",    "she",   "let's",   "please", "cannot", "never"});
}

bool is_auxiliary(std::string_view word) {
  return in_list(word, {"do", "does", "did", "will", "would", "can", "could", "shall", "should", "may",
                        "might", "must"});
}

bool is_copula(std::string_view word) {
  return in_list(word, {"am", "is", "are", "was", "were", "be", "been", "being", "isn't", "aren't", "wasn't",
                        "weren't"});
}

bool is_object_start(std::string_view word) {
  return is_determiner(word) || in_list(word, {"me", "him", "them", "us", "it", "her", "yourself"});
}

}  // namespace

passage_context::passage_context(const wordnet& database, std::string_view passage,
                                 std::string_view selection) {
  auto selected = words_of(selection);
  for (const auto& w : words_of(passage)) {
    if (std::find(selected.begin(), selected.end(), w) != selected.end()) continue;
    add(database, w);
  }
}

void passage_context::add(const wordnet& database, std::string_view text) {
  for (auto& w : words_of(text)) {
    if (w.size() < 3 || stop_words().contains(w)) continue;
    word entry;
    auto add_key = [&](const std::string& form, double share) {
      for (auto& k : entry.keys) {
        if (k.text == form) return;
      }
      entry.keys.push_back({form, share});
    };
    add_key(w, 1);
    auto forms = database.base_forms(w);
    for (const auto& form : forms) add_key(form.lemma, 1);
    // The other words of its commonest senses and their broader terms: "duck" reaches "bird".
    for (const auto& form : forms) {
      if (form.pos == word_class::adverb) continue;
      auto offsets = database.senses(form.lemma, form.pos);
      if (offsets.size() > 2) offsets.resize(2);
      for (auto offset : offsets) {
        auto sense = database.read_synset(offset, form.pos);
        for (int level = 0; sense && level < 3; ++level) {
          for (const auto& part : sense->words) {
            for (auto& piece : words_of(part)) {
              if (piece.size() >= 3 && !stop_words().contains(piece)) add_key(piece, expansion_share);
            }
          }
          auto up = std::find_if(sense->pointers.begin(), sense->pointers.end(),
                                 [](const synset_pointer& p) { return p.symbol == "@" || p.symbol == "@i"; });
          sense = up == sense->pointers.end() ? std::nullopt : database.read_synset(up->offset, up->pos);
        }
      }
    }

    // Rarer words say more: "nail" more than "make". A form is as rare as its lemma ("won" as "win").
    int seen = database.gloss_count(w);
    for (const auto& form : forms) seen = std::max(seen, database.gloss_count(form.lemma));
    entry.weight = std::log(1.0 + 2000.0 / (1.0 + seen));
    m_words.push_back(std::move(entry));
  }
}

sense_fit best_sense(const wordnet& database, std::string_view lemma, word_class pos,
                     const std::vector<synset>& senses, const passage_context& context) {
  sense_fit best{0, -1e9, 0, 0, 0};
  double best_overlap = 0;
  double runner_up = -std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < senses.size(); ++i) {
    double overlap = context.empty() ? 0 : signature_of(database, senses[i], lemma).overlap(context);
    // A small step per place keeps WordNet's order among senses the corpus never met.
    double prior = frequency_weight * std::log1p(database.sense_count(lemma, pos, i + 1)) - 0.01 * i;
    double score = overlap + prior;
    if (!context.empty() && outside_its_field(database, senses[i], context)) score -= outside_field_penalty;
    if (score > best.score) {
      runner_up = best.score;
      best = {i, score, 0, best.index, 0};
      best_overlap = overlap;
    } else if (score > runner_up) {
      runner_up = score;
      best.runner_up = i;
    }
  }
  best.margin = senses.size() < 2 ? std::numeric_limits<double>::infinity() : best.score - runner_up;
  best.evidence = best_overlap;
  return best;
}

bool sense_is_supported(const wordnet& database, std::string_view lemma, word_class pos,
                        const sense_fit& fit) {
  if (fit.evidence > 0 || std::isinf(fit.margin)) return true;
  int all = database.tagged_count(lemma, pos);
  // A word the corpus never tagged has only the dictionary's order to go by: its first sense is
  // what the dictionary gives first, as sure as anything said of it.
  if (all == 0) return fit.index == 0;
  int chosen = database.sense_count(lemma, pos, fit.index + 1);
  if (3 * chosen >= 2 * all) return true;
  // Senses the corpus meets as often as each other ("ancient": five uses each of "long past",
  // "very old" and "old-fashioned") leave none of them less sure than the one read.
  return chosen > 0 && chosen >= database.sense_count(lemma, pos, fit.runner_up + 1);
}

bool is_common_sense(const wordnet& database, std::string_view lemma, word_class pos, const synset& sense) {
  auto offsets = database.senses(lemma, pos);
  auto place = std::find(offsets.begin(), offsets.end(), sense.offset);
  if (place == offsets.end()) return false;
  auto number = static_cast<std::size_t>(place - offsets.begin()) + 1;
  int count = database.sense_count(lemma, pos, number);
  return count > 0 && (number == 1 || 4 * count >= database.tagged_count(lemma, pos));
}

std::set<std::string> words_near(const wordnet& database, const synset& sense) {
  std::set<std::string> words;
  auto add_words = [&](const synset& s) {
    for (auto w : s.words) {
      std::replace(w.begin(), w.end(), '_', ' ');
      words.insert(lower_ascii(w));
    }
  };
  add_words(sense);
  std::size_t read = 0;
  for (const auto& p : sense.pointers) {
    if (!describes(p) || read >= related_synsets_read) continue;
    if (auto related = database.read_synset(p.offset, p.pos)) {
      add_words(*related);
      ++read;
    }
  }
  return words;
}

std::optional<word_class> class_in_sentence(const wordnet& database, const std::vector<std::string>& words,
                                            std::size_t position, std::size_t length,
                                            const std::vector<word_class>& possible) {
  using enum word_class;
  auto first_possible = [&](std::initializer_list<word_class> preferred) -> std::optional<word_class> {
    for (auto pos : preferred) {
      if (std::find(possible.begin(), possible.end(), pos) != possible.end()) return pos;
    }
    return std::nullopt;
  };
  const std::string& surface = words[position];
  std::string next = position + length < words.size() ? words[position + length] : "";
  std::string previous = position > 0 ? words[position - 1] : "";
  // An adverb between ("is always kind") says less than the word before it.
  if (position > 1 && !is_verb_signal(previous) && main_class(database, previous) == adverb &&
      !in_list(previous, {"very", "too", "so", "quite", "really", "extremely", "rather", "more", "most",
                          "less", "least"})) {
    previous = words[position - 2];
  }
  bool next_is_noun = !next.empty() && !stop_words().contains(next) && can_be(database, next, noun);

  if (is_determiner(previous))
    return next_is_noun ? first_possible({adjective, noun}) : first_possible({noun, adjective});
  if (is_verb_signal(previous)) return first_possible({verb});
  if (is_copula(previous)) {
    if (surface.ends_with("ing") || surface.ends_with("ed")) return first_possible({verb, adjective});
    return first_possible({adjective, noun, verb});
  }
  if (in_list(previous, {"have", "has", "had", "haven't", "hasn't", "hadn't"}))
    return first_possible({verb, noun});
  if (in_list(previous, {"very", "too", "so", "quite", "really", "extremely", "rather", "more", "most",
                         "less", "least"})) {
    return first_possible({adjective, adverb});
  }
  if (previous.empty()) {
    // "Water the plant": an order starts with its verb; "Lead is soft": a subject before its verb.
    if (is_object_start(next)) return first_possible({verb});
    if (is_copula(next)) return first_possible({noun});
  }
  // "What does this word mean?": a question's auxiliary waits for the verb at its end.
  if (next.empty()) {
    for (std::size_t back = 1; back <= 3 && back <= position; ++back) {
      if (is_auxiliary(words[position - back])) return first_possible({verb});
    }
  }
  if (surface.ends_with("ly")) return first_possible({adverb, adjective});
  if (!previous.empty()) {
    auto before = main_class(database, previous);
    // "strawberry jam", "a blue tie": a noun or an adjective before a noun; but a plural noun
    // before is the subject of a verb ("the children play").
    // "our team won": a verb's inflected form after a noun is its verb.
    if (before == noun && inflected_as(database, surface, verb) && !inflected_as(database, surface, noun))
      return first_possible({verb});
    if (before == adjective || (before == noun && !inflected_as(database, previous, noun)))
      return first_possible({noun});
    if (before == noun) return first_possible({verb, noun});
  }
  return std::nullopt;
}

}  // namespace korvel::analysis
