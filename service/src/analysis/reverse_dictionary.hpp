#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analysis/dictd.hpp"
#include "analysis/wordnet.hpp"

// Translations into English for a language that Debian ships no dictionary from (Russian)
// or only a small one (Turkish), read backwards out of the dictionaries from English into it:
// every rendering of an English headword's first senses becomes a way back to that headword.
namespace korvel::analysis {

struct reverse_hit {
  std::string english;  // the English headword
  std::optional<word_class> pos;
  int rank = 0;  // lower is better: an earlier sense, and earlier in its sense
};

class reverse_dictionary {
 public:
  // Reads every entry of `sources` (dictionaries from English); `language` decides letter case.
  reverse_dictionary(const std::vector<dictd_dictionary*>& sources, std::string_view language);
  explicit reverse_dictionary(std::string_view language) : m_language(language) {}

  // The English headwords rendered by `word` (in lower case), best first.
  std::vector<reverse_hit> hits(const std::string& word) const;

  // Adds the renderings of one entry text (a headword line, then its senses); `finish` orders
  // the hits once all are in.
  void add_entry(std::string_view headword, std::string_view text);
  void finish();

  std::size_t size() const { return m_hits.size(); }

 private:
  // Kept small: a language's index holds hundreds of thousands of hits.
  struct stored_hit {
    std::uint32_t headword;  // in m_headwords
    std::int16_t rank;
    std::int8_t pos;  // a word_class, or -1
  };
  std::string m_language;
  std::vector<std::string> m_headwords;
  std::unordered_map<std::string, std::vector<stored_hit>> m_hits;
};

}  // namespace korvel::analysis
