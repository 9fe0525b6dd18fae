// Grading's reader of lemmas over the service's lexical data, apart from the grading itself so
// that grading stands without the data (its fuzz target links no analyser).
#include "analysis/lexicon_analyzer.hpp"
#include "resources/practice/grading.hpp"
#include "resources/resources.hpp"

namespace korvel::service {

const lemma_reader& lexical_lemmas() {
  static const lemma_reader reader = [](std::string_view language, std::string_view word) {
    std::vector<std::string> lemmas;
    auto& analyzer = shared_lexicon_analyzer();
    if (language == "en") {
      for (const auto& form : analyzer.database().base_forms(word)) lemmas.push_back(form.lemma);
    } else {
      for (const auto& reading : analyzer.forms().readings(language, word)) lemmas.push_back(reading.stem);
    }
    return lemmas;
  };
  return reader;
}

}  // namespace korvel::service
