#include "analysis/german_forms.hpp"

#include <algorithm>
#include <array>
#include <map>

#include "analysis/languages.hpp"
#include "analysis/lexicon_analyzer.hpp"

namespace korvel::analysis {

namespace {

// Whether `rest` is an ending of German declension, comparison or conjugation that may follow a
// dictionary form: a degree ("er", "st", "est") or a past or participle ("t", "et", "te", "end")
// or the "d" of a present participle after an infinitive, followed by a case ending ("e", "em",
// "en", "er", "es", "n", "s"), or a verb's ending.
bool inflection_ending(std::string_view rest) {
  static constexpr std::array<std::string_view, 10> stems = {"",   "er", "st",  "est", "t",
                                                             "et", "te", "end", "ert", "d"};
  static constexpr std::array<std::string_view, 8> cases = {"", "e", "em", "en", "er", "es", "n", "s"};
  static constexpr std::array<std::string_view, 4> verbs = {"nen", "test", "tet", "ten"};
  if (std::find(verbs.begin(), verbs.end(), rest) != verbs.end()) return true;
  for (auto stem : stems) {
    if (!rest.starts_with(stem)) continue;
    auto tail = rest.substr(stem.size());
    if (std::find(cases.begin(), cases.end(), tail) != cases.end()) return true;
  }
  return false;
}

// Plural endings of nouns, longest first.
constexpr std::array<std::string_view, 6> plural_endings = {"nen", "ern", "en", "er", "e", "n"};

// Particles of separable verbs ("aufstehen", "anrufen", "zurückkommen").
constexpr std::array<std::string_view, 24> particles = {
    "ab",   "an",  "auf", "aus", "bei",    "ein",      "fest",   "fort", "her",  "hin",   "los",    "mit",
    "nach", "vor", "weg", "zu",  "zurück", "zusammen", "weiter", "heim", "teil", "statt", "vorbei", "hinaus"};

// The text with its last umlaut written as the plain vowel ("Gärt" -> "Gart", "Bäum" -> "Baum").
std::optional<std::string> without_last_umlaut(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> umlauts = {
      {{"ä", "a"}, {"ö", "o"}, {"ü", "u"}}};
  std::size_t at = std::string_view::npos;
  std::string_view plain;
  for (const auto& [umlaut, vowel] : umlauts) {
    auto found = text.rfind(umlaut);
    if (found != std::string_view::npos && (at == std::string_view::npos || found > at)) {
      at = found;
      plain = vowel;
    }
  }
  if (at == std::string_view::npos) return std::nullopt;
  std::string result(text);
  result.replace(at, 2, plain);
  return result;
}

// The text with the vowel strong verbs raise in the present lowered again: the last umlaut
// ("schläf" -> "schlaf"), else the last "ie" ("lies" -> "les"), else the last "i" ("hilf" ->
// "helf"). Nothing when the text has none of them.
std::optional<std::string> with_present_vowel_undone(std::string_view text) {
  if (auto plain = without_last_umlaut(text)) return plain;
  std::string result(text);
  if (auto at = result.rfind("ie"); at != std::string::npos) return result.erase(at, 1);
  if (auto at = result.rfind('i'); at != std::string::npos) {
    result[at] = 'e';
    return result;
  }
  return std::nullopt;
}

}  // namespace

bool cuts_compound(std::string_view word, std::string_view stem) {
  auto whole = lower_case(word, "de");
  auto part = lower_case(stem, "de");
  if (part.size() >= whole.size() || !whole.starts_with(part)) return false;
  auto rest = std::string_view(whole).substr(part.size());
  return !inflection_ending(rest);
}

std::vector<std::string> noun_singulars(std::string_view word) {
  std::vector<std::string> forms;
  auto add = [&](std::string form) {
    if (form.size() >= 2 && form != word && std::find(forms.begin(), forms.end(), form) == forms.end())
      forms.push_back(std::move(form));
  };
  for (auto ending : plural_endings) {
    if (word.size() <= ending.size() + 2 || !word.ends_with(ending)) continue;
    auto base = std::string(word.substr(0, word.size() - ending.size()));
    add(base);
    if (auto plain = without_last_umlaut(base)) add(*plain);
  }
  // An umlaut alone makes some plurals ("Gärten", "Mütter").
  if (auto plain = without_last_umlaut(word)) add(*plain);
  return forms;
}

std::vector<std::string> changed_vowel_infinitives(std::string_view word) {
  auto lower = lower_case(word, "de");
  if (!lower.ends_with('t') || lower.size() < 4) return {};
  // The stem before the ending of the second or third person ("schläf-st", "schläf-t"), or the
  // whole word where the stem ends in "t" itself ("hält", "gilt").
  std::vector<std::string_view> stems = {std::string_view(lower).substr(0, lower.size() - 1)};
  if (lower.ends_with("st")) stems.push_back(std::string_view(lower).substr(0, lower.size() - 2));
  stems.push_back(lower);
  std::vector<std::string> forms;
  for (auto stem : stems) {
    auto plain = with_present_vowel_undone(stem);
    if (!plain) continue;
    auto infinitive = *plain + "en";
    if (std::find(forms.begin(), forms.end(), infinitive) == forms.end())
      forms.push_back(std::move(infinitive));
  }
  return forms;
}

std::optional<std::string> separable_particle(std::string_view sentence, std::string_view verb) {
  // The clause runs from the verb to the next comma, semicolon or colon, or to the sentence's end.
  auto wanted = lower_case(verb, "de");
  auto text = lower_case(sentence, "de");
  std::size_t start = 0;
  while (start <= text.size()) {
    auto end = text.find_first_of(",;:", start);
    auto words = words_of(
        std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start));
    auto at = std::find(words.begin(), words.end(), wanted);
    if (at != words.end()) {
      if (at + 1 == words.end()) return std::nullopt;
      const auto& last = words.back();
      if (std::find(particles.begin(), particles.end(), last) == particles.end()) return std::nullopt;
      return last;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return std::nullopt;
}

namespace {

// The genders each determiner's form leaves open for a singular noun after it. "der" alone is
// masculine (nominative) or feminine (dative, genitive); see genders_after_article.
const std::map<std::string, std::set<std::string>>& determiner_genders() {
  static const auto table = [] {
    const std::string m = "masculine", f = "feminine", n = "neuter";
    std::map<std::string, std::set<std::string>> t = {
        {"der", {m, f}},  {"die", {f}},   {"das", {n}},   {"den", {m}},    {"dem", {m, n}},
        {"des", {m, n}},  {"im", {m, n}}, {"am", {m, n}}, {"vom", {m, n}}, {"zum", {m, n}},
        {"beim", {m, n}}, {"zur", {f}},   {"ins", {n}},   {"ans", {n}},    {"aufs", {n}},
    };
    // "ein", "kein" and the possessives share their endings; "dies-", "jen-", "jed-" and "welch-"
    // those of "der".
    for (std::string stem : {"ein", "kein", "mein", "dein", "sein", "ihr", "unser", "euer"}) {
      t[stem] = {m, n};
      t[stem + "e"] = {f};
      t[stem + "en"] = {m};
      t[stem + "em"] = {m, n};
      t[stem + "er"] = {f};
      t[stem + "es"] = {m, n};
    }
    for (std::string stem : {"dies", "jen", "jed", "welch"}) {
      t[stem + "er"] = {m, f};
      t[stem + "e"] = {f};
      t[stem + "es"] = {n};
      t[stem + "en"] = {m};
      t[stem + "em"] = {m, n};
    }
    return t;
  }();
  return table;
}

// Prepositions after which "der" is a dative or genitive, so feminine.
bool takes_dative_or_genitive(std::string_view word) {
  static constexpr std::string_view prepositions[] = {
      "an",        "auf",   "aus",   "bei",     "in",    "mit",   "nach",      "seit",
      "von",       "zu",    "vor",   "hinter",  "neben", "unter", "über",      "zwischen",
      "gegenüber", "wegen", "trotz", "während", "statt", "außer", "innerhalb", "außerhalb"};
  return std::find(std::begin(prepositions), std::end(prepositions), word) != std::end(prepositions);
}

// An inflected adjective or ordinal between a determiner and its noun: "alte", "zweiten".
bool adjective_ending(std::string_view word) {
  for (std::string_view ending : {"e", "en", "er", "es", "em"}) {
    if (word.size() > ending.size() + 2 && word.ends_with(ending)) return true;
  }
  return false;
}

}  // namespace

std::set<std::string> genders_after_article(std::string_view sentence, std::string_view noun) {
  auto words = words_of(lower_case(sentence, "de"));
  auto wanted = lower_case(noun, "de");
  auto at = std::find(words.begin(), words.end(), wanted);
  if (at == words.end()) return {};
  auto index = static_cast<std::size_t>(at - words.begin());
  // At most two adjectives between ("eine alte Kiefer", "den zweiten Band").
  for (std::size_t back = 1; back <= 3 && back <= index; ++back) {
    const auto& word = words[index - back];
    auto found = determiner_genders().find(word);
    if (found != determiner_genders().end()) {
      if (word != "der") return found->second;
      // "Der Leiter ..." opening a sentence is its subject; "auf der Leiter" a dative.
      std::size_t before = index - back;
      if (before == 0) return {"masculine"};
      if (takes_dative_or_genitive(words[before - 1])) return {"feminine"};
      return found->second;
    }
    if (!adjective_ending(word)) break;
  }
  return {};
}

}  // namespace korvel::analysis
