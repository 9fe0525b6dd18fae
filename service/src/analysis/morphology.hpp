#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/wordnet.hpp"

class Hunspell;

// The dictionary forms of inflected words, from the hunspell spelling dictionaries: their
// affix rules strip an inflection back to the stem the dictionary lists ("mangeaient" ->
// "manger", "Häuser" -> "Haus", "книги" -> "книга"). Where a dictionary carries morphological
// fields (the French and Portuguese ones do), a reading also tells the class and gender.
namespace korvel::analysis {

struct morphological_reading {
  std::string stem;
  std::optional<word_class> pos;
  std::string gender;  // "masculine", "feminine" or ""
};

class morphology {
 public:
  explicit morphology(std::filesystem::path directory = "/usr/share/hunspell");
  ~morphology();

  // The readings of `word` in `language`, the dictionary's order, without repeats; empty
  // when the language has no spelling dictionary or the word is not one of its forms.
  // Each language's dictionary is loaded at its first use.
  std::vector<morphological_reading> readings(std::string_view language, std::string_view word);

 private:
  struct speller;
  speller* speller_for(std::string_view language);

  std::filesystem::path m_directory;
  std::mutex m_mutex;  // hunspell objects are not safe to share between threads
  std::map<std::string, std::unique_ptr<speller>, std::less<>> m_spellers;
};

// One reading out of a hunspell analysis line (" st:manger po:v1_it po:iimp po:3pl").
morphological_reading parse_morphology(std::string_view analysis);

}  // namespace korvel::analysis
