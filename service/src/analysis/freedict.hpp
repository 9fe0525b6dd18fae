#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/dictd.hpp"
#include "analysis/wordnet.hpp"

// The installed FreeDict bilingual dictionaries (freedict-<from>-<to> in dictd form), by
// language pair, and the reading of one translation out of their entries.
namespace korvel::analysis {

// What one dictionary entry says about its headword.
struct dictionary_entry {
  std::optional<word_class> pos;          // from the grammar marks, when the entry has any
  std::string gender;                     // of the headword: "masculine", "feminine", "neuter" or ""
  bool plural = false;                    // the headword is the plural of another ("Gärten <pl>")
  std::vector<std::string> translations;  // the first sense's renderings, at most six
  // The renderings of each later numbered sense ("2. claro"), at most six each.
  std::vector<std::vector<std::string>> later_senses;
  std::string note;          // an explanatory note of the sense, when given
  std::string headword_ipa;  // the transcription on the headword line, without stress marks
  int example_count = 0;     // quoted usage examples; a main sense has the most
  std::vector<std::string>
      examples;  // the first few, with their rendering ("ein Haus bauen - build a house")
  std::vector<std::string> synonyms;  // headwords the entry names as synonyms
  std::string commentary;             // notes, synonyms, examples and cross-references, joined
  std::string sense;                  // the first sense's line as written, usage labels included
};

// Reads one entry text: a headword line ("run /ɹˈʌn/ <v>"), then the senses.
dictionary_entry parse_dictionary_entry(std::string_view text);

// A sense line without its usage labels ("[ugs.]"), grammar marks ("<v>") and glosses ("(...)").
std::string plain_sense(std::string_view sense);
// The usage labels of a sense line, without brackets: "[ugs.] How does it go?" -> {"ugs."}.
std::vector<std::string> usage_labels(std::string_view sense);

class dictionary_shelf {
 public:
  // Finds the pairs present in `directory`; opens each dictionary when it is first used.
  explicit dictionary_shelf(std::filesystem::path directory);

  // Whether a dictionary from `from` to `to` (two-letter language codes) is installed.
  bool has_pair(std::string_view from, std::string_view to) const;
  std::vector<std::string> targets_of(std::string_view from) const;

  // The parsed entries of `headword`, in the dictionary's order; empty when there is no pair.
  std::vector<dictionary_entry> look_up(std::string_view from, std::string_view to,
                                        std::string_view headword);

  // The entry texts, unparsed, of the first `limit` headwords from `from` into `to` that begin
  // with `prefix` (an index key: lower case, no punctuation).
  std::vector<std::string> entry_texts_beginning(std::string_view from, std::string_view to,
                                                 std::string_view prefix, std::size_t limit);

  // Every dictionary from English into `to`, for reading backwards: the FreeDict one and the
  // others Debian ships in dictd form (the Russian one has no FreeDict pair in the other direction).
  std::vector<dictd_dictionary*> dictionaries_into(std::string_view to);

  // Opens every installed dictionary now, so that the first look-up is as quick as later ones.
  void open_all();

 private:
  struct shelf_slot {
    std::filesystem::path index_path;
    std::filesystem::path dict_path;
    std::once_flag opened;
    std::unique_ptr<dictd_dictionary> dictionary;
  };
  dictd_dictionary* open(shelf_slot& slot);

  std::map<std::pair<std::string, std::string>, std::unique_ptr<shelf_slot>> m_pairs;
  std::vector<std::pair<std::string, std::unique_ptr<shelf_slot>>> m_more_from_english;  // by target
};

}  // namespace korvel::analysis
