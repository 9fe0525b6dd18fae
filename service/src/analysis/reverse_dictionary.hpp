#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

 private:
  // Kept small: a language's index holds hundreds of thousands of hits. A hit's rendering is
  // a span of m_renderings, shared by every hit of the same rendering once `finish` has run.
  struct stored_hit {
    std::uint32_t rendering;  // where it starts in m_renderings
    std::uint32_t headword;   // in m_headwords
    std::uint16_t rendering_length;
    std::int16_t rank;
    std::int8_t pos;  // a word_class, or -1
  };
  std::string_view rendering_of(const stored_hit& hit) const {
    return std::string_view(m_renderings).substr(hit.rendering, hit.rendering_length);
  }

  std::string m_language;
  std::vector<std::string> m_headwords;
  std::string m_renderings;
  std::vector<stored_hit> m_hits;  // by rendering, then rank, then as added
};

}  // namespace korvel::analysis
