// Apart from grading itself, so that grading stands without the lexical data (its fuzz target
// links no analyser).
#include "resources/practice/word_readings.hpp"

#include "analysis/lexicon_analyzer.hpp"
#include "analysis/recent_cache.hpp"
#include "resources/practice/grading.hpp"
#include "resources/resources.hpp"

namespace korvel::service {

namespace {

// The words read lately: a session reads the same words of its prompts over and over.
constexpr std::size_t kept_readings = 4096;

}  // namespace

std::vector<word_reading> word_readings(std::string_view language, std::string_view word) {
  using key = std::pair<std::string, std::string>;
  static analysis::recent_cache<key, std::vector<word_reading>> read(kept_readings);
  key wanted(language, word);
  if (auto kept = read.find(wanted)) return *kept;
  std::vector<word_reading> readings;
  auto& analyzer = shared_lexicon_analyzer();
  if (language == "en") {
    for (const auto& form : analyzer.database().base_forms(word)) readings.push_back({form.lemma, form.pos});
  } else {
    for (const auto& reading : analyzer.forms().readings(language, word))
      readings.push_back({reading.stem, reading.pos});
  }
  return *read.keep(wanted, std::move(readings));
}

const lemma_reader& lexical_lemmas() {
  static const lemma_reader reader = [](std::string_view language, std::string_view word) {
    std::vector<std::string> lemmas;
    for (auto& reading : word_readings(language, word)) lemmas.push_back(std::move(reading.lemma));
    return lemmas;
  };
  return reader;
}

}  // namespace korvel::service
