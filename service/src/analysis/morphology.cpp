/*
 * Finds the dictionary forms, word classes and genders of an inflected word from three sources:
 * letter transducers, listed forms and hunspell. A lookup asks the transducers first and stops at
 * the first one that knows the word; only when none does are the listed forms and hunspell's
 * readings combined. Each source is opened at a language's first use and kept, a missing one
 * included, so files installed later are not noticed by the same object. One mutex guards the
 * transducer and form-list caches, another the hunspell dictionaries and their use.
 */
#include "analysis/morphology.hpp"

#include <algorithm>

#include <hunspell/hunspell.hxx>

#include "analysis/languages.hpp"

namespace korvel::analysis {

struct morphology::speller {
  std::unique_ptr<Hunspell> hunspell;  // null when the dictionary is not installed
};

namespace {

// The fields are views into `analysis` and must not outlive it. Runs of blanks give no empty
// fields.
std::vector<std::string_view> space_separated_fields(std::string_view analysis) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (start < analysis.size()) {
    auto end = analysis.find_first_of(" \t", start);
    if (end == std::string_view::npos) end = analysis.size();
    if (end > start) fields.push_back(analysis.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

// Part-of-speech values: French "po:nom", "po:adj", "po:v1_it..."; Portuguese "[CAT=nc,G=f,N=s]".
std::optional<word_class> class_of(std::string_view value) {
  // "vpp" also starts with "v", so it is kept out here to reach the adjective case below.
  if (value.starts_with("v") && value != "vpp") return word_class::verb;
  if (value == "nom" || value == "nc" || value == "n") return word_class::noun;
  if (value == "adj" || value == "vpp") return word_class::adjective;
  if (value == "adv") return word_class::adverb;
  return std::nullopt;
}

}  // namespace

// The first field that names a known class settles the class, while a later stem or gender
// replaces an earlier one. "st:livre po:nom is:mas" gives the stem "livre", noun, masculine; a
// line without "st:" leaves the stem empty, and the callers' add step drops it.
morphological_reading parse_morphology(std::string_view analysis) {
  morphological_reading reading;
  for (auto field : space_separated_fields(analysis)) {
    if (field.starts_with("st:")) {
      reading.stem = std::string(field.substr(3));
    } else if (field.starts_with("po:")) {
      if (!reading.pos) reading.pos = class_of(field.substr(3));
    } else if (field == "is:mas") {
      reading.gender = "masculine";
    } else if (field == "is:fem") {
      reading.gender = "feminine";
    } else if (field.starts_with("[")) {
      // Portuguese: "[CAT=v,T=inf,TR=t]"
      auto inner = field.substr(1, field.find(']') - 1);
      std::size_t start = 0;
      while (start < inner.size()) {
        auto comma = std::min(inner.find(',', start), inner.size());
        auto pair = inner.substr(start, comma - start);
        // For "[CAT=v,T=inf,TR=t]" the first pair is "CAT=v", and what follows its four-letter
        // prefix, "v", is read as a verb.
        if (pair.starts_with("CAT=") && !reading.pos) reading.pos = class_of(pair.substr(4));
        if (pair == "G=m") reading.gender = "masculine";
        if (pair == "G=f") reading.gender = "feminine";
        start = comma + 1;
      }
    }
  }
  return reading;
}

morphology::morphology(std::filesystem::path spelling, std::filesystem::path analysers,
                       std::filesystem::path dictionaries)
    : m_directory(std::move(spelling)),
      m_analysers(std::move(analysers)),
      m_dictionaries(std::move(dictionaries)) {}
// Defined here, where `speller` is a complete type, so that the owned spellers can be deleted.
morphology::~morphology() = default;

// Takes no lock itself: the caller must hold m_mutex, for both the map and the hunspell object it
// hands out. The result is never null, but its `hunspell` may be.
morphology::speller* morphology::speller_for(std::string_view language) {
  auto found = m_spellers.find(language);
  if (found != m_spellers.end()) return found->second.get();
  auto slot = std::make_unique<speller>();
  auto entry = learning_language_of(language);
  if (entry && !entry->spelling_dictionary.empty()) {
    auto base = m_directory / std::string(entry->spelling_dictionary);
    auto aff = base.string() + ".aff";
    auto dic = base.string() + ".dic";
    if (std::filesystem::exists(aff) && std::filesystem::exists(dic))
      slot->hunspell = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
  }
  return m_spellers.emplace(std::string(language), std::move(slot)).first->second.get();
}

// The pointers are used after the lock is released. That works because the cache owns the
// analysers and its entries are not removed or replaced here. Their order is that of the
// language's `form_analysers`, which decides whose answer wins.
std::vector<letter_transducer*> morphology::analysers_for(std::string_view language) {
  std::lock_guard lock(m_analysers_mutex);
  auto found = m_analysers_by_language.find(language);
  if (found == m_analysers_by_language.end()) {
    std::vector<std::unique_ptr<letter_transducer>> analysers;
    if (auto entry = learning_language_of(language)) {
      for (auto path : entry->form_analysers) {
        if (path.empty()) continue;
        auto file = m_analysers / std::string(path);
        if (!std::filesystem::exists(file)) continue;
        auto analyser = std::make_unique<letter_transducer>(file);
        if (analyser->ready()) analysers.push_back(std::move(analyser));
      }
    }
    found = m_analysers_by_language.emplace(std::string(language), std::move(analysers)).first;
  }
  std::vector<letter_transducer*> result;
  for (auto& analyser : found->second) result.push_back(analyser.get());
  return result;
}

// Null when the language has no list or its file is missing. The list is built with the mutex
// held, so a first call also holds up other threads asking for analysers.
const listed_forms* morphology::form_lists_for(std::string_view language) {
  std::lock_guard lock(m_analysers_mutex);
  auto found = m_form_lists.find(language);
  if (found == m_form_lists.end()) {
    std::unique_ptr<listed_forms> forms;
    auto entry = learning_language_of(language);
    if (entry && !entry->form_lists.empty()) {
      auto file = m_dictionaries / std::string(entry->form_lists);
      if (std::filesystem::exists(file)) forms = std::make_unique<listed_forms>(file);
    }
    found = m_form_lists.emplace(std::string(language), std::move(forms)).first;
  }
  return found->second.get();
}

// Keeps one reading for each stem, the first one found, so a stem that is both noun and verb
// appears with a single class here; classes() gathers the others.
std::vector<morphological_reading> morphology::readings(std::string_view language, std::string_view word) {
  if (word.empty()) return {};
  std::vector<morphological_reading> readings;
  auto add = [&](std::string stem, std::optional<word_class> pos, std::string gender) {
    if (stem.empty()) return;
    for (const auto& known : readings) {
      if (known.stem == stem) return;
    }
    readings.push_back({std::move(stem), pos, std::move(gender)});
  };
  for (auto* analyser : analysers_for(language)) {
    for (auto& r : analyser->readings(word)) {
      // The analyser copies the word's letter case onto its lemma; only names keep it.
      add(r.proper_noun ? r.lemma : lower_case(r.lemma, language), r.pos, r.gender);
    }
    // Any reading from this analyser ends the search, so later analysers, the listed forms and
    // hunspell are not asked.
    if (!readings.empty()) return readings;
  }
  if (auto* lists = form_lists_for(language)) {
    // Listed forms go in before hunspell's stems, so where both give the same stem the listed
    // class and gender stand.
    for (auto& f : lists->lemmas_of(word)) add(f.lemma, f.pos, f.gender);
  }
  for (auto& r : spelling_readings(language, word)) add(std::move(r.stem), r.pos, std::move(r.gender));
  return readings;
}

// Reads the analysers directly instead of through readings(), which would drop the second class of
// a shared stem. An analyser that knows the word ends the search even if it names no class,
// leaving the set empty.
std::set<word_class> morphology::classes(std::string_view language, std::string_view word) {
  std::set<word_class> found;
  for (auto* analyser : analysers_for(language)) {
    auto analyses = analyser->readings(word);
    for (const auto& r : analyses) {
      if (r.pos) found.insert(*r.pos);
    }
    if (!analyses.empty()) return found;
  }
  for (const auto& r : readings(language, word)) {
    if (r.pos) found.insert(*r.pos);
  }
  return found;
}

std::vector<morphological_reading> morphology::spelling_readings(std::string_view language,
                                                                 std::string_view word) {
  // Held to the end, since the lookup may fill the cache and the hunspell calls below use the
  // shared dictionary object.
  std::lock_guard lock(m_mutex);
  auto* dictionary = speller_for(language);
  if (!dictionary->hunspell) return {};
  std::string text(word);
  std::vector<morphological_reading> readings;
  auto add = [&](morphological_reading reading) {
    if (reading.stem.empty()) return;
    for (auto& known : readings) {
      if (known.stem != reading.stem) continue;
      // A repeated stem only fills in what is still unknown: a noun reading without gender
      // followed by a feminine one for the same stem becomes a feminine noun, and a class already
      // set stays.
      if (!known.pos) known.pos = reading.pos;
      if (known.gender.empty()) known.gender = reading.gender;
      return;
    }
    readings.push_back(std::move(reading));
  };
  for (const auto& line : dictionary->hunspell->analyze(text)) add(parse_morphology(line));
  // Bare stems come after the analyses, so they add stems the analyses missed without disturbing a
  // known class or gender.
  for (const auto& stem : dictionary->hunspell->stem(text)) add({stem, std::nullopt, ""});
  return readings;
}

}  // namespace korvel::analysis
