#include "resources/practice/exercise_items.hpp"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "analysis/lexicon_analyzer.hpp"
#include "analysis/recent_cache.hpp"
#include "analysis/wordnet.hpp"
#include "resources/practice/answer_text.hpp"
#include "resources/practice/choice_words.hpp"
#include "resources/practice/phrase_items.hpp"
#include "resources/practice/sentences.hpp"
#include "resources/practice/session_memory.hpp"
#include "resources/practice/word_readings.hpp"
#include "resources/resources.hpp"

namespace korvel::service {

namespace {

using analysis::word_class;
using analysis::wordnet;
using nlohmann::json;

constexpr std::size_t choice_count = 4;
constexpr std::size_t min_sentence_words = 4;
constexpr std::size_t max_sentence_words = 30;
constexpr std::size_t max_builder_words = 16;

std::optional<word_class> class_of(std::string_view part_of_speech) {
  for (auto pos : analysis::all_word_classes) {
    if (analysis::word_class_name(pos) == part_of_speech) return pos;
  }
  return std::nullopt;
}

// Whether the lexicon knows `text` (spaces for the parts of a collocation) in the class named.
bool of_class(const wordnet& lexicon, const std::string& text, std::string_view part_of_speech) {
  auto pos = class_of(part_of_speech);
  if (!pos) return true;
  auto key = lower_text(text);
  std::replace(key.begin(), key.end(), ' ', '_');
  return lexicon.knows(key, *pos);
}

bool is_plain_word(std::string_view text) {
  return text.size() >= 3 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// The lemmas of a class that the sense-tagged corpus counts, most frequent first.
struct ranked_lemmas {
  std::vector<std::pair<std::string, int>> by_count;
  std::unordered_map<std::string, std::size_t> rank;
};

const ranked_lemmas& ranks_of(const wordnet& lexicon, word_class pos) {
  static std::mutex guard;
  static std::map<std::pair<const wordnet*, int>, ranked_lemmas> built;
  std::lock_guard lock(guard);
  auto key = std::make_pair(&lexicon, static_cast<int>(pos));
  auto found = built.find(key);
  if (found != built.end()) return found->second;
  ranked_lemmas ranks;
  for (const auto& [lemma, count] : lexicon.tagged_counts(pos)) {
    if (count > 0 && is_plain_word(lemma) && lexicon.knows(lemma, pos))
      ranks.by_count.emplace_back(lemma, count);
  }
  // Words of one count in a scattered but fixed order: in alphabetical order the nearest ranks
  // of a rare word would be its alphabetical neighbours ("apple": "aplomb", "areaway").
  auto scatter = [](const std::string& word) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char ch : word) hash = (hash ^ ch) * 16777619u;
    return hash;
  };
  std::sort(ranks.by_count.begin(), ranks.by_count.end(), [&](const auto& a, const auto& b) {
    if (a.second != b.second) return a.second > b.second;
    auto ha = scatter(a.first), hb = scatter(b.first);
    return ha != hb ? ha < hb : a.first < b.first;
  });
  for (std::size_t i = 0; i < ranks.by_count.size(); ++i) ranks.rank[ranks.by_count[i].first] = i;
  return built.emplace(key, std::move(ranks)).first->second;
}

// Lemmas of the same class used about as often as `lemma`: the nearest ranks of the corpus
// counts, widening until there are enough.
std::vector<std::string> similar_frequency(const wordnet& lexicon, word_class pos, const std::string& lemma,
                                           std::size_t count, std::mt19937& random,
                                           const std::set<std::string>& exclude) {
  const auto& ranks = ranks_of(lexicon, pos);
  if (ranks.by_count.empty()) return {};
  std::size_t at = 0;
  if (auto found = ranks.rank.find(lemma); found != ranks.rank.end()) {
    at = found->second;
  } else {
    int own = lexicon.tagged_count(lemma, pos);
    at = static_cast<std::size_t>(
        std::lower_bound(ranks.by_count.begin(), ranks.by_count.end(), own,
                         [](const auto& entry, int value) { return entry.second > value; }) -
        ranks.by_count.begin());
  }
  for (std::size_t reach = 20;; reach *= 2) {
    std::size_t low = at > reach ? at - reach : 0;
    std::size_t high = std::min(ranks.by_count.size(), at + reach + 1);
    std::vector<std::string> candidates;
    for (std::size_t i = low; i < high; ++i) {
      const auto& candidate = ranks.by_count[i].first;
      if (candidate != lemma && !exclude.contains(candidate) && fit_for_choices(lexicon, candidate))
        candidates.push_back(candidate);
    }
    if (candidates.size() >= count || (low == 0 && high == ranks.by_count.size())) {
      std::shuffle(candidates.begin(), candidates.end(), random);
      if (candidates.size() > count) candidates.resize(count);
      return candidates;
    }
  }
}

const wordnet* lexicon_for(const practice_word& word, const maker_context& c) {
  return word.language == "en" ? c.lexicon : nullptr;
}

std::vector<analysis::synset> senses_of(const wordnet& lexicon, const std::string& lemma, word_class pos,
                                        std::size_t count) {
  std::vector<analysis::synset> senses;
  for (auto offset : lexicon.senses(lemma, pos)) {
    if (senses.size() >= count) break;
    if (auto sense = lexicon.read_synset(offset, pos)) senses.push_back(std::move(*sense));
  }
  return senses;
}

// The words that mean about what `lemma` means in its sense of `definition` (else its first
// senses): the other words of the sense, its broader and narrower terms, the terms beside it
// under its broader ones ("car" and "truck" under "motor vehicle"), and for adjectives the
// senses similar to it. Offered as a wrong choice, any of them would be right too.
std::set<std::string> read_near_in_meaning(const wordnet& lexicon, const std::string& lemma, word_class pos,
                                           const std::string& definition) {
  auto senses = senses_of(lexicon, lemma, pos, 3);
  auto meant = std::find_if(senses.begin(), senses.end(), [&](const auto& sense) {
    return !definition.empty() && sense.definition == definition;
  });
  if (meant != senses.end()) senses = {*meant};
  std::set<std::string> near;
  auto add_words = [&](const analysis::synset& sense) {
    for (const auto& word : sense.words) {
      auto written = lower_text(word);
      std::replace(written.begin(), written.end(), '_', ' ');
      near.insert(written);
    }
  };
  auto add_pointed = [&](const analysis::synset& sense, std::initializer_list<std::string_view> symbols,
                         const std::function<void(const analysis::synset&)>& also = {}) {
    for (const auto& pointer : sense.pointers) {
      if (std::find(symbols.begin(), symbols.end(), pointer.symbol) == symbols.end()) continue;
      if (auto other = lexicon.read_synset(pointer.offset, pointer.pos)) {
        add_words(*other);
        if (also) also(*other);
      }
    }
  };
  for (const auto& sense : senses) {
    add_words(sense);
    add_pointed(sense, {"~", "~i", "&", "$"});
    add_pointed(sense, {"@", "@i"}, [&](const analysis::synset& broader) {
      add_pointed(broader, {"~", "~i"});
    });
  }
  near.erase(lemma);
  return near;
}

// The words near in meaning, read once per word and sense and kept for the most recently asked:
// a broad term has hundreds of narrower ones, and the definitions are the learners' own.
constexpr std::size_t kept_near_words = 512;

std::shared_ptr<const std::set<std::string>> near_in_meaning(const wordnet& lexicon, const std::string& lemma,
                                                             word_class pos,
                                                             const std::string& definition = "") {
  using key = std::tuple<const wordnet*, std::string, int, std::string>;
  static analysis::recent_cache<key, std::set<std::string>> read(kept_near_words);
  key wanted(&lexicon, lemma, static_cast<int>(pos), definition);
  if (auto kept = read.find(wanted)) return kept;
  return read.keep(wanted, read_near_in_meaning(lexicon, lemma, pos, definition));
}

}  // namespace

std::vector<std::string> sentences_for(const practice_word& word, const wordnet* lexicon) {
  std::vector<std::string> sentences = sentences_of(word.passage);
  for (const auto& example : word.examples) {
    // A dictionary's line pairs a phrase with its rendering: no sentence to read.
    if (is_dictionary_line(example)) continue;
    for (auto& s : sentences_of(example)) sentences.push_back(std::move(s));
  }
  if (lexicon) {
    if (auto pos = class_of(word.part_of_speech)) {
      for (const auto& sense : senses_of(*lexicon, word.lemma, *pos, 3)) {
        for (const auto& example : sense.examples) sentences.push_back(example);
      }
    }
  }
  return sentences;
}

bool is_form_of(const std::string& token, const std::string& lemma, const wordnet* lexicon) {
  if (token == lemma) return true;
  if (!lexicon) return false;
  auto forms = lexicon->base_forms(token);
  return std::any_of(forms.begin(), forms.end(), [&](const auto& form) { return form.lemma == lemma; });
}

std::vector<std::pair<std::string, word_class>> derivations_of(const wordnet& lexicon,
                                                               const std::string& lemma, word_class pos) {
  std::string key = lemma;
  std::replace(key.begin(), key.end(), ' ', '_');
  std::vector<std::pair<std::string, word_class>> relatives;
  for (auto offset : lexicon.senses(key, pos)) {
    auto sense = lexicon.read_synset(offset, pos);
    if (!sense) continue;
    for (const auto& pointer : sense->pointers) {
      if (pointer.symbol != "+" || pointer.source < 1 ||
          pointer.source > static_cast<int>(sense->words.size()) ||
          lower_text(sense->words[static_cast<std::size_t>(pointer.source - 1)]) != key)
        continue;
      auto target = lexicon.read_synset(pointer.offset, pointer.pos);
      if (!target || pointer.target < 1 || pointer.target > static_cast<int>(target->words.size())) continue;
      auto relative = lower_text(target->words[static_cast<std::size_t>(pointer.target - 1)]);
      if (!is_plain_word(relative) || relative == key) continue;
      std::pair<std::string, word_class> found(relative, pointer.pos);
      if (std::find(relatives.begin(), relatives.end(), found) == relatives.end()) relatives.push_back(found);
    }
  }
  return relatives;
}

item_draft typed_item(std::string type, json prompt, const std::string& answer,
                      std::vector<std::int64_t> words) {
  return {std::move(type), std::move(prompt), {{"correctAnswer", answer}},
          "ExactMatch",    std::move(words),  {}};
}

item_draft choice_item(std::string type, const std::string& question, const std::string& correct,
                       const std::vector<std::string>& others, std::vector<std::int64_t> words,
                       std::mt19937& random) {
  std::vector<std::string> texts = others;
  texts.push_back(correct);
  std::shuffle(texts.begin(), texts.end(), random);
  json options = json::array();
  std::string correct_id;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    auto id = std::to_string(i + 1);
    options.push_back({{"id", id}, {"text", texts[i]}});
    if (texts[i] == correct) correct_id = id;
  }
  return {std::move(type),
          {{"question", question}, {"options", std::move(options)}},
          {{"correctOptionId", correct_id}},
          "ExactMatch",
          std::move(words),
          {}};
}

std::optional<item_draft> chunked_item(std::string type, json prompt, const std::vector<std::string>& tokens,
                                       std::size_t longest, std::vector<std::int64_t> words,
                                       std::mt19937& random) {
  std::vector<std::string> chunks;
  std::uniform_int_distribution<std::size_t> span(1, std::max<std::size_t>(longest, 1));
  for (std::size_t i = 0; i < tokens.size();) {
    std::size_t n = std::min(span(random), tokens.size() - i);
    std::string chunk;
    for (std::size_t k = 0; k < n; ++k) chunk += (k ? " " : "") + tokens[i + k];
    chunks.push_back(chunk);
    i += n;
  }
  if (chunks.size() < 3) return std::nullopt;
  std::string answer;
  for (const auto& t : tokens) answer += (answer.empty() ? "" : " ") + t;
  // Chunks that read the same in every order (all alike) cannot be put out of order.
  auto joined = [](const std::vector<std::string>& list) {
    std::string text;
    for (const auto& chunk : list) text += (text.empty() ? "" : " ") + chunk;
    return text;
  };
  auto ordered = chunks;
  for (int tries = 0; tries < 10 && chunks == ordered; ++tries)
    std::shuffle(chunks.begin(), chunks.end(), random);
  if (chunks == ordered) std::rotate(chunks.begin(), chunks.begin() + 1, chunks.end());
  if (joined(chunks) == answer) return std::nullopt;
  prompt["chunks"] = chunks;
  return typed_item(std::move(type), std::move(prompt), answer, std::move(words));
}

namespace {

struct blank_in_sentence {
  std::string sentence;
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string surface;  // the word as the sentence writes it
};

// Whether the word of `sentence` at `word` is `lemma` (lower case) or one of its forms: by
// WordNet's base forms in English, else as the language's lexical data reads it back in the
// word's class ("belle" is "beau", "Äpfel" is "Apfel"; "sa" is no form of the noun "son").
bool is_form_in(const std::string& sentence, const sentence_word& word, const std::string& lemma,
                const wordnet* lexicon, const practice_word& w) {
  if (is_form_of(word.lower, lemma, lexicon)) return true;
  if (lexicon || w.language == "en") return false;
  auto pos = class_of(w.part_of_speech);
  auto wanted = comparable_answer(lemma);
  for (const auto& written : {sentence.substr(word.begin, word.end - word.begin), word.lower}) {
    for (const auto& reading : word_readings(w.language, written)) {
      if (comparable_answer(reading.lemma) == wanted && (!pos || !reading.pos || reading.pos == pos))
        return true;
    }
  }
  return false;
}

// The first sentence of a fitting length that holds a form of `lemma` once (a phrase: its last
// word in any form, the others as written).
std::optional<blank_in_sentence> find_word(const std::vector<std::string>& sentences,
                                           const std::string& lemma, const wordnet* lexicon,
                                           const practice_word* word = nullptr) {
  auto parts = words_in(lemma);
  if (parts.empty()) return std::nullopt;
  for (const auto& sentence : sentences) {
    auto words = words_in(sentence);
    if (words.size() < min_sentence_words || words.size() > max_sentence_words) continue;
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i + parts.size() <= words.size(); ++i) {
      bool match = true;
      for (std::size_t k = 0; k < parts.size() && match; ++k) {
        bool last = k + 1 == parts.size();
        match = last ? (word ? is_form_in(sentence, words[i + k], parts[k].lower, lexicon, *word)
                             : is_form_of(words[i + k].lower, parts[k].lower, lexicon))
                     : words[i + k].lower == parts[k].lower;
      }
      if (match) starts.push_back(i);
    }
    // A sentence that has the word a second time would give the blank away.
    if (starts.size() != 1) continue;
    blank_in_sentence found;
    found.sentence = sentence;
    found.begin = words[starts.front()].begin;
    found.end = words[starts.front() + parts.size() - 1].end;
    found.surface = sentence.substr(found.begin, found.end - found.begin);
    if (holds_word(with_blank(sentence, found.begin, found.end), lemma, lexicon)) continue;
    return found;
  }
  return std::nullopt;
}

bool all_distinct(const std::string& correct, const std::vector<std::string>& others) {
  std::set<std::string> seen = {lower_text(correct)};
  for (const auto& o : others) {
    if (!seen.insert(lower_text(o)).second) return false;
  }
  return true;
}

// ---------------------------------------------------------------- the makers of one word

// The learner's other saved words of the language that carry the same meaning ("voiture" and
// "bagnole"): either is right where the meaning asks for one of them.
std::vector<std::string> of_same_meaning(const practice_word& w, const maker_context& c) {
  std::vector<std::string> same;
  for (const auto& other : c.pool) {
    if (same_meaning(w, other)) same.push_back(other.lemma);
  }
  return same;
}

// A typed item that asks for the word itself: written with an article or in another of its
// forms it is right too, and so is another saved word of the same meaning.
item_draft word_item(std::string type, json prompt, const std::string& answer, const practice_word& w,
                     const maker_context& c) {
  auto item = typed_item(std::move(type), std::move(prompt), answer, {w.id});
  item.answer_key["wordOf"] = {{"lemma", w.lemma}, {"language", w.language}};
  // What an article before the answer must agree with.
  if (!w.article_form.empty()) item.answer_key["wordOf"]["articleForm"] = w.article_form;
  if (!w.part_of_speech.empty()) item.answer_key["wordOf"]["partOfSpeech"] = w.part_of_speech;
  auto same = of_same_meaning(w, c);
  if (!same.empty()) item.answer_key["acceptedAnswers"] = same;
  return item;
}

// The word's definition as a question may show it: the word and its forms blanked out.
std::string shown_definition(const practice_word& w, const maker_context& c) {
  return masked(w.definition, w.lemma, lexicon_for(w, c));
}

std::optional<item_draft> make_flashcard(const practice_word& w, maker_context& c) {
  if (w.definition.empty()) return std::nullopt;
  json prompt = {{"instruction", "Type the word that has this meaning."},
                 {"definition", shown_definition(w, c)}};
  if (!w.context.empty()) prompt["context"] = masked(w.context, w.lemma, lexicon_for(w, c));
  return word_item("Flashcard", std::move(prompt), w.lemma, w, c);
}

// What points to the missing word beside its sentence, where many words could fill the gap:
// its meaning, else its translation into the learner's language. Nothing where there is neither,
// or the translation spells the word: a length and a first letter fit other words too.
std::optional<std::string> cloze_cue(const practice_word& w, const maker_context& c) {
  auto meaning = shown_definition(w, c);
  if (!words_in(meaning).empty()) return "Fill in the blank with the word that means \"" + meaning + "\".";
  auto translated = words_in(w.translation);
  if (translated.empty() || std::any_of(translated.begin(), translated.end(),
                                        [&](const auto& each) { return spelt_alike(each.lower, w.lemma); }))
    return std::nullopt;
  return "Fill in the blank with the word for \"" + w.translation + "\".";
}

std::optional<item_draft> make_cloze(const practice_word& w, maker_context& c) {
  auto lexicon = lexicon_for(w, c);
  auto cue = cloze_cue(w, c);
  if (!cue) return std::nullopt;
  auto found = find_word(sentences_for(w, lexicon), lower_text(w.lemma), lexicon, &w);
  if (!found) return std::nullopt;
  json prompt = {{"instruction", *cue}, {"sentence", with_blank(found->sentence, found->begin, found->end)}};
  auto item = typed_item("Cloze", std::move(prompt), found->surface, {w.id});
  auto same = of_same_meaning(w, c);
  if (!same.empty()) item.answer_key["acceptedAnswers"] = same;
  return item;
}

// A word of the same family written into a real sentence; any form of it counts as right.
std::optional<item_draft> make_word_family(const practice_word& w, maker_context& c) {
  auto lexicon = lexicon_for(w, c);
  auto pos = class_of(w.part_of_speech);
  if (!lexicon || !pos) return std::nullopt;
  auto lemma = lower_text(w.lemma);
  for (const auto& [relative, relative_pos] : derivations_of(*lexicon, lemma, *pos)) {
    // A relative that is a form of the word, or the word a form of it, is no new word.
    if (holds_word(relative, lemma, lexicon) || holds_word(lemma, relative, lexicon)) continue;
    for (const auto& sense : senses_of(*lexicon, relative, relative_pos, 3)) {
      auto found = find_word(sense.examples, relative, lexicon);
      if (!found) continue;
      auto blanked = with_blank(found->sentence, found->begin, found->end);
      if (holds_word(blanked, lemma, lexicon)) continue;
      // Several words of the family may fit the gap ("they are looking for ___": "employment",
      // "employees"): the meaning of the one asked for tells them apart.
      auto meaning = masked(masked(sense.definition, relative, lexicon), lemma, lexicon);
      if (words_in(meaning).empty()) continue;
      json prompt = {{"instruction", "Complete the sentence with a word of the family of \"" + w.lemma +
                                         "\" that means \"" + meaning + "\"."},
                     {"sentence", blanked}};
      // Only the form the sentence takes fits it ("We finally ___": "decided", never "deciding").
      return typed_item("WordFamily", std::move(prompt), found->surface, {w.id});
    }
  }
  return std::nullopt;
}

// Distractors for a word: lemmas of its class about as frequent (English), else the learner's
// other words of the same part of speech.
std::vector<std::string> distractors_for(const practice_word& w, maker_context& c, std::size_t count) {
  std::set<std::string> exclude = {lower_text(w.lemma)};
  for (const auto& s : w.synonyms) exclude.insert(lower_text(s));
  for (const auto& o : w.opposites) exclude.insert(lower_text(o));
  auto lexicon = lexicon_for(w, c);
  auto pos = class_of(w.part_of_speech);
  if (lexicon && pos) {
    auto near = near_in_meaning(*lexicon, lower_text(w.lemma), *pos, w.definition);
    exclude.insert(near->begin(), near->end());
    return similar_frequency(*lexicon, *pos, lower_text(w.lemma), count, c.random, exclude);
  }
  for (const auto& same : of_same_meaning(w, c)) exclude.insert(lower_text(same));
  std::vector<std::string> others;
  for (const auto& other : c.pool) {
    if (other.part_of_speech == w.part_of_speech && other.language == w.language &&
        !exclude.contains(lower_text(other.lemma))) {
      others.push_back(other.lemma);
      exclude.insert(lower_text(other.lemma));
    }
  }
  std::shuffle(others.begin(), others.end(), c.random);
  if (others.size() > count) others.resize(count);
  return others;
}

std::optional<item_draft> make_multiple_choice(const practice_word& w, maker_context& c) {
  if (w.definition.empty()) return std::nullopt;
  auto others = distractors_for(w, c, choice_count - 1);
  if (others.size() < choice_count - 1 || !all_distinct(w.lemma, others)) return std::nullopt;
  return choice_item("MultipleChoice", "Which word means \"" + shown_definition(w, c) + "\"?", w.lemma,
                     others, {w.id}, c.random);
}

// The lexicographer files (the database's semantic fields: "noun.food", "verb.motion") of the
// first senses of `lemma`.
std::set<std::string> fields_of(const wordnet& lexicon, const std::string& lemma, word_class pos,
                                std::size_t senses) {
  std::set<std::string> fields;
  for (const auto& sense : senses_of(lexicon, lemma, pos, senses)) fields.insert(sense.lexicographer);
  return fields;
}

// Words of the class as frequent as `lemma` that lie in none of its semantic fields and are
// not near it in meaning, so that they do not fit where it fits as well as it does ("a quick
// answer", never "a quick reply"); none that `fits_too` says fits anyway.
std::vector<std::string> unlike_words(const wordnet& lexicon, word_class pos, const std::string& lemma,
                                      std::size_t count, std::mt19937& random,
                                      const std::set<std::string>& exclude,
                                      const std::function<bool(const std::string&)>& fits_too) {
  auto own = fields_of(lexicon, lemma, pos, 3);
  auto refused = exclude;
  auto near = near_in_meaning(lexicon, lemma, pos);
  refused.insert(near->begin(), near->end());
  std::vector<std::string> unlike;
  for (auto& candidate : similar_frequency(lexicon, pos, lemma, count * 6, random, refused)) {
    auto fields = fields_of(lexicon, candidate, pos, 2);
    if (std::none_of(fields.begin(), fields.end(), [&](const auto& f) { return own.contains(f); }) &&
        !fits_too(candidate))
      unlike.push_back(std::move(candidate));
    if (unlike.size() == count) break;
  }
  return unlike;
}

// Whether a verb, in one of its two commonest senses, takes an object or a complement
// straight after it ("kick the ball", "feel tired", "make it clear"): then it fits before any
// noun as well as the verb of the sentence does. By WordNet's sentence frames.
bool takes_what_follows(const wordnet& lexicon, const std::string& verb) {
  // "----s something/somebody ...", "----s Adjective/Noun", "----s somebody INFINITIVE", ...
  static const std::set<int> followed = {5,  6,  7,  8,  9,  10, 11, 14, 15, 16,
                                         17, 18, 19, 20, 21, 24, 25, 30, 31};
  for (const auto& sense : senses_of(lexicon, verb, word_class::verb, 2)) {
    for (const auto& [frame, word] : sense.frames) {
      bool of_this_word = word == 0 || (word <= static_cast<int>(sense.words.size()) &&
                                        lower_text(sense.words[static_cast<std::size_t>(word - 1)]) == verb);
      if (of_this_word && followed.contains(frame)) return true;
    }
  }
  return false;
}

// The word's neighbour in a real sentence, asked for among words of the neighbour's class.
std::optional<item_draft> make_collocation(const practice_word& w, maker_context& c) {
  auto lexicon = lexicon_for(w, c);
  if (!lexicon) return std::nullopt;
  auto lemma = lower_text(w.lemma);
  auto found = find_word(sentences_for(w, lexicon), lemma, lexicon);
  if (!found) return std::nullopt;
  auto words = words_in(found->sentence);
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i].begin != found->begin) continue;
    auto last = i + words_in(w.lemma).size() - 1;
    std::vector<std::size_t> sides;
    if (i > 0) sides.push_back(i - 1);
    if (last + 1 < words.size()) sides.push_back(last + 1);
    for (auto side : sides) {
      const auto& neighbour = words[side];
      if (!is_plain_word(neighbour.lower) || analysis::stop_words().contains(neighbour.lower)) continue;
      auto forms = lexicon->base_forms(neighbour.lower);
      // The reading the sentence gives the neighbour: a word just before the learner's
      // adjective is no noun ("felt lonely": "feel", never the fabric), one just after it is no
      // verb ("a lonely walk").
      if (w.part_of_speech == "adjective") {
        auto ruled_out = side < i ? word_class::noun : word_class::verb;
        std::erase_if(forms, [&](const auto& form) { return form.pos == ruled_out; });
      }
      if (forms.empty() || forms.front().lemma == lemma) continue;
      // Only nouns and verbs: the semantic fields that keep the wrong choices from fitting
      // do not tell adjectives or adverbs apart, and a word that may be an adverb ("even")
      // cannot be told to be a noun.
      if ((forms.front().pos != word_class::noun && forms.front().pos != word_class::verb) ||
          lexicon->knows(neighbour.lower, word_class::adverb))
        continue;
      // A verb is asked for only before its object, the learner's noun ("make decisions"),
      // among verbs that take no object: elsewhere many fit (a linking verb before an
      // adjective: "have become ubiquitous", "feel ubiquitous"; any verb after its subject). A
      // number is told by the words around it ("employ ___ hundred workers"), not by the word.
      bool verb = forms.front().pos == word_class::verb;
      if (verb && (w.part_of_speech != "noun" || side + 1 != i)) continue;
      if (forms.front().pos == word_class::noun &&
          fields_of(*lexicon, forms.front().lemma, word_class::noun, 1).contains("noun.quantity"))
        continue;
      std::set<std::string> exclude = {neighbour.lower, forms.front().lemma, lemma};
      auto fits_too = [&](const std::string& candidate) {
        return verb && takes_what_follows(*lexicon, candidate);
      };
      auto others = unlike_words(*lexicon, forms.front().pos, forms.front().lemma, choice_count - 1, c.random,
                                 exclude, fits_too);
      if (others.size() < choice_count - 1) continue;
      auto sentence = with_blank(found->sentence, neighbour.begin, neighbour.end);
      // Every choice in its plain form, so the right one does not stand out by its ending.
      return choice_item("Collocation", "Which word goes with \"" + found->surface + "\" here? " + sentence,
                         forms.front().lemma, others, {w.id}, c.random);
    }
  }
  return std::nullopt;
}

// The usage domains WordNet files colloquial and slang senses under.
bool usage_marked_informal(const practice_word& w, const wordnet* lexicon) {
  auto pos = class_of(w.part_of_speech);
  if (!lexicon || !pos) return false;
  static const std::set<std::string> informal_domains = {"colloquialism", "slang",  "argot",  "vernacular",
                                                         "cant",          "jargon", "patois", "lingo"};
  for (const auto& sense : senses_of(*lexicon, lower_text(w.lemma), *pos, 1)) {
    for (const auto& pointer : sense.pointers) {
      if (pointer.symbol != ";u") continue;
      auto domain = lexicon->read_synset(pointer.offset, pointer.pos);
      if (!domain) continue;
      for (const auto& name : domain->words) {
        if (informal_domains.contains(lower_text(name))) return true;
      }
    }
  }
  return false;
}

std::optional<item_draft> make_register(const practice_word& w, maker_context& c) {
  std::string answer;
  if (w.informal || usage_marked_informal(w, lexicon_for(w, c)))
    answer = "Informal";
  else if (w.formal)
    answer = "Formal";
  else
    return std::nullopt;  // nothing says which register it is; never guess
  std::vector<std::string> others;
  for (std::string_view option : {"Formal", "Neutral", "Informal"}) {
    if (option != answer) others.emplace_back(option);
  }
  return choice_item("Register", "In which register is \"" + w.lemma + "\" used?", answer, others, {w.id},
                     c.random);
}

// Three words of one category (co-hyponyms under a WordNet hypernym, the learner's word among
// them) and one of another category: the odd one is the answer. The learner's word's fellows
// are words the sense-tagged corpus meets often, so the group is one a learner can see.
constexpr int common_count = 10;
// Categories of things one can point at (fruit, buildings, animals, people): a verb's or an
// abstract noun's category ("change", "state") is no group a learner sees.
const std::set<std::string, std::less<>> visible_fields = {
    "noun.animal", "noun.artifact", "noun.body",  "noun.food",      "noun.location",
    "noun.object", "noun.person",   "noun.plant", "noun.substance", "noun.phenomenon"};

std::optional<item_draft> make_odd_one_out(const practice_word& w, maker_context& c) {
  auto lexicon = lexicon_for(w, c);
  auto pos = class_of(w.part_of_speech);
  if (!lexicon || !pos || *pos != word_class::noun) return std::nullopt;
  auto lemma = lower_text(w.lemma);
  auto senses = senses_of(*lexicon, lemma, *pos, 1);
  if (senses.empty()) return std::nullopt;
  for (const auto& up : senses.front().pointers) {
    if (up.symbol != "@") continue;
    auto category = lexicon->read_synset(up.offset, up.pos);
    if (!category || !visible_fields.contains(category->lexicographer)) continue;
    std::vector<std::string> members;
    for (const auto& down : category->pointers) {
      if (down.symbol != "~") continue;
      auto sister = lexicon->read_synset(down.offset, down.pos);
      if (!sister || sister->offset == senses.front().offset || sister->words.empty()) continue;
      auto name = lower_text(sister->words.front());
      if (is_plain_word(name) && name != lemma && lexicon->tagged_count(name, *pos) >= common_count &&
          fit_for_choices(*lexicon, name) && std::find(members.begin(), members.end(), name) == members.end())
        members.push_back(name);
    }
    if (members.size() < 2) continue;
    std::shuffle(members.begin(), members.end(), c.random);
    members.resize(2);
    std::set<std::string> exclude = {lemma, members[0], members[1]};
    for (const auto& odd : similar_frequency(*lexicon, *pos, lemma, 12, c.random, exclude)) {
      // The odd word must not belong to the category by any of its common senses.
      bool belongs = false;
      for (const auto& sense : senses_of(*lexicon, odd, *pos, 3)) {
        for (const auto& p : sense.pointers)
          belongs = belongs || (p.symbol == "@" && p.offset == category->offset);
      }
      if (belongs) continue;
      std::vector<std::string> group = {w.lemma, members[0], members[1]};
      return choice_item("OddOneOut", "Which word does not belong with the others?", odd, group, {w.id},
                         c.random);
    }
  }
  return std::nullopt;
}

std::optional<item_draft> make_paraphrase_pick(const practice_word& w, maker_context& c) {
  auto lexicon = lexicon_for(w, c);
  auto pos = class_of(w.part_of_speech);
  if (!lexicon || !pos || w.definition.empty()) return std::nullopt;
  // The right meaning must not be the one option that names the word.
  if (holds_word(w.definition, w.lemma, lexicon)) return std::nullopt;
  std::vector<std::string> glosses;
  // A word of about the same meaning has a gloss that fits the sentence too.
  auto near = near_in_meaning(*lexicon, lower_text(w.lemma), *pos, w.definition);
  for (const auto& other : similar_frequency(*lexicon, *pos, lower_text(w.lemma), 8, c.random, *near)) {
    auto senses = senses_of(*lexicon, other, *pos, 1);
    if (!senses.empty() && !senses.front().definition.empty() && senses.front().definition != w.definition &&
        std::find(glosses.begin(), glosses.end(), senses.front().definition) == glosses.end())
      glosses.push_back(senses.front().definition);
    if (glosses.size() == choice_count - 1) break;
  }
  if (glosses.size() < choice_count - 1) return std::nullopt;
  auto found = find_word(sentences_for(w, lexicon), lower_text(w.lemma), lexicon);
  auto question = found ? "What does \"" + found->surface + "\" mean in: " + found->sentence
                        : "What does \"" + w.lemma + "\" mean?";
  return choice_item("ParaphrasePick", question, w.definition, glosses, {w.id}, c.random);
}

// Letters to find: a word of three or more letters and nothing else.
bool is_letter_word(const practice_word& w) {
  auto letters = characters_of(w.lemma);
  if (letters.size() < 3) return false;
  return std::all_of(letters.begin(), letters.end(),
                     [](const std::string& ch) { return g_unichar_isalpha(g_utf8_get_char(ch.c_str())); });
}

std::optional<item_draft> make_hangman(const practice_word& w, maker_context& c) {
  if (w.definition.empty() || !is_letter_word(w)) return std::nullopt;
  json prompt = {
      {"definition", shown_definition(w, c)}, {"letterCount", code_points(w.lemma)}, {"wrongGuessLimit", 6}};
  return typed_item("Hangman", std::move(prompt), lower_text(w.lemma), {w.id});
}

// A path through a size x size grid that visits `length` cells, each next to the one before
// (diagonals included), found by a randomised depth-first search.
std::optional<std::vector<int>> trace_path(int size, std::size_t length, std::mt19937& random) {
  std::vector<int> path;
  std::vector<bool> used(static_cast<std::size_t>(size * size), false);
  int budget = 20000;
  std::function<bool(int)> extend = [&](int cell) -> bool {
    if (--budget < 0) return false;
    path.push_back(cell);
    used[static_cast<std::size_t>(cell)] = true;
    if (path.size() == length) return true;
    std::vector<int> next;
    for (int dr = -1; dr <= 1; ++dr) {
      for (int dc = -1; dc <= 1; ++dc) {
        int r = cell / size + dr, col = cell % size + dc;
        if ((dr || dc) && r >= 0 && r < size && col >= 0 && col < size &&
            !used[static_cast<std::size_t>(r * size + col)])
          next.push_back(r * size + col);
      }
    }
    std::shuffle(next.begin(), next.end(), random);
    for (int n : next) {
      if (extend(n)) return true;
    }
    path.pop_back();
    used[static_cast<std::size_t>(cell)] = false;
    return false;
  };
  std::uniform_int_distribution<int> start(0, size * size - 1);
  for (int tries = 0; tries < 8; ++tries) {
    path.clear();
    std::fill(used.begin(), used.end(), false);
    if (extend(start(random))) return path;
  }
  // A snake through the rows always fits.
  path.clear();
  for (int r = 0; r < size && path.size() < length; ++r) {
    for (int k = 0; k < size && path.size() < length; ++k)
      path.push_back(r * size + (r % 2 ? size - 1 - k : k));
  }
  return path;
}

std::optional<item_draft> make_letter_grid(const practice_word& w, maker_context& c) {
  if (w.definition.empty() || !is_letter_word(w)) return std::nullopt;
  auto letters = characters_of(lower_text(w.lemma));
  if (letters.size() > 25) return std::nullopt;
  int size = std::max(3, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(letters.size())))));
  auto path = trace_path(size, letters.size(), c.random);
  if (!path) return std::nullopt;
  // The other cells hold letters of the word's own alphabet: for a word in Latin letters, accented
  // or not, a to z and the word's own letters (so that its "ü" or "œ" is not the only one shown).
  std::vector<std::string> filler = letters;
  bool latin = std::all_of(letters.begin(), letters.end(), [](const std::string& ch) {
    return g_unichar_get_script(g_utf8_get_char(ch.c_str())) == G_UNICODE_SCRIPT_LATIN;
  });
  if (latin) {
    for (char ch = 'a'; ch <= 'z'; ++ch) filler.emplace_back(1, ch);
  }
  std::uniform_int_distribution<std::size_t> pick(0, filler.size() - 1);
  std::vector<std::string> cells(static_cast<std::size_t>(size * size));
  for (auto& cell : cells) cell = filler[pick(c.random)];
  for (std::size_t i = 0; i < letters.size(); ++i) cells[static_cast<std::size_t>((*path)[i])] = letters[i];
  json prompt = {{"definition", shown_definition(w, c)},
                 {"size", size},
                 {"cells", cells},
                 {"attemptLimit", 3},
                 {"letterCount", letters.size()}};
  return typed_item("LetterGrid", std::move(prompt), lower_text(w.lemma), {w.id});
}

// A real sentence with the word, cut into chunks of one to three words and shuffled.
std::optional<item_draft> make_sentence_builder(const practice_word& w, maker_context& c) {
  auto lexicon = lexicon_for(w, c);
  auto found = find_word(sentences_for(w, lexicon), lower_text(w.lemma), lexicon, &w);
  if (!found) return std::nullopt;
  auto tokens = space_separated(found->sentence);
  if (tokens.size() < min_sentence_words || tokens.size() > max_builder_words) return std::nullopt;
  json prompt = {{"instruction", "Put the pieces in order to make the sentence."}};
  return chunked_item("SentenceBuilder", std::move(prompt), tokens, tokens.size() > 8 ? 3 : 2, {w.id},
                      c.random);
}

// ---------------------------------------------------------------- the makers of several words

constexpr std::size_t max_pairs = 4;

std::optional<item_draft> make_matching(const std::vector<const practice_word*>& words, maker_context& c) {
  json pairs = json::array(), key = json::array();
  std::set<std::string> definitions;
  std::vector<std::int64_t> ids;
  for (const auto* w : words) {
    if (w->definition.empty() || !definitions.insert(lower_text(w->definition)).second) continue;
    auto vocabulary_id = std::to_string(w->vocabulary_id);
    auto meaning = shown_definition(*w, c);
    pairs.push_back({{"vocabularyId", vocabulary_id}, {"lemma", w->lemma}, {"definition", meaning}});
    key.push_back({{"vocabularyId", vocabulary_id}, {"correctValue", meaning}});
    ids.push_back(w->id);
    if (ids.size() == max_pairs) break;
  }
  if (ids.size() < 3) return std::nullopt;
  return item_draft{"Matching",
                    {{"instruction", "Match each word with its meaning."}, {"pairs", std::move(pairs)}},
                    {{"pairs", std::move(key)}},
                    "SetMatch",
                    std::move(ids),
                    {}};
}

// A word's synonyms, then its opposites, that do not spell the word itself ("journeying" and
// "build up" name "journey" and "build") and are fit to offer.
std::vector<std::string> matchable_relatives(const practice_word& w, const maker_context& c) {
  auto lexicon = lexicon_for(w, c);
  std::vector<std::string> relatives;
  for (const auto* list : {&w.synonyms, &w.opposites}) {
    for (const auto& relative : *list) {
      if (holds_word(relative, w.lemma, lexicon) || holds_word(w.lemma, relative, lexicon) ||
          spelt_alike(relative, w.lemma))
        continue;
      if (lexicon &&
          (!fit_for_choices(*lexicon, relative) || !of_class(*lexicon, relative, w.part_of_speech)))
        continue;
      relatives.push_back(relative);
    }
  }
  return relatives;
}

std::optional<item_draft> make_synonym_match(const std::vector<const practice_word*>& words,
                                             maker_context& c) {
  std::vector<std::pair<const practice_word*, std::vector<std::string>>> chosen;
  for (const auto* w : words) {
    auto relatives = matchable_relatives(*w, c);
    if (!relatives.empty()) chosen.emplace_back(w, std::move(relatives));
    if (chosen.size() == max_pairs) break;
  }
  if (chosen.size() < 2) return std::nullopt;
  json pairs = json::array(), key = json::array();
  std::vector<std::int64_t> ids;
  for (const auto& [w, relatives] : chosen) {
    const auto& answer = relatives.front();
    // The other choices are related to the other words, or else words as frequent: never a
    // synonym or opposite of this word, nor a word that spells it.
    std::set<std::string> related = {lower_text(w->lemma)};
    for (const auto& s : w->synonyms) related.insert(lower_text(s));
    for (const auto& o : w->opposites) related.insert(lower_text(o));
    // Every choice of the word's class, so that the class does not tell the answer.
    auto lexicon = lexicon_for(*w, c);
    auto pos = class_of(w->part_of_speech);
    if (lexicon && pos) {
      auto near = near_in_meaning(*lexicon, lower_text(w->lemma), *pos, w->definition);
      related.insert(near->begin(), near->end());
    }
    auto offerable = [&](const std::string& candidate) {
      return !related.contains(lower_text(candidate)) && !holds_word(candidate, w->lemma, lexicon) &&
             !spelt_alike(candidate, w->lemma) &&
             (!lexicon || of_class(*lexicon, candidate, w->part_of_speech));
    };
    std::vector<std::string> others;
    for (const auto& [other, other_relatives] : chosen) {
      if (other == w || other->part_of_speech != w->part_of_speech) continue;
      for (const auto& candidate : other_relatives) {
        if (offerable(candidate) && others.size() < 2) {
          others.push_back(candidate);
          related.insert(lower_text(candidate));
          break;
        }
      }
    }
    if (others.size() < 2) {
      for (const auto& extra : distractors_for(*w, c, 4)) {
        if (others.size() < 2 && offerable(extra)) {
          others.push_back(extra);
          related.insert(lower_text(extra));
        }
      }
    }
    if (others.size() < 2) return std::nullopt;
    others.push_back(answer);
    std::shuffle(others.begin(), others.end(), c.random);
    auto vocabulary_id = std::to_string(w->vocabulary_id);
    pairs.push_back({{"vocabularyId", vocabulary_id}, {"lemma", w->lemma}, {"options", others}});
    key.push_back({{"vocabularyId", vocabulary_id}, {"correctValue", answer}});
    ids.push_back(w->id);
  }
  return item_draft{"SynonymOppositeMatch",
                    {{"instruction", "For each word, pick the word closest or opposite in meaning."},
                     {"pairs", std::move(pairs)}},
                    {{"pairs", std::move(key)}},
                    "SetMatch",
                    std::move(ids),
                    {}};
}

}  // namespace

const std::array<exercise_type, 19> exercise_types = {{
    {.name = "Flashcard", .maker = make_flashcard, .asks_for_the_word = true},
    {"Matching", make_matching},
    {.name = "Cloze", .maker = make_cloze, .asks_for_the_word = true},
    {.name = "MultipleChoice", .maker = make_multiple_choice, .asks_for_the_word = true},
    {"SynonymOppositeMatch", make_synonym_match},
    {"Puzzle", {}},  // the service makes no item of this type
    {.name = "Hangman", .maker = make_hangman, .asks_for_the_word = true, .played_locally = true},
    {.name = "LetterGrid", .maker = make_letter_grid, .asks_for_the_word = true, .played_locally = true},
    {"Collocation", make_collocation},
    {"WordFamily", make_word_family},
    {"Register", make_register},
    {"OddOneOut", make_odd_one_out},
    {"ParaphrasePick", make_paraphrase_pick},
    {"SentenceBuilder", make_sentence_builder},
    {"PhraseRecognition", make_phrase_recognition},
    {"PhraseOrder", make_phrase_order},
    {"PhraseVanishingCue", make_phrase_vanishing_cue},
    {"PhraseProduction", make_phrase_production},
    {"PhraseSlotSwap", make_phrase_slot_swap},
}};

namespace {

const exercise_type* find_type(std::string_view type) {
  auto found = std::find_if(exercise_types.begin(), exercise_types.end(),
                            [&](const exercise_type& row) { return row.name == type; });
  return found == exercise_types.end() ? nullptr : &*found;
}

words_maker words_maker_of(std::string_view type) {
  return std::get<words_maker>(find_type(type)->maker);
}

bool asks_for_the_word(std::string_view type) {
  const auto* row = find_type(type);
  return row && row->asks_for_the_word;
}

const std::vector<practice_phrase> no_phrases;

}  // namespace

bool is_exercise_type(std::string_view type) {
  return find_type(type) != nullptr;
}

bool can_be_asked(const practice_word& word, const std::vector<practice_word>& pool, const wordnet* lexicon) {
  std::mt19937 random(1);
  maker_context context{pool, no_phrases, lexicon, random};
  return std::any_of(exercise_types.begin(), exercise_types.end(), [&](const exercise_type& row) {
    const auto* maker = std::get_if<word_maker>(&row.maker);
    return maker && (*maker)(word, context).has_value();
  });
}

json client_answer_key(std::string_view type, const json& answer_key) {
  const auto* row = find_type(type);
  if (row && row->played_locally) return {{"correctAnswer", answer_key.value("correctAnswer", "")}};
  return json::object();
}

std::vector<item_draft> compose_items(const std::vector<practice_word>& words, const wordnet* lexicon,
                                      std::mt19937& random, std::size_t target,
                                      const std::set<std::string, std::less<>>& preferred) {
  maker_context context{words, no_phrases, lexicon, random};
  const wordnet* session_lexicon = !words.empty() && words.front().language == "en" ? lexicon : nullptr;
  session_memory memory(session_lexicon, words);
  std::vector<item_draft> items;
  std::map<std::string, int, std::less<>> uses;
  std::vector<bool> shown_word(words.size(), false);
  auto accept = [&](item_draft item) {
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (std::find(item.word_ids.begin(), item.word_ids.end(), words[i].id) != item.word_ids.end())
        shown_word[i] = true;
    }
    memory.remember(item);
    uses[item.type] += 1;
    items.push_back(std::move(item));
  };
  auto wanted = [&](std::string_view type) { return preferred.empty() || preferred.contains(type); };
  // A preferred type counts each use once, the others twice: preferred ones come first until
  // they have been used twice as often.
  auto weight = [&](std::string_view type) {
    auto found = uses.find(type);
    int used = found == uses.end() ? 0 : found->second;
    return wanted(type) ? used : 2 * used + 1;
  };

  // What each word can be asked as: every single-word type's item for it, made once.
  std::vector<std::map<std::string_view, item_draft, std::less<>>> made(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    for (const auto& row : exercise_types) {
      const auto* maker = std::get_if<word_maker>(&row.maker);
      if (!maker) continue;
      if (auto item = (*maker)(words[i], context)) made[i].emplace(row.name, std::move(*item));
    }
  }
  // Takes the least used of the word's items that `fits` and asks for nothing shown yet.
  auto take_one = [&](std::size_t i, const std::function<bool(std::string_view)>& fits) {
    std::vector<std::string_view> order;
    for (const auto& [type, item] : made[i]) {
      if (fits(type) && !memory.gives_away(item)) order.push_back(type);
    }
    if (order.empty()) return false;
    std::shuffle(order.begin(), order.end(), random);
    std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) { return weight(a) < weight(b); });
    auto found = made[i].find(order.front());
    auto item = std::move(found->second);
    made[i].erase(found);
    accept(std::move(item));
    return true;
  };
  // The session opens with the memory game over a few words, which shows them with their
  // meanings: those words are not asked for themselves afterwards.
  std::vector<const practice_word*> all;
  for (const auto& w : words) all.push_back(&w);
  if (target >= 6) {
    if (auto item = words_maker_of("Matching")(all, context)) accept(std::move(*item));
  }

  // Then each other word is asked for once, before anything shows it: the word typed, picked,
  // guessed or traced from its meaning or its sentence.
  for (std::size_t i = 0; i < words.size() && items.size() < target; ++i) {
    if (!shown_word[i]) take_one(i, asks_for_the_word);
  }

  // The synonyms and opposites of the words seen so far, when none of them was shown.
  if (items.size() + 1 < target) {
    std::vector<const practice_word*> fresh;
    for (const auto* w : all) {
      auto relatives = matchable_relatives(*w, context);
      if (!relatives.empty() && !memory.has_shown(relatives.front())) fresh.push_back(w);
    }
    if (auto item = words_maker_of("SynonymOppositeMatch")(fresh, context); item && !memory.gives_away(*item))
      accept(std::move(*item));
  }

  // Then round after round over the words, each taking the least used of its other items
  // that asks for nothing the session has shown; no type more than a few times, so that a
  // session of words that allow few types is shorter rather than one type over and over.
  const int most_of_a_type = static_cast<int>(std::max<std::size_t>(3, target / 5));
  auto other_type = [&](std::string_view type) {
    auto found = uses.find(type);
    return !asks_for_the_word(type) && (found == uses.end() || found->second < most_of_a_type);
  };
  for (bool any = true; any && items.size() < target;) {
    any = false;
    for (std::size_t i = 0; i < words.size() && items.size() < target; ++i)
      any = take_one(i, other_type) || any;
  }
  return items;
}

}  // namespace korvel::service
