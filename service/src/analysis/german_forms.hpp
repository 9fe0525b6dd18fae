#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// What German spelling tells of a word's dictionary form beyond the spelling dictionary's stems:
// a noun's singular under its plural ending and umlaut, the particle a separable verb leaves at
// the end of its clause, and a stem that is only the first part of a compound.
namespace korvel::analysis {

// Whether `stem` is `word` cut before a part that is no inflection: "Zeit" of "Zeitung", "Hand"
// of "Handschuhe" (but not "Haus" of "Hauses"). Letter case is ignored.
bool cuts_compound(std::string_view word, std::string_view stem);

// The singulars a capitalised plural may have, likeliest first: "Gärten" -> "Garten",
// "Bäume" -> "Baum", "Zeitungen" -> "Zeitung". Forms only; none is checked against a dictionary.
std::vector<std::string> noun_singulars(std::string_view word);

// The infinitives a present form with a changed stem vowel may come from, likeliest first:
// "schläft" -> "schlafen", "läuft" -> "laufen", "liest" -> "lesen", "hilft" -> "helfen",
// "hält" -> "halten", "lädt" -> "laden". Forms only; none is checked against a dictionary.
std::vector<std::string> changed_vowel_infinitives(std::string_view word);

// The separable particle that closes the clause in which `verb` stands: "auf" for "stand" in
// "Er stand heute sehr früh auf."; nothing when the clause ends otherwise.
std::optional<std::string> separable_particle(std::string_view sentence, std::string_view verb);

// The genders a singular noun can have after the article or determiner before it, adjectives
// between skipped: "die Leiter" -> {"feminine"}, "im See" -> {"masculine", "neuter"}, "auf der
// Leiter" -> {"feminine"} (a preposition's dative), "Der Tau" opening a sentence -> {"masculine"}.
// Empty when no determiner tells.
std::set<std::string> genders_after_article(std::string_view sentence, std::string_view noun);

}  // namespace korvel::analysis
