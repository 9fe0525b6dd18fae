// What German spelling tells of a word's dictionary form, alone and through the whole analysis.
#include <gtest/gtest.h>

#include <set>

#include "analysis/german_forms.hpp"
#include "analysis/tests/shared_analyzer.hpp"

namespace korvel::analysis {
namespace {

// A stem that is only a compound's first part must not become the lemma, or "Zeitung" (newspaper)
// would turn into "Zeit" (time). Endings of inflection left after the stem are no such cut.
TEST(GermanFormsTest, TellsACompoundsFirstPartFromAnInflectedStem) {
  // "Handschuhe" stands here with two stems: after "Hand" the word "schuhe" is left, a cut, while
  // after "Handschuh" only the plural "e" is. "glücken" does not even begin "glücklich", and a
  // word equal to its stem leaves nothing over.
  const std::tuple<const char*, const char*, bool> rows[] = {
      {"Zeitung", "Zeit", true},          {"Handschuhe", "Hand", true},
      {"Handschuhe", "Handschuh", false}, {"Hauses", "Haus", false},
      {"Kindern", "Kind", false},         {"glücklich", "glücken", false},
      {"Zeitung", "Zeitung", false},      {"abgebrachtem", "abgebracht", false},
      {"schönsten", "schön", false},
  };
  for (const auto& [word, stem, cut] : rows) EXPECT_EQ(cuts_compound(word, stem), cut) << word << " " << stem;
}

// The function gives candidates rather than one answer, so the checks ask only that the right
// singular is among them.
TEST(GermanFormsTest, OffersTheSingularsOfAPlural) {
  auto has = [](const std::vector<std::string>& forms, const std::string& wanted) {
    return std::find(forms.begin(), forms.end(), wanted) != forms.end();
  };
  // Here only the umlaut is undone; "Bäume" below also loses its "e", and "Zeitungen" loses "en"
  // with no vowel to change.
  EXPECT_TRUE(has(noun_singulars("Gärten"), "Garten"));
  EXPECT_TRUE(has(noun_singulars("Bäume"), "Baum"));
  EXPECT_TRUE(has(noun_singulars("Zeitungen"), "Zeitung"));
  EXPECT_TRUE(has(noun_singulars("Mütter"), "Mutter"));
  EXPECT_TRUE(noun_singulars("Ei").empty());
}

// The vowel goes back from ä to a, äu to au, ö to o, and i or ie to e, before "en" is added.
// "schläfst" sheds "st", but "hält" and "gilt" must keep their "t", which belongs to the stem of
// "halten" and "gelten".
TEST(GermanFormsTest, OffersTheInfinitivesOfAPresentWithAChangedVowel) {
  const std::tuple<const char*, const char*> rows[] = {
      {"schläft", "schlafen"}, {"schläfst", "schlafen"}, {"läuft", "laufen"}, {"stößt", "stoßen"},
      {"liest", "lesen"},      {"sieht", "sehen"},       {"hilft", "helfen"}, {"gibt", "geben"},
      {"hält", "halten"},      {"gilt", "gelten"},       {"lädt", "laden"},   {"tritt", "treten"},
  };
  for (const auto& [form, infinitive] : rows) {
    auto forms = changed_vowel_infinitives(form);
    EXPECT_NE(std::find(forms.begin(), forms.end(), infinitive), forms.end()) << form;
  }
  // No changed vowel, no guess.
  EXPECT_TRUE(changed_vowel_infinitives("macht").empty());
  EXPECT_TRUE(changed_vowel_infinitives("Haus").empty());
}

// The particle counts only at the end of the verb's own clause. A comma closes a clause, so "an"
// is found in the middle of the third sentence, while "mit" in the fifth belongs to "ging" and not
// to "kam". In the last row the word asked about is the particle itself.
TEST(GermanFormsTest, FindsTheParticleThatClosesTheVerbsClause) {
  const std::tuple<const char*, const char*, std::optional<std::string>> rows[] = {
      {"Er stand heute sehr früh auf.", "stand", "auf"},
      {"Sie rief ihre Mutter gestern Abend an.", "rief", "an"},
      {"Der Zug kam pünktlich an, aber niemand wartete.", "kam", "an"},
      {"Er wartet auf den Bus.", "wartet", std::nullopt},
      {"Sie kam, und er ging mit.", "kam", std::nullopt},
      {"Er stand auf.", "auf", std::nullopt},
  };
  for (const auto& [sentence, verb, particle] : rows)
    EXPECT_EQ(separable_particle(sentence, verb), particle) << sentence;
}

// The set holds each gender the determiner allows and is empty when there is none. It matters for
// nouns whose sense hangs on gender: "die Leiter" is a ladder, "der Leiter" a leader. In the
// second row "eine" must decide, not the earlier "unserem", which belongs to "Haus".
TEST(GermanFormsTest, TellsANounsGenderFromTheArticleBeforeIt) {
  using genders = std::set<std::string>;
  const std::tuple<const char*, const char*, genders> rows[] = {
      {"Er stieg auf die Leiter.", "Leiter", {"feminine"}},
      {"Vor unserem Haus steht eine alte Kiefer.", "Kiefer", {"feminine"}},  // an adjective between
      {"Ich habe den zweiten Band gelesen.", "Band", {"masculine"}},
      {"Wir schwimmen im See.", "See", {"masculine", "neuter"}},
      {"Der Tau glitzerte auf der Wiese.", "Tau", {"masculine"}},  // "der" opening the sentence
      {"Er stand auf der Leiter.", "Leiter", {"feminine"}},        // "der" after a preposition
      {"Dann kam der Leiter herein.", "Leiter", {"masculine", "feminine"}},
      {"Das Schild an der Tür ist neu.", "Schild", {"neuter"}},
      {"Sie kauft Brot.", "Brot", {}},  // no determiner
  };
  for (const auto& [sentence, noun, expected] : rows)
    EXPECT_EQ(genders_after_article(sentence, noun), expected) << sentence;
}

// These cases run the rules above together with the installed dictionaries. For "stand" the
// closing "auf" is put before the infinitive "stehen"; for "liegt" undoing the vowel would suggest
// "legen", a real verb that must not win over "liegen".
TEST(GermanFormsTest, TheAnalysisKeepsDictionaryFormsAndJoinsSeparableVerbs) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"aufstehen", "Ich muss morgen früh aufstehen.", "aufstehen"},
      {"Zeitung", "Er liest die Zeitung.", "Zeitung"},
      {"glücklich", "Sie ist sehr glücklich.", "glücklich"},
      {"Gärten", "Die Gärten sind im Sommer schön.", "Garten"},
      {"stand", "Er stand heute sehr früh auf.", "aufstehen"},
      {"Handschuhe", "Im Winter trägt sie warme Handschuhe.", "Handschuh"},
      // "zusammen" closes the clause as an adverb: they read together, they gathered nothing up.
      {"lasen", "Wir lasen das Buch zusammen.", "lesen"},
      // a strong verb's present, which the spelling dictionary lists as a word of its own
      {"schläft", "Der Hund schläft unter dem Tisch.", "schlafen"},
      {"trägt", "Er trägt einen Hut.", "tragen"},
      {"hilft", "Sie hilft ihrem Bruder.", "helfen"},
      // a regular verb whose stem only looks raised keeps its own infinitive
      {"liegt", "Das Buch liegt auf dem Tisch.", "liegen"},
      {"Licht", "Das Licht ist an.", "Licht"},
  };
  for (const auto& [word, passage, lemma] : cases)
    EXPECT_EQ(analyze(word, passage, "de", {"en"})["lemma"], lemma) << word << " in " << passage;
}

}  // namespace
}  // namespace korvel::analysis
