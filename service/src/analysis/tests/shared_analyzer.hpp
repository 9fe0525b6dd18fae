#pragma once

#include <string>
#include <utility>
#include <vector>

#include "analysis/lexicon_analyzer.hpp"

namespace korvel::analysis {

// One analyzer for every test of the binary, so that its lexical data is read once.
inline lexicon_analyzer& shared_analyzer() {
  static lexicon_analyzer analyzer;
  return analyzer;
}

inline nlohmann::json analyze(const std::string& word, const std::string& passage,
                              const std::string& language = "en",
                              std::vector<std::string> translations = {}) {
  return shared_analyzer().analyze({word, passage, language, std::move(translations)});
}

}  // namespace korvel::analysis
