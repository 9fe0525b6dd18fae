/*
 * Tracks the texts that a session's exercises reveal and drops a later exercise whose answer was
 * already seen. compose_session mixes phrase and word items, then without_given_away walks them in
 * order: gives_away tests an item against the memory, and remember adds it only if it is kept. The
 * memory holds the shown texts in several forms, because single words are matched by lemma, two or
 * three words within the text as shown, and longer texts after folding or around a gap. Testing
 * must come before remembering, or an item would find its own answer.
 */
#include "resources/practice/session_memory.hpp"

#include <algorithm>

#include "analysis/wordnet.hpp"
#include "resources/practice/answer_text.hpp"
#include "resources/practice/choice_words.hpp"
#include "resources/practice/phrase_items.hpp"
#include "resources/practice/sentences.hpp"
#include "resources/practice/word_readings.hpp"

namespace korvel::service {

namespace {

using nlohmann::json;

// A text of more words than this is matched as a whole, not word by word.
constexpr std::size_t longest_word_answer = 3;
// The words kept on each side of a gap, and the most text that may stand in it.
constexpr std::size_t gap_context_words = 3;
// Counted in bytes of the folded text, with the spaces beside the gap included.
constexpr std::size_t longest_gap = 40;

// Up to `count` words of `text` at its end (`from_end`) or its start, folded and joined.
std::string edge_words(const std::string& text, std::size_t count, bool from_end) {
  auto words = words_in(text);
  // Of five words with a count of 3, the end side takes indexes 2 to 4 and the start side 0 to 2.
  // Without words both bounds are 0 and the result is empty.
  std::size_t first = from_end && words.size() > count ? words.size() - count : 0;
  std::size_t last = from_end ? words.size() : std::min(words.size(), count);
  if (first >= last) return "";
  // The slice keeps whatever stands between the words, so it is folded just as the whole text it
  // is later searched in.
  return comparable_answer(text.substr(words[first].begin, words[last - 1].end - words[first].begin));
}

// Goes down through nested arrays and objects and takes their string values; object keys, numbers,
// booleans and nulls are left out.
void strings_in(const json& value, std::vector<std::string>& out) {
  if (value.is_string()) {
    out.push_back(value.get<std::string>());
  } else if (value.is_array() || value.is_object()) {
    for (const auto& member : value) strings_in(member, out);
  }
}

// Empty when the options are missing or none has the id; answers_of drops empty texts, so such an
// item is not seen as given away.
std::string option_text(const json& prompt, const std::string& id) {
  if (!prompt.contains("options") || !prompt["options"].is_array()) return "";
  for (const auto& option : prompt["options"]) {
    if (option.is_object() && option.value("id", "") == id) return option.value("text", "");
  }
  return "";
}

}  // namespace

std::vector<std::string> answers_of(const item_draft& item) {
  std::vector<std::string> answers;
  const auto& key = item.answer_key;
  if (key.contains("correctOptionId")) {
    // A register item ends up with no answers, so gives_away is false for it whatever was shown
    // before.
    if (item.type != "Register")
      answers.push_back(option_text(item.prompt, key.value("correctOptionId", "")));
  } else if (key.contains("pairs")) {
    for (const auto& pair : key["pairs"]) answers.push_back(pair.value("correctValue", ""));
  } else {
    answers.push_back(key.value("correctAnswer", ""));
  }
  std::erase_if(answers, [](const std::string& a) { return a.empty(); });
  return answers;
}

session_memory::session_memory(const analysis::wordnet* lexicon, const std::vector<practice_word>& words)
    : m_lexicon(lexicon) {
  // Set only without a lexicon and for a language other than English; a non-empty value makes
  // lemmas_of use word_readings. The first word's language stands for the whole list.
  if (!lexicon && !words.empty() && words.front().language != "en") m_language = words.front().language;
  for (const auto& word : words) {
    for (const auto& other : words) {
      // The key is in lower case to match what lemmas_of gives, while the value keeps its spelling
      // because it is later remembered as a shown text.
      if (same_meaning(word, other)) m_kin[lower_text(word.lemma)].push_back(other.lemma);
    }
  }
}

bool session_memory::has_shown(const std::string& text) const {
  auto words = words_in(text);
  if (words.empty()) return false;
  if (words.size() > longest_word_answer) {
    auto whole = comparable_answer(text);
    if (m_comparable.find(whole) != std::string::npos) return true;
    // After "She saw the ancient ___ outside the walls" the gap holds "saw the ancient" and
    // "outside the walls". The answer "She saw the ancient ruins outside the walls" has both in
    // that order with 7 bytes between them, within the limit of 40, so it counts as shown.
    return std::any_of(m_gaps.begin(), m_gaps.end(), [&](const auto& gap) {
      auto before = whole.find(gap.first);
      if (before == std::string::npos) return false;
      auto after = whole.find(gap.second, before + gap.first.size());
      return after != std::string::npos && after - (before + gap.first.size()) <= longest_gap;
    });
  }
  if (words.size() > 1) return holds_word(m_shown, lower_text(text), m_lexicon);
  const auto& word = words.front();
  auto lemmas = lemmas_of(word.lower, text.substr(word.begin, word.end - word.begin));
  // One common lemma is enough: with WordNet, "made" also reads as "make", so it counts as shown
  // once "make" was.
  return std::any_of(lemmas.begin(), lemmas.end(),
                     [&](const auto& lemma) { return m_words.contains(lemma); });
}

std::vector<std::string> session_memory::lemmas_of(const std::string& lower,
                                                   const std::string& written) const {
  // The cache is keyed by the written form, since capitals can change the readings; the lower-case
  // form follows from it and needs no place in the key.
  if (auto found = m_read.find(written); found != m_read.end()) return found->second;
  // The word itself is always among its lemmas, so a word the lexical data does not know still
  // matches its own repetition.
  std::vector<std::string> lemmas = {lower};
  if (m_lexicon) {
    for (const auto& form : m_lexicon->base_forms(lower)) lemmas.push_back(form.lemma);
  } else if (!m_language.empty()) {
    // A capital may belong to the word, as in German nouns, or only to the start of a sentence, so
    // both spellings are read. Lemmas found twice do no harm, as callers only test them or put
    // them in sets.
    for (const auto& spelling : {written, lower}) {
      for (const auto& reading : word_readings(m_language, spelling))
        lemmas.push_back(lower_text(reading.lemma));
    }
  }
  m_read.emplace(written, lemmas);
  return lemmas;
}

bool session_memory::gives_away(const item_draft& item) const {
  auto answers = answers_of(item);
  // One shown answer is enough, so an item with pairs is dropped as a whole when a single value
  // was seen.
  return std::any_of(answers.begin(), answers.end(), [&](const std::string& a) { return has_shown(a); });
}

void session_memory::remember_text(const std::string& text) {
  if (auto blank = text.find("___"); blank != std::string::npos) {
    auto before = edge_words(text.substr(0, blank), gap_context_words, true);
    // The 3 is the length of the "___" found above.
    auto after = edge_words(text.substr(blank + 3), gap_context_words, false);
    // A gap at either end of its sentence is told by the other side alone.
    if (!before.empty() && !after.empty()) m_gaps.emplace_back(before, after);
  }
  // The line break keeps the end of one text from running into the start of the next.
  m_shown += text + "\n";
  m_comparable += comparable_answer(text) + "\n";
  for (const auto& word : words_in(text)) {
    for (auto& lemma : lemmas_of(word.lower, text.substr(word.begin, word.end - word.begin)))
      m_words.insert(std::move(lemma));
  }
}

std::vector<std::string> session_memory::kin_in(const std::string& text) const {
  std::vector<std::string> kin;
  // With no saved words of shared meaning, reading the text's lemmas would be wasted work.
  if (m_kin.empty()) return kin;
  std::set<std::string> lemmas;
  for (const auto& word : words_in(text)) {
    for (auto& lemma : lemmas_of(word.lower, text.substr(word.begin, word.end - word.begin)))
      lemmas.insert(std::move(lemma));
  }
  for (const auto& [lemma, others] : m_kin) {
    // A one-word entry is looked up among the text's lemmas, so its inflected forms count too. An
    // entry of several words can never equal the lemma of a single word, so it is searched for in
    // the text itself.
    bool told = words_in(lemma).size() == 1 ? lemmas.contains(lemma) : holds_word(text, lemma, m_lexicon);
    if (told) kin.insert(kin.end(), others.begin(), others.end());
  }
  return kin;
}

void session_memory::remember(const item_draft& item) {
  std::vector<std::string> texts;
  strings_in(item.prompt, texts);
  for (const auto& answer : answers_of(item)) texts.push_back(answer);
  // A sentence with a blank is read back whole once its answer is given.
  auto sentence = item.prompt.value("sentence", std::string());
  auto blank = sentence.find("___");
  // "He ___ home early" with the answer "went" adds "He went home early", so a later item that
  // asks for this sentence is dropped.
  if (blank != std::string::npos && item.answer_key.contains("correctAnswer"))
    texts.push_back(sentence.substr(0, blank) + item.answer_key.value("correctAnswer", "") +
                    sentence.substr(blank + 3));
  for (const auto& text : texts) {
    remember_text(text);
    // Kin go to remember_text, which looks up no kin of its own, so this goes one step from the
    // shown text and cannot loop.
    for (const auto& kin : kin_in(text)) remember_text(kin);
  }
}

std::vector<item_draft> without_given_away(std::vector<item_draft> items, const analysis::wordnet* lexicon,
                                           const std::vector<practice_word>& words) {
  session_memory memory(lexicon, words);
  std::vector<item_draft> kept;
  for (auto& item : items) {
    // A dropped item is not remembered: the learner never sees it, so its texts must not rule out
    // later items.
    if (memory.gives_away(item)) continue;
    // Has to come before the move below, which leaves the item's contents unspecified.
    memory.remember(item);
    kept.push_back(std::move(item));
  }
  return kept;
}

// The result can hold fewer than session_item_count items, since nothing refills the places of
// dropped ones.
std::vector<item_draft> compose_session(const std::vector<practice_word>& words,
                                        const std::vector<practice_phrase>& phrases,
                                        const analysis::wordnet* lexicon, std::mt19937& random,
                                        const std::set<std::string, std::less<>>& preferred) {
  // Phrase items come first because their number decides how many word items are asked for: 5
  // leave 15 of the 20, none leaves all 20. Both calls draw from the same generator, so swapping
  // them would change what a fixed seed gives.
  auto phrase_items = compose_phrase_items(phrases, session_phrase_count, words, random, lexicon);
  auto items = compose_items(words, lexicon, random, session_item_count - phrase_items.size(), preferred);
  // The phrase items spread evenly, so that a session left part way has practised some of both.
  auto total = items.size() + phrase_items.size();
  for (std::size_t k = 0; k < phrase_items.size(); ++k) {
    // Positions are those of the final list, which is why the phrases count in the total. With 15
    // word items and 5 phrases, (k + 1) * 20 / 6 puts the phrases at indexes 3, 6, 10, 13 and 16;
    // inserting in rising order leaves the earlier ones in place.
    auto at = std::min(items.size(), (k + 1) * total / (phrase_items.size() + 1));
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), std::move(phrase_items[k]));
  }
  // A pattern's item may show a saved noun that a word item after it asks for.
  return without_given_away(std::move(items),
                            !words.empty() && words.front().language == "en" ? lexicon : nullptr, words);
}

}  // namespace korvel::service
