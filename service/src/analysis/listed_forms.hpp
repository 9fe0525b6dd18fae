#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/wordnet.hpp"

// Inflected forms a dictionary lists right after their head word: the German-English
// dictionary of dict-de-en follows "nehmen {vt}" with "nehmend", "genommen", "du nimmst",
// "ich/er/sie nahm", "ich/er/sie nähme", and "Buch {n}" with "Bücher {pl}". Strong verbs and
// umlaut plurals, which spelling dictionaries list as words of their own, are found there.
namespace korvel::analysis {

struct listed_form {
  std::string lemma;
  word_class pos;
  std::string gender;  // of a noun: "masculine", "feminine", "neuter"
};

class listed_forms {
 public:
  listed_forms() = default;

  // Reads the dictionary's text once (a dictzip file); an unreadable file gives no forms.
  explicit listed_forms(const std::filesystem::path& dict_path);

  // Builds the list from the dictionary's text, entry after entry (for the tests).
  static listed_forms from_text(std::string_view text);

  // The head words `form` is listed under (exact letter case), in the dictionary's order.
  std::vector<listed_form> lemmas_of(std::string_view form) const;

  std::size_t size() const { return m_order.size(); }

 private:
  class reader;
  void add(std::string_view form, std::string_view lemma, word_class pos, std::string_view gender);
  void finish();

  // "form\tlemma\tpos gender\n" records in one block, and their starts sorted by form.
  std::string m_records;
  std::vector<std::uint32_t> m_order;
};

}  // namespace korvel::analysis
