#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/letter_transducer.hpp"
#include "analysis/listed_forms.hpp"
#include "analysis/system_data.hpp"
#include "analysis/wordnet.hpp"

class Hunspell;

// The dictionary forms of inflected words. A language's morphological analyser (a letter
// transducer) reads them first, irregular forms included ("andavano" -> "andare", "yeux" ->
// "oeil"); where it has none or does not know the word, the forms a dictionary lists under
// their head word come first ("ging" -> "gehen", "Bücher" -> "Buch"), then the hunspell
// spelling dictionaries' affix rules strip an inflection back to the stem the dictionary lists ("Häuser" ->
// "Haus", "книги" -> "книга"). Where a dictionary carries morphological fields (the French and Portuguese
// ones do), a reading also tells the class and gender.
namespace korvel::analysis {

struct morphological_reading {
  std::string stem;
  std::optional<word_class> pos;
  std::string gender;  // "masculine", "feminine" or ""
};

class morphology {
 public:
  explicit morphology(std::filesystem::path spelling = default_location(data_folder::spelling),
                      std::filesystem::path analysers = default_location(data_folder::analysers),
                      std::filesystem::path dictionaries = default_location(data_folder::dictionaries));
  ~morphology();

  // The readings of `word` in `language`, the dictionary's order, without repeats; empty
  // when the language has no spelling dictionary or the word is not one of its forms.
  // Each language's analyser and dictionary are loaded at their first use.
  std::vector<morphological_reading> readings(std::string_view language, std::string_view word);
  // The classes `word` can be of in `language`, over all its readings (a stem read in two classes
  // is one reading above); empty when nothing tells.
  std::set<word_class> classes(std::string_view language, std::string_view word);

 private:
  struct speller;
  speller* speller_for(std::string_view language);
  // The language's analysers that loaded, in the order they are asked.
  std::vector<letter_transducer*> analysers_for(std::string_view language);
  const listed_forms* form_lists_for(std::string_view language);
  std::vector<morphological_reading> spelling_readings(std::string_view language, std::string_view word);

  std::filesystem::path m_directory;
  std::filesystem::path m_analysers;
  std::filesystem::path m_dictionaries;
  std::mutex m_mutex;  // hunspell objects are not safe to share between threads
  std::map<std::string, std::unique_ptr<speller>, std::less<>> m_spellers;
  std::mutex m_analysers_mutex;
  std::map<std::string, std::vector<std::unique_ptr<letter_transducer>>, std::less<>> m_analysers_by_language;
  std::map<std::string, std::unique_ptr<listed_forms>, std::less<>> m_form_lists;  // under m_analysers_mutex
};

// One reading out of a hunspell analysis line (" st:manger po:v1_it po:iimp po:3pl").
morphological_reading parse_morphology(std::string_view analysis);

}  // namespace korvel::analysis
