#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analysis/mapped_file.hpp"

// A reader of the WordNet database files (index.*, data.*, *.exc and
// cntlist.rev): lemmas and their senses, synsets with glosses, pointers and the
// sense-tagged corpus counts, and the morphological base forms of inflected words. The index
// and data files stay mapped rather than copied: a look-up finds its line by a sorted table of
// line starts and reads it where it is.
namespace korvel::analysis {

enum class word_class : std::uint8_t { noun, verb, adjective, adverb };
inline constexpr std::array<word_class, 4> all_word_classes = {word_class::noun, word_class::verb,
                                                               word_class::adjective, word_class::adverb};

// "noun", "verb", "adjective", "adverb": the part-of-speech names the service answers with.
std::string_view word_class_name(word_class pos);

struct synset_pointer {
  std::string symbol;  // "!" antonym, "&" similar to, ";u" usage domain, ...
  std::uint32_t offset = 0;
  word_class pos = word_class::noun;
  int source = 0;  // the word of this synset the pointer starts from, 1-based; 0 for the whole synset
  int target = 0;
};

struct synset {
  std::uint32_t offset = 0;
  word_class pos = word_class::noun;
  bool satellite = false;          // an adjective satellite, tied to its head by an "&" pointer
  std::string lexicographer;       // "noun.food", "verb.motion", ...
  std::vector<std::string> words;  // as stored: underscores between the parts of a collocation
  std::vector<synset_pointer> pointers;
  // A verb's sentence frames: {frame number, the word of this synset it holds for (1-based; 0
  // for every word)}; frame 8 is "Somebody ----s something", frame 6 "Something ----s Adjective/Noun".
  std::vector<std::pair<int, int>> frames;
  std::string definition;
  std::vector<std::string> examples;
};

// The base forms of a surface word that the database knows, each with its class.
struct base_form {
  std::string lemma;
  word_class pos;
};

class wordnet {
 public:
  // Reads every file of `directory`; throws std::runtime_error when one is missing.
  explicit wordnet(const std::filesystem::path& directory);

  // The synset offsets of `lemma` in `pos`, most frequent sense first (empty when unknown).
  std::vector<std::uint32_t> senses(std::string_view lemma, word_class pos) const;
  bool knows(std::string_view lemma, word_class pos) const { return !senses(lemma, pos).empty(); }

  std::optional<synset> read_synset(std::uint32_t offset, word_class pos) const;

  // Every base form of `word` (lower case, parts of a collocation joined by spaces or
  // underscores), in the order: exceptions, the word itself, suffix rules.
  std::vector<base_form> base_forms(std::string_view word) const;

  // How often the senses of `lemma` in `pos` were tagged in the sense-tagged corpus.
  int tagged_count(std::string_view lemma, word_class pos) const;

  // How often the `sense_number`th sense (1-based, in the index's order) of `lemma` in `pos` was
  // tagged in the sense-tagged corpus.
  int sense_count(std::string_view lemma, word_class pos, std::size_t sense_number) const;

  // How often `word` occurs in the glosses (definitions and examples) of the whole database.
  int gloss_count(std::string_view word) const;

  // Every lemma of `pos` that the sense-tagged corpus counts, with its count (underscores
  // between the parts of a collocation).
  const std::unordered_map<std::string, int>& tagged_counts(word_class pos) const {
    return tables(pos).tagged_counts;
  }

  // The irregular inflected forms listed for a base form (for example "mice" for "mouse").
  std::vector<std::string> irregular_forms(std::string_view lemma, word_class pos) const;

 private:
  struct class_tables {
    std::unique_ptr<mapped_file> index_file;
    std::vector<std::uint32_t> index_lines;  // where each lemma's line starts, by lemma
    std::unordered_map<std::string, std::vector<std::string>> exceptions;          // inflected -> bases
    std::unordered_map<std::string, std::vector<std::string>> reverse_exceptions;  // base -> inflected
    std::unordered_map<std::string, int> tagged_counts;
    std::unordered_map<std::string, std::vector<int>> sense_counts;  // by sense number, from 1
    std::unique_ptr<mapped_file> data;
  };

  const class_tables& tables(word_class pos) const { return m_tables[static_cast<int>(pos)]; }
  // The index line of `lemma` (underscores between the parts of a collocation), if listed.
  std::optional<std::string_view> index_line(const class_tables& t, std::string_view lemma) const;
  bool lists(const class_tables& t, std::string_view lemma) const { return index_line(t, lemma).has_value(); }
  std::vector<std::string> base_forms_of_one(const std::string& word, word_class pos) const;

  std::array<class_tables, 4> m_tables;
  std::unordered_map<std::string, int> m_gloss_counts;
};

}  // namespace korvel::analysis
