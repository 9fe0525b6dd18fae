#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/system_data.hpp"
#include "analysis/wordnet.hpp"

class FSTProcessor;

// A bilingual dictionary compiled as a letter transducer (the lttoolbox format Debian's
// machine-translation language data ships as "*.autobil.bin"): the dictionary forms of one
// language a dictionary form of the other renders, by word class, its main rendering first
// ("bank", noun -> "banco", "orilla"). Looked up in memory, a word at a time.
namespace korvel::analysis {

class bilingual_transducer {
 public:
  // Loads the transducer; `ready()` tells whether that worked.
  explicit bilingual_transducer(const std::filesystem::path& file);
  ~bilingual_transducer();
  bilingual_transducer(const bilingual_transducer&) = delete;
  bilingual_transducer& operator=(const bilingual_transducer&) = delete;

  bool ready() const { return m_processor != nullptr; }

  // The renderings of the dictionary form `lemma` in `pos`, in the dictionary's order, without
  // repeats; empty when the dictionary does not have it in that class.
  std::vector<std::string> renderings(std::string_view lemma, word_class pos);

 private:
  std::mutex m_mutex;  // a look-up moves the processor's state
  std::unique_ptr<FSTProcessor> m_processor;
};

// The renderings of one looked-up unit ("^banco<n><m>/orilla<n><f>$" -> {"banco", "orilla"});
// none when the dictionary lacks the word ("" or "^@x<n>$").
std::vector<std::string> parse_bilingual_output(std::string_view output);

// The dictionaries Debian ships from `from` into `to` (two-letter codes), loaded at their first use.
class bilingual_shelf {
 public:
  explicit bilingual_shelf(std::filesystem::path analysers = default_location(data_folder::analysers));
  ~bilingual_shelf();

  // Empty when no dictionary from `from` into `to` is installed.
  std::vector<std::string> renderings(std::string_view from, std::string_view to, std::string_view lemma,
                                      word_class pos);
  bool has_pair(std::string_view from, std::string_view to) const;

  // The dictionary files it opens, under its folder.
  static std::vector<std::string_view> files();

 private:
  bilingual_transducer* open(std::string_view from, std::string_view to);

  std::filesystem::path m_directory;
  std::mutex m_mutex;
  std::vector<std::pair<std::string, std::unique_ptr<bilingual_transducer>>> m_open;  // by "from-to"
};

}  // namespace korvel::analysis
