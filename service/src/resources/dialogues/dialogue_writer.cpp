#include "resources/dialogues/dialogue_writer.hpp"

#include <glib.h>

#include <algorithm>
#include <set>
#include <string_view>

#include "analysis/wordnet.hpp"
#include "resources/practice/exercise_items.hpp"
#include "resources/practice/sentences.hpp"

namespace korvel::service {

namespace {

using nlohmann::json;

constexpr std::size_t max_words = 8;           // the newest saved words of the theme
constexpr std::size_t max_sentence_lines = 6;  // real sentences in one dialogue
constexpr std::size_t min_line_words = 4;
constexpr std::size_t max_line_words = 30;

// The conversational frames of one target language. "{topic}" and "{word}" are filled in.
struct frames {
  std::string_view opener;
  std::string_view first;  // before the first sentence
  std::vector<std::string_view> connectors;
  std::string_view ask;     // after a sentence: what the word means
  std::string_view about;   // a word no sentence holds
  std::string_view answer;  // before the saved definition
  std::string_view closing;
  std::string_view last_joiner;  // before the last word of the closing list
};

const frames* frames_for(std::string_view language) {
  static const frames english{
      "Shall we go over some words about {topic}?",
      "Sure. I saved this one: ",
      {"Here is one from me: ", "And this one: ", "I have another: ", "Listen to this: "},
      "What does \u201c{word}\u201d mean?",
      "What about \u201c{word}\u201d?",
      "I saved it as: ",
      "Let's say them all once more.",
      " and ",
  };
  return language == "en" ? &english : nullptr;
}

std::string filled(std::string_view frame, std::string_view name, std::string_view value) {
  std::string text(frame);
  auto at = text.find(name);
  if (at != std::string::npos) text.replace(at, name.size(), value);
  return text;
}

// A saved word inside a line, by bytes.
struct mark {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::int64_t word_id = 0;
};

struct line {
  std::string text;
  std::vector<mark> marks;
};

std::string trimmed(std::string_view text) {
  auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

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
  auto text = capitalized(trimmed(sentence));
  if (text.empty()) return text;
  static constexpr std::string_view closers[] = {".", "!", "?", "\u2026", "\"", "'", "\u201d", "\u2019", ")"};
  bool closed = std::any_of(std::begin(closers), std::end(closers),
                            [&](std::string_view closer) { return text.ends_with(closer); });
  if (!closed) text += '.';
  return text;
}

// Every saved word in the text (longer words first where two would overlap).
std::vector<mark> marks_in(const std::string& text, const std::vector<practice_word>& words,
                           const analysis::wordnet* lexicon) {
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
      if (match) found.push_back({tokens[i].begin, tokens[i + parts.size() - 1].end, word.id});
    }
  }
  std::sort(found.begin(), found.end(), [](const mark& a, const mark& b) {
    return a.begin != b.begin ? a.begin < b.begin : a.end > b.end;
  });
  std::vector<mark> kept;
  for (const auto& m : found) {
    if (kept.empty() || m.begin >= kept.back().end) kept.push_back(m);
  }
  return kept;
}

std::set<std::int64_t> ids_of(const std::vector<mark>& marks) {
  std::set<std::int64_t> ids;
  for (const auto& m : marks) ids.insert(m.word_id);
  return ids;
}

// The real sentences that hold saved words, each once, in the order the words give them.
std::vector<line> candidate_lines(const std::vector<practice_word>& words, const analysis::wordnet* lexicon) {
  std::vector<line> lines;
  std::set<std::string> seen;
  for (const auto& word : words) {
    for (const auto& sentence : sentences_for(word, word.language == "en" ? lexicon : nullptr)) {
      auto count = words_in(sentence).size();
      if (count < min_line_words || count > max_line_words) continue;
      auto text = as_written_line(sentence);
      if (!seen.insert(text).second) continue;
      auto marks = marks_in(text, words, lexicon);
      if (!marks.empty()) lines.push_back({std::move(text), std::move(marks)});
    }
  }
  return lines;
}

// Sentences that together hold as many of the words as they can: each next one the sentence
// that adds the most words not yet held (the earlier one on a tie).
std::vector<line> chosen_lines(std::vector<line> candidates) {
  std::vector<line> chosen;
  std::set<std::int64_t> held;
  while (chosen.size() < max_sentence_lines) {
    std::size_t best = candidates.size();
    std::size_t best_gain = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      std::size_t gain = 0;
      for (auto id : ids_of(candidates[i].marks)) gain += held.contains(id) ? 0 : 1;
      if (gain > best_gain) {
        best = i;
        best_gain = gain;
      }
    }
    if (best == candidates.size()) break;
    for (auto id : ids_of(candidates[best].marks)) held.insert(id);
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

// A frame with the word's surface in it, the word marked.
line framed_word(std::string_view frame, const practice_word& word) {
  auto at = frame.find("{word}");
  line out{filled(frame, "{word}", word.lemma), {}};
  if (at != std::string_view::npos) out.marks.push_back({at, at + word.lemma.size(), word.id});
  return out;
}

const practice_word* word_by_id(const std::vector<practice_word>& words, std::int64_t id) {
  auto found = std::find_if(words.begin(), words.end(), [&](const auto& w) { return w.id == id; });
  return found == words.end() ? nullptr : &*found;
}

json turn_json(std::size_t ordinal, const line& body, bool learner, const dialogue_setting& setting) {
  json spans = json::array();
  std::vector<std::string> glosses;
  std::set<std::int64_t> glossed;
  for (const auto& m : body.marks) {
    spans.push_back({{"start", utf16_length(std::string_view(body.text).substr(0, m.begin))},
                     {"end", utf16_length(std::string_view(body.text).substr(0, m.end))},
                     {"kind", "word"},
                     {"refId", std::to_string(m.word_id)}});
    auto translation = setting.translations.find(m.word_id);
    if (translation != setting.translations.end() && glossed.insert(m.word_id).second) {
      glosses.push_back(body.text.substr(m.begin, m.end - m.begin) + " \u2014 " + translation->second);
    }
  }
  json turn = {{"ordinal", ordinal},
               {"speaker", learner ? "learner" : "other"},
               {"speakerLabel", learner ? setting.learner_name : setting.partner_name},
               {"text", body.text},
               {"spans", std::move(spans)}};
  if (!glosses.empty()) {
    std::string gloss;
    for (const auto& g : glosses) gloss += (gloss.empty() ? "" : "; ") + g;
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
                                               const analysis::wordnet* lexicon,
                                               const dialogue_setting& setting) {
  std::vector<practice_word> words;
  for (const auto& word : all_words) {
    if (!trimmed(word.lemma).empty()) words.push_back(word);
  }
  std::sort(words.begin(), words.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
  if (words.size() > max_words) words.erase(words.begin(), words.end() - max_words);

  const frames* frame = frames_for(setting.language);
  auto sentences = chosen_lines(candidate_lines(words, lexicon));

  // The lines in order, the speakers taking turns.
  std::vector<line> lines;
  if (frame) lines.push_back({filled(frame->opener, "{topic}", setting.topic), {}});
  std::set<std::int64_t> asked;
  std::set<std::int64_t> held;
  for (std::size_t i = 0; i < sentences.size(); ++i) {
    const auto& sentence = sentences[i];
    for (auto id : ids_of(sentence.marks)) held.insert(id);
    if (!frame) {
      lines.push_back(sentence);
      continue;
    }
    auto prefix = i == 0 ? frame->first : frame->connectors[(i - 1) % frame->connectors.size()];
    lines.push_back(with_prefix(prefix, sentence));
    // Every other sentence, the other speaker asks what its first saved word means.
    if (i % 2 == 1) continue;
    const auto* word = word_by_id(words, sentence.marks.front().word_id);
    if (!word || word->definition.empty() || !asked.insert(word->id).second) continue;
    lines.push_back(framed_word(frame->ask, *word));
    lines.push_back({std::string(frame->answer) + as_written_line(word->definition), {}});
  }
  // Words no sentence holds are asked about by name and answered with their saved meaning.
  if (frame) {
    for (const auto& word : words) {
      if (held.contains(word.id) || word.definition.empty()) continue;
      held.insert(word.id);
      lines.push_back(framed_word(frame->about, word));
      lines.push_back({std::string(frame->answer) + as_written_line(word.definition), {}});
    }
  }

  std::size_t lines_with_words =
      std::count_if(lines.begin(), lines.end(), [](const line& l) { return !l.marks.empty(); });
  if (lines_with_words < 2) return std::nullopt;

  // The close: every word of the dialogue once more, in the order it came.
  std::vector<const practice_word*> in_order;
  std::set<std::int64_t> listed;
  for (const auto& l : lines) {
    for (const auto& m : l.marks) {
      if (listed.insert(m.word_id).second) in_order.push_back(word_by_id(words, m.word_id));
    }
  }
  line review;
  for (std::size_t i = 0; i < in_order.size(); ++i) {
    if (i > 0) review.text += frame && i + 1 == in_order.size() ? std::string(frame->last_joiner) : ", ";
    review.marks.push_back(
        {review.text.size(), review.text.size() + in_order[i]->lemma.size(), in_order[i]->id});
    review.text += in_order[i]->lemma;
  }
  review.text += '.';
  if (frame) lines.push_back({std::string(frame->closing), {}});
  lines.push_back(std::move(review));

  written_dialogue dialogue;
  // The speakers take turns; the partner opens when there is an opening line.
  bool learner_starts = !frame;
  dialogue.turns = json::array();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    bool learner = (i % 2 == 0) == learner_starts;
    dialogue.turns.push_back(turn_json(i, lines[i], learner, setting));
  }

  auto topic = capitalized(setting.topic);
  std::string names;
  for (std::size_t i = 0; i < std::min<std::size_t>(3, in_order.size()); ++i) {
    names += (i ? ", " : "") + in_order[i]->lemma;
  }
  dialogue.title = topic.empty() ? names : topic + ": " + names;
  return dialogue;
}

}  // namespace korvel::service
