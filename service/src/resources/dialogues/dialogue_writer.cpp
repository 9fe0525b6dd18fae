#include "resources/dialogues/dialogue_writer.hpp"

#include <glib.h>

#include <algorithm>
#include <compare>
#include <set>
#include <string_view>

#include "analysis/phrase_analyzer.hpp"
#include "analysis/wordnet.hpp"
#include "resources/dialogues/dialogue_lines.hpp"
#include "resources/practice/exercise_items.hpp"
#include "resources/practice/sentences.hpp"
#include "text/ascii_case.hpp"

namespace korvel::service {

namespace {

using nlohmann::json;

constexpr std::size_t max_words = 8;           // the newest saved words of the theme
constexpr std::size_t max_sentence_lines = 6;  // real sentences in one dialogue
constexpr std::size_t min_line_words = 4;
constexpr std::size_t max_line_words = 30;

std::string filled(std::string_view frame, std::string_view name, std::string_view value) {
  std::string text(frame);
  auto at = text.find(name);
  if (at != std::string::npos) text.replace(at, name.size(), value);
  return text;
}

// A saved word or phrase of the dialogue.
struct item {
  bool phrase = false;
  std::int64_t id = 0;
  auto operator<=>(const item&) const = default;
};

// A saved item inside a line, by bytes.
struct mark {
  std::size_t begin = 0;
  std::size_t end = 0;
  item ref;
};

struct line {
  std::string text;
  std::vector<mark> marks;
};

std::string capitalized(std::string text) {
  if (text.empty()) return text;
  gunichar first = g_utf8_get_char_validated(text.data(), static_cast<gssize>(text.size()));
  if (first != static_cast<gunichar>(-1) && first != static_cast<gunichar>(-2) && g_unichar_islower(first)) {
    char upper[6];
    int length = g_unichar_to_utf8(g_unichar_toupper(first), upper);
    auto first_length = static_cast<std::size_t>(g_utf8_next_char(text.data()) - text.data());
    text.replace(0, first_length, upper, static_cast<std::size_t>(length));
  }
  return text;
}

// A sentence as a line is written: its first letter upper-case, closed by punctuation
// (WordNet's examples are written without either).
std::string as_written_line(std::string_view sentence) {
  auto text = capitalized(trim_whitespace(sentence));
  if (text.empty()) return text;
  static constexpr std::string_view closers[] = {".", "!", "?", "\u2026", "\"", "'", "\u201d", "\u2019", ")"};
  bool closed = std::any_of(std::begin(closers), std::end(closers),
                            [&](std::string_view closer) { return text.ends_with(closer); });
  if (!closed) text += '.';
  return text;
}

// A saved phrase as runs of lower-case words: a frame's gaps ("to do sth.") split it, and a
// few words of the sentence may stand in each gap.
struct phrase_pattern {
  std::int64_t id = 0;
  std::vector<std::vector<std::string>> pieces;
};

constexpr std::size_t max_gap_words = 4;

phrase_pattern pattern_of(const dialogue_phrase& phrase, std::string_view language) {
  phrase_pattern pattern{phrase.id, {}};
  std::string_view rest = phrase.text;
  while (!rest.empty()) {
    auto gap_at = rest.size();
    auto gap_size = std::size_t{0};
    for (auto gap : analysis::rendering_gaps) {
      auto at = rest.find(gap);
      if (at < gap_at) {
        gap_at = at;
        gap_size = gap.size();
      }
    }
    std::vector<std::string> piece;
    for (auto& word : words_in(lower_text(rest.substr(0, gap_at)))) piece.push_back(std::move(word.lower));
    if (!piece.empty()) pattern.pieces.push_back(std::move(piece));
    rest.remove_prefix(std::min(rest.size(), gap_at + gap_size));
  }
  // English renderings of verbs are infinitives ("to pay the bill"); sentences say "paid the bill".
  if (language == "en" && !pattern.pieces.empty() && pattern.pieces.front().size() > 1 &&
      pattern.pieces.front().front() == "to") {
    pattern.pieces.front().erase(pattern.pieces.front().begin());
  }
  return pattern;
}

// A word of a sentence with the dictionary forms it may be of (itself first).
struct token_forms {
  sentence_word word;
  std::vector<std::string> forms;
};

std::vector<token_forms> forms_in(const std::string& text, const analysis::wordnet* lexicon) {
  std::vector<token_forms> out;
  for (auto& word : words_in(text)) {
    token_forms token{word, {word.lower}};
    if (lexicon) {
      for (const auto& form : lexicon->base_forms(word.lower)) token.forms.push_back(form.lemma);
    }
    out.push_back(std::move(token));
  }
  return out;
}

bool piece_at(const std::vector<token_forms>& tokens, std::size_t at, const std::vector<std::string>& piece) {
  if (at + piece.size() > tokens.size()) return false;
  for (std::size_t k = 0; k < piece.size(); ++k) {
    const auto& forms = tokens[at + k].forms;
    if (std::find(forms.begin(), forms.end(), piece[k]) == forms.end()) return false;
  }
  return true;
}

// Where the phrase stands in the sentence from word `at`: the index past its last word.
std::optional<std::size_t> phrase_end(const std::vector<token_forms>& tokens, std::size_t at,
                                      const phrase_pattern& pattern) {
  if (!piece_at(tokens, at, pattern.pieces.front())) return std::nullopt;
  std::size_t next = at + pattern.pieces.front().size();
  for (std::size_t p = 1; p < pattern.pieces.size(); ++p) {
    std::optional<std::size_t> found;
    for (std::size_t gap = 1; gap <= max_gap_words && !found; ++gap) {
      if (piece_at(tokens, next + gap, pattern.pieces[p])) found = next + gap;
    }
    if (!found) return std::nullopt;
    next = *found + pattern.pieces[p].size();
  }
  return next;
}

// Every saved word and phrase in the text; where two would overlap, the longer one.
std::vector<mark> marks_in(const std::string& text, const std::vector<practice_word>& words,
                           const std::vector<phrase_pattern>& phrases, const analysis::wordnet* lexicon) {
  auto tokens = words_in(text);
  std::vector<mark> found;
  for (const auto& word : words) {
    auto parts = words_in(lower_text(word.lemma));
    if (parts.empty()) continue;
    const auto* own_lexicon = word.language == "en" ? lexicon : nullptr;
    for (std::size_t i = 0; i + parts.size() <= tokens.size(); ++i) {
      bool match = true;
      for (std::size_t k = 0; k < parts.size() && match; ++k) {
        match = k + 1 == parts.size() ? is_form_of(tokens[i + k].lower, parts[k].lower, own_lexicon)
                                      : tokens[i + k].lower == parts[k].lower;
      }
      if (match) found.push_back({tokens[i].begin, tokens[i + parts.size() - 1].end, {false, word.id}});
    }
  }
  if (!phrases.empty()) {
    auto forms = forms_in(text, lexicon);
    for (const auto& phrase : phrases) {
      for (std::size_t i = 0; i < forms.size(); ++i) {
        if (auto end = phrase_end(forms, i, phrase)) {
          found.push_back({forms[i].word.begin, forms[*end - 1].word.end, {true, phrase.id}});
        }
      }
    }
  }
  std::sort(found.begin(), found.end(), [](const mark& a, const mark& b) {
    if (a.end - a.begin != b.end - b.begin) return a.end - a.begin > b.end - b.begin;
    return a.begin != b.begin ? a.begin < b.begin : a.ref < b.ref;  // a word before a phrase of the same text
  });
  std::vector<mark> kept;
  for (const auto& m : found) {
    bool overlaps = std::any_of(kept.begin(), kept.end(),
                                [&](const mark& k) { return m.begin < k.end && k.begin < m.end; });
    if (!overlaps) kept.push_back(m);
  }
  std::sort(kept.begin(), kept.end(), [](const mark& a, const mark& b) { return a.begin < b.begin; });
  return kept;
}

std::set<item> items_of(const std::vector<mark>& marks) {
  std::set<item> items;
  for (const auto& m : marks) items.insert(m.ref);
  return items;
}

// The real sentences that hold saved words or phrases, each once, in the order the words give them.
std::vector<line> candidate_lines(const std::vector<practice_word>& words,
                                  const std::vector<phrase_pattern>& phrases,
                                  const analysis::wordnet* lexicon) {
  std::vector<line> lines;
  std::set<std::string> seen;
  for (const auto& word : words) {
    const auto* own_lexicon = word.language == "en" ? lexicon : nullptr;
    for (const auto& sentence : sentences_for(word, own_lexicon)) {
      auto count = words_in(sentence).size();
      if (count < min_line_words || count > max_line_words) continue;
      auto text = as_written_line(sentence);
      if (!seen.insert(text).second) continue;
      auto marks = marks_in(text, words, phrases, own_lexicon);
      if (!marks.empty()) lines.push_back({std::move(text), std::move(marks)});
    }
  }
  return lines;
}

// Sentences that together hold as many of the saved items as they can: each next one the
// sentence that adds the most items not yet held (the earlier one on a tie).
std::vector<line> chosen_lines(std::vector<line> candidates) {
  std::vector<line> chosen;
  std::set<item> held;
  while (chosen.size() < max_sentence_lines) {
    std::size_t best = candidates.size();
    std::size_t best_gain = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      std::size_t gain = 0;
      for (auto ref : items_of(candidates[i].marks)) gain += held.contains(ref) ? 0 : 1;
      if (gain > best_gain) {
        best = i;
        best_gain = gain;
      }
    }
    if (best == candidates.size()) break;
    for (auto ref : items_of(candidates[best].marks)) held.insert(ref);
    chosen.push_back(std::move(candidates[best]));
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(best));
  }
  return chosen;
}

line with_prefix(std::string_view prefix, const line& body) {
  line out{std::string(prefix) + body.text, body.marks};
  for (auto& m : out.marks) {
    m.begin += prefix.size();
    m.end += prefix.size();
  }
  return out;
}

// A line with the word's surface in place of "{word}", the word marked.
line framed_word(std::string_view frame, const practice_word& word) {
  auto at = frame.find("{word}");
  line out{filled(frame, "{word}", word.lemma), {}};
  if (at != std::string_view::npos) out.marks.push_back({at, at + word.lemma.size(), {false, word.id}});
  return out;
}

// What the partner answers when asked what a word means: its saved definition where the
// definitions are in the dialogue's language, else a synonym in that language; nothing when
// there is neither.
std::optional<line> meaning_of(const practice_word& word, const dialogue_lines& said) {
  if (!said.answer.empty() && !word.definition.empty())
    return line{std::string(said.answer) + as_written_line(word.definition), {}};
  if (!word.synonyms.empty() && !trim_whitespace(word.synonyms.front()).empty())
    return line{filled(said.same_as, "{word}", trim_whitespace(word.synonyms.front())), {}};
  return std::nullopt;
}

// The joiner before the last item of the closing list: Spanish says "e" for "y" before a word
// that begins with an "i" sound ("pan e higo"), but not before the "ie" of "hielo".
std::string_view last_joiner(const dialogue_lines& said, std::string_view next) {
  if (said.last_joiner_before_i.empty()) return said.last_joiner;
  auto lower = lower_text(next);
  std::string_view word = lower;
  if (word.starts_with("h")) word.remove_prefix(1);
  bool i_sound = (word.starts_with("i") && !word.starts_with("ie")) || word.starts_with("í");
  return i_sound ? said.last_joiner_before_i : said.last_joiner;
}

const practice_word* word_by_id(const std::vector<practice_word>& words, std::int64_t id) {
  auto found = std::find_if(words.begin(), words.end(), [&](const auto& w) { return w.id == id; });
  return found == words.end() ? nullptr : &*found;
}

// What each item means in the learner's language, for the translation lines.
struct glosses {
  const std::map<std::int64_t, std::string>& words;
  std::map<std::int64_t, std::string> phrases;

  const std::string* of(const item& ref) const {
    const auto& table = ref.phrase ? phrases : words;
    auto found = table.find(ref.id);
    return found == table.end() || found->second.empty() ? nullptr : &found->second;
  }
};

json turn_json(std::size_t ordinal, const line& body, bool learner, const dialogue_setting& setting,
               const glosses& meanings) {
  json spans = json::array();
  std::vector<std::string> glossed_lines;
  std::set<item> glossed;
  for (const auto& m : body.marks) {
    spans.push_back({{"start", utf16_length(std::string_view(body.text).substr(0, m.begin))},
                     {"end", utf16_length(std::string_view(body.text).substr(0, m.end))},
                     {"kind", m.ref.phrase ? "phrase" : "word"},
                     {"refId", std::to_string(m.ref.id)}});
    const auto* meaning = meanings.of(m.ref);
    if (meaning && glossed.insert(m.ref).second) {
      glossed_lines.push_back(body.text.substr(m.begin, m.end - m.begin) + " \u2014 " + *meaning);
    }
  }
  json turn = {{"ordinal", ordinal},
               {"speaker", learner ? "learner" : "other"},
               {"speakerLabel", learner ? setting.learner_name : setting.partner_name},
               {"text", body.text},
               {"spans", std::move(spans)}};
  if (!glossed_lines.empty()) {
    std::string gloss;
    for (const auto& g : glossed_lines) gloss += (gloss.empty() ? "" : "; ") + g;
    turn["translation"] = gloss;
  }
  return turn;
}

}  // namespace

std::size_t utf16_length(std::string_view text) {
  std::size_t units = 0;
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    gunichar c = g_utf8_get_char_validated(p, end - p);
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
      ++units;
      ++p;
      continue;
    }
    units += c >= 0x10000 ? 2 : 1;
    p = g_utf8_next_char(p);
  }
  return units;
}

std::optional<written_dialogue> write_dialogue(const std::vector<practice_word>& all_words,
                                               const std::vector<dialogue_phrase>& phrases,
                                               const analysis::wordnet* lexicon,
                                               const dialogue_setting& setting) {
  const dialogue_lines* said = dialogue_lines_for(setting.language);
  if (!said) return std::nullopt;
  std::vector<practice_word> words;
  for (const auto& word : all_words) {
    if (!trim_whitespace(word.lemma).empty()) words.push_back(word);
  }
  std::sort(words.begin(), words.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
  if (words.size() > max_words) words.erase(words.begin(), words.end() - max_words);
  std::vector<phrase_pattern> patterns;
  glosses meanings{setting.translations, {}};
  for (const auto& phrase : phrases) {
    auto pattern = pattern_of(phrase, setting.language);
    if (pattern.pieces.empty()) continue;
    patterns.push_back(std::move(pattern));
    meanings.phrases[phrase.id] = trim_whitespace(phrase.gloss);
  }

  auto sentences = chosen_lines(candidate_lines(words, patterns, lexicon));

  // The lines in order, the speakers taking turns.
  std::vector<line> lines;
  lines.push_back({setting.topic.empty() ? std::string(said->opener_without_topic)
                                         : filled(said->opener, "{topic}", setting.topic),
                   {}});
  std::set<std::int64_t> asked;
  std::set<item> held;
  for (std::size_t i = 0; i < sentences.size(); ++i) {
    const auto& sentence = sentences[i];
    for (auto ref : items_of(sentence.marks)) held.insert(ref);
    auto prefix = i == 0 ? said->first : said->connectors[(i - 1) % said->connectors.size()];
    lines.push_back(with_prefix(prefix, sentence));
    // Every other sentence, the other speaker asks what its first saved word means.
    if (i % 2 == 1) continue;
    auto first_word = std::find_if(sentence.marks.begin(), sentence.marks.end(),
                                   [](const mark& m) { return !m.ref.phrase; });
    if (first_word == sentence.marks.end()) continue;
    const auto* word = word_by_id(words, first_word->ref.id);
    if (!word || asked.contains(word->id)) continue;
    auto meaning = meaning_of(*word, *said);
    if (!meaning) continue;
    asked.insert(word->id);
    lines.push_back(framed_word(said->ask, *word));
    lines.push_back(std::move(*meaning));
  }
  // Words no sentence holds are asked about by name and answered with what they mean.
  for (const auto& word : words) {
    if (held.contains({false, word.id})) continue;
    auto meaning = meaning_of(word, *said);
    if (!meaning) continue;
    held.insert({false, word.id});
    lines.push_back(framed_word(said->about, word));
    lines.push_back(std::move(*meaning));
  }

  auto holds_a_word = [](const line& l) {
    return std::any_of(l.marks.begin(), l.marks.end(), [](const mark& m) { return !m.ref.phrase; });
  };
  if (std::count_if(lines.begin(), lines.end(), holds_a_word) < 2) return std::nullopt;

  // The close: every saved item of the dialogue once more, in the order it came (a word as
  // saved, a phrase as its first line says it).
  std::vector<std::pair<item, std::string>> in_order;
  std::set<item> listed;
  for (const auto& l : lines) {
    for (const auto& m : l.marks) {
      if (!listed.insert(m.ref).second) continue;
      in_order.emplace_back(
          m.ref, m.ref.phrase ? l.text.substr(m.begin, m.end - m.begin) : word_by_id(words, m.ref.id)->lemma);
    }
  }
  line review;
  for (std::size_t i = 0; i < in_order.size(); ++i) {
    const auto& [ref, surface] = in_order[i];
    if (i > 0) review.text += i + 1 == in_order.size() ? std::string(last_joiner(*said, surface)) : ", ";
    review.marks.push_back({review.text.size(), review.text.size() + surface.size(), ref});
    review.text += surface;
  }
  review.text += '.';
  lines.push_back({std::string(said->closing), {}});
  lines.push_back(std::move(review));

  written_dialogue dialogue;
  // The speakers take turns; the partner opens.
  dialogue.turns = json::array();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    dialogue.turns.push_back(turn_json(i, lines[i], i % 2 == 1, setting, meanings));
  }

  auto topic = capitalized(setting.topic);
  std::string names;
  std::size_t named = 0;
  for (const auto& [ref, surface] : in_order) {
    if (ref.phrase || named == 3) continue;
    names += (named++ ? ", " : "") + surface;
  }
  dialogue.title = topic.empty() ? names : topic + ": " + names;
  return dialogue;
}

}  // namespace korvel::service
