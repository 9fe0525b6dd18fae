#include "resources/practice/phrase_items.hpp"

#include <glib.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "analysis/wordnet.hpp"
#include "resources/practice/answer_text.hpp"
#include "resources/practice/sentences.hpp"

namespace korvel::service {

namespace {

using nlohmann::json;

constexpr std::size_t wrong_options = 3;

// The gaps a pattern leaves for a thing, and those it leaves for a person (which a saved noun
// cannot be trusted to fill).
constexpr std::array<std::string_view, 4> thing_gaps = {"…", "...", "sth.", "etw."};
constexpr std::array<std::string_view, 4> person_gaps = {"sb.", "jdn.", "jdm.", "jds."};

std::size_t occurrences(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size()))
    ++count;
  return count;
}

std::string quoted(const std::string& text) {
  return "\"" + text + "\"";
}

item_draft for_phrase(item_draft item, const practice_phrase& p) {
  item.phrase_id = p.id;
  return item;
}

}  // namespace

// The rendering among the renderings of other phrases of the book: phrases saved for the same
// source text (two renderings of one request) and texts that are one of this phrase's own
// renderings are never offered as wrong.
std::optional<item_draft> make_phrase_recognition(const practice_phrase& p, maker_context& c) {
  std::set<std::string> taken;
  for (const auto& own : p.renderings) taken.insert(comparable_answer(own));
  auto source = comparable_answer(p.source_text);
  // Drawn at random from the book, looking only as far as it takes.
  std::vector<const practice_phrase*> candidates;
  for (const auto& other : c.phrases) {
    if (other.id != p.id) candidates.push_back(&other);
  }
  std::shuffle(candidates.begin(), candidates.end(), c.random);
  std::vector<std::string> others;
  for (const auto* other : candidates) {
    if (others.size() == wrong_options) break;
    if (comparable_answer(other->source_text) == source) continue;
    if (taken.insert(comparable_answer(other->text)).second) others.push_back(other->text);
  }
  if (others.size() < 2) return std::nullopt;
  return for_phrase(choice_item("PhraseRecognition", "Which one says " + quoted(p.source_text) + "?", p.text,
                                others, {}, c.random),
                    p);
}

std::optional<item_draft> make_phrase_order(const practice_phrase& p, maker_context& c) {
  auto tokens = space_separated(p.text);
  if (tokens.size() < 3) return std::nullopt;
  json prompt = {{"instruction", "Put the pieces in order to say " + quoted(p.source_text) + "."},
                 {"sourceText", p.source_text}};
  auto item =
      chunked_item("PhraseOrder", std::move(prompt), tokens, tokens.size() <= 6 ? 1 : 2, {}, c.random);
  if (!item) return std::nullopt;
  return for_phrase(std::move(*item), p);
}

// Any saved rendering of the phrase counts as right.
std::optional<item_draft> make_phrase_production(const practice_phrase& p, maker_context&) {
  json prompt = {{"sourceText", p.source_text},
                 {"question", "How do you say " + quoted(p.source_text) + "?"}};
  auto item = typed_item("PhraseProduction", std::move(prompt), p.text, {});
  if (p.renderings.size() > 1)
    item.answer_key["acceptedAnswers"] =
        std::vector<std::string>(p.renderings.begin() + 1, p.renderings.end());
  return for_phrase(std::move(item), p);
}

std::optional<item_draft> make_phrase_vanishing_cue(const practice_phrase& p, maker_context&) {
  if (p.kind == "frame") return std::nullopt;  // its gap markers are not letters to recall
  auto skeleton = vanishing_skeleton(p.text, p.box);
  if (skeleton == p.text) return std::nullopt;
  json prompt = {{"sourceText", p.source_text},
                 {"skeleton", skeleton},
                 {"question", "How do you say " + quoted(p.source_text) + "? " + skeleton}};
  return for_phrase(typed_item("PhraseVanishingCue", std::move(prompt), p.text, {}), p);
}

namespace {

// The semantic fields of things a pattern's "sth." can stand for: what one can have, buy,
// want or look for. A river or a decision cannot be afforded or ordered.
constexpr std::array<std::string_view, 4> thing_fields = {"noun.artifact", "noun.food", "noun.possession",
                                                          "noun.plant"};

bool is_thing(const practice_word& w, const analysis::wordnet& lexicon) {
  auto key = lower_text(w.lemma);
  auto senses = lexicon.senses(key, analysis::word_class::noun);
  if (senses.empty()) return false;
  auto first = lexicon.read_synset(senses.front(), analysis::word_class::noun);
  return first &&
         std::find(thing_fields.begin(), thing_fields.end(), first->lexicographer) != thing_fields.end();
}

// The noun with its indefinite article, as the entry gives it or by its first letter.
std::string with_article(const practice_word& w) {
  if (!w.article_form.empty()) return w.article_form;
  bool vowel =
      !w.lemma.empty() && std::string_view("aeiouAEIOU").find(w.lemma.front()) != std::string_view::npos;
  return (vowel ? "an " : "a ") + w.lemma;
}

// The pattern with its gap filled: the gap's own abbreviation mark ("sth.") closes the sentence
// when nothing follows it; spaces are collapsed.
std::string filled(const std::string& frame, std::string_view gap, const std::string& filler) {
  auto at = frame.find(gap);
  auto rest = frame.substr(at + gap.size());
  bool closes = gap.ends_with('.') && rest.find_first_not_of(' ') == std::string::npos;
  std::string text = frame.substr(0, at) + filler + (closes ? "." : "") + rest;
  std::string joined;
  for (const auto& part : space_separated(text)) joined += (joined.empty() ? "" : " ") + part;
  return joined;
}

}  // namespace

// The pattern's one gap for a thing, filled with one of the learner's saved nouns of the
// phrase's language that names a thing, with its article; the answer without the article
// counts too.
std::optional<item_draft> make_phrase_slot_swap(const practice_phrase& p, maker_context& c) {
  if (p.kind != "frame" || p.frame.empty() || !c.lexicon || p.target_language != "en") return std::nullopt;
  for (auto gap : person_gaps) {
    if (occurrences(p.frame, gap) > 0) return std::nullopt;
  }
  std::string_view gap;
  std::size_t gaps = 0;
  for (auto marker : thing_gaps) {
    auto n = occurrences(p.frame, marker);
    // "..." is not also counted as a gap of its own when the pattern writes "…".
    if (n > 0 && gap.empty()) gap = marker;
    gaps += n;
  }
  if (gaps != 1) return std::nullopt;
  auto frame_words = lower_text(p.frame);
  std::vector<const practice_word*> nouns;
  for (const auto& w : c.pool) {
    if (w.language == p.target_language && w.part_of_speech == "noun" &&
        w.lemma.find(' ') == std::string::npos && !w.lemma.empty() &&
        frame_words.find(lower_text(w.lemma)) == std::string::npos && is_thing(w, *c.lexicon))
      nouns.push_back(&w);
  }
  if (nouns.empty()) return std::nullopt;
  const auto& noun = *nouns[std::uniform_int_distribution<std::size_t>(0, nouns.size() - 1)(c.random)];
  json prompt = {{"instruction", "Use the pattern " + quoted(p.frame) + " with " + quoted(noun.lemma) + "."},
                 {"sourceText", noun.lemma},
                 {"frame", p.frame}};
  auto item = typed_item("PhraseSlotSwap", std::move(prompt), filled(p.frame, gap, with_article(noun)), {});
  item.answer_key["acceptedAnswers"] =
      std::vector<std::string>{filled(p.frame, gap, noun.lemma), filled(p.frame, gap, "the " + noun.lemma)};
  return for_phrase(std::move(item), p);
}

namespace {

bool is_letter(const std::string& character) {
  return g_unichar_isalpha(g_utf8_get_char(character.c_str()));
}

}  // namespace

std::string vanishing_skeleton(const std::string& text, int box) {
  auto characters = characters_of(text);
  std::string skeleton;
  for (std::size_t i = 0; i < characters.size();) {
    if (!is_letter(characters[i])) {
      skeleton += characters[i++];
      continue;
    }
    std::size_t end = i;
    while (end < characters.size() && is_letter(characters[end])) ++end;
    std::size_t letters = end - i;
    std::size_t shown = box <= 1 ? (letters + 1) / 2 : box == 2 ? (letters + 2) / 3 : box == 3 ? 1 : 0;
    for (std::size_t k = 0; k < letters; ++k) skeleton += k < shown ? characters[i + k] : "_";
    i = end;
  }
  return skeleton;
}

std::vector<item_draft> compose_phrase_items(const std::vector<practice_phrase>& phrases, std::size_t count,
                                             const std::vector<practice_word>& words, std::mt19937& random,
                                             const analysis::wordnet* lexicon) {
  maker_context context{words, phrases, lexicon, random};
  // Every item each phrase supports, and how many of the phrases support each type.
  std::vector<std::vector<item_draft>> candidates;
  std::map<std::string, int, std::less<>> supported_by;
  for (std::size_t i = 0; i < phrases.size() && i < count; ++i) {
    auto& options = candidates.emplace_back();
    for (const auto& row : exercise_types) {
      const auto* maker = std::get_if<phrase_maker>(&row.maker);
      if (!maker) continue;
      if (auto item = (*maker)(phrases[i], context)) {
        supported_by[item->type] += 1;
        options.push_back(std::move(*item));
      }
    }
  }
  // Each phrase takes the type used least so far, of those the rarest among the phrases, so
  // that a type only one phrase allows is not taken from it by a type every phrase allows.
  std::map<std::string, int, std::less<>> uses;
  std::vector<item_draft> items;
  for (auto& options : candidates) {
    if (options.empty()) continue;
    std::shuffle(options.begin(), options.end(), random);
    auto best = std::min_element(options.begin(), options.end(), [&](const auto& a, const auto& b) {
      return std::pair(uses[a.type], supported_by[a.type]) < std::pair(uses[b.type], supported_by[b.type]);
    });
    uses[best->type] += 1;
    items.push_back(std::move(*best));
  }
  // An item that offers choices shows other phrases' renderings among them: it comes after the
  // items that ask for those phrases, so that none is asked once it has been shown.
  std::stable_partition(items.begin(), items.end(),
                        [](const item_draft& item) { return !item.prompt.contains("options"); });
  return items;
}

}  // namespace korvel::service
