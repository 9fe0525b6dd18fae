#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/dictd.hpp"
#include "analysis/wordnet.hpp"

// The sense groups of the German-English dictionary of dict-de-en: each entry of its dictd form
// is one group, a German head with its marks and the English renderings of that sense
// ("Zug\n {m} (Bahn)\n   train (railway)"). A verb's main groups are filed under the head with
// its objects ("etw. nehmen {vt} :: to take sth. {took; taken}").
namespace korvel::analysis {

struct sense_group {
  std::string head;                     // the German head without its objects: "nehmen", "Zug"
  std::optional<word_class> pos;        // from the marks ({vt}, {m}, {adj}); none when unmarked
  std::string gender;                   // a noun's: "masculine", "feminine", "neuter"; "" unmarked
  bool plural = false;                  // {pl}: the head is a plural form
  bool qualified = false;               // the German side says more than the head ("der Abteilung")
  bool glossed = false;                 // a gloss narrows the sense: "(Bahn)", "(card game)"
  std::vector<std::string> fields;      // subject labels naming a field: "techn.", "fin."
  std::vector<std::string> registers;   // labels of register or region: "ugs.", "Am."
  std::vector<std::string> renderings;  // plain English: "take", "deal out", "screw-nut"
};

// Reads one entry text of the dictionary.
sense_group parse_sense_group(std::string_view text);

// Whether a label in square brackets names a field ("techn.", "railway") rather than a register,
// a region or an age of use ("ugs.", "Am.", "veraltet", "fig.").
bool is_field_label(std::string_view label);

// The groups of `lemma` in `pos`: those filed under the lemma itself and under it with its
// objects ("etw. nehmen", "jdm. etw. geben"), of the lemma's letter case and class, that render
// the head alone (not a phrase or a plural), in the dictionary's order.
std::vector<sense_group> sense_groups_of(dictd_dictionary& dictionary, std::string_view lemma,
                                         word_class pos);

}  // namespace korvel::analysis
