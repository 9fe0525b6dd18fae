// What German spelling tells of a word's dictionary form, alone and through the whole analysis.
#include <gtest/gtest.h>

#include "analysis/german_forms.hpp"
#include "analysis/tests/shared_analyzer.hpp"

namespace korvel::analysis {
namespace {

TEST(GermanFormsTest, TellsACompoundsFirstPartFromAnInflectedStem) {
  const std::tuple<const char*, const char*, bool> rows[] = {
      {"Zeitung", "Zeit", true},          {"Handschuhe", "Hand", true},
      {"Handschuhe", "Handschuh", false}, {"Hauses", "Haus", false},
      {"Kindern", "Kind", false},         {"glücklich", "glücken", false},
      {"Zeitung", "Zeitung", false},      {"abgebrachtem", "abgebracht", false},
      {"schönsten", "schön", false},
  };
  for (const auto& [word, stem, cut] : rows) EXPECT_EQ(cuts_compound(word, stem), cut) << word << " " << stem;
}

TEST(GermanFormsTest, OffersTheSingularsOfAPlural) {
  auto has = [](const std::vector<std::string>& forms, const std::string& wanted) {
    return std::find(forms.begin(), forms.end(), wanted) != forms.end();
  };
  EXPECT_TRUE(has(noun_singulars("Gärten"), "Garten"));
  EXPECT_TRUE(has(noun_singulars("Bäume"), "Baum"));
  EXPECT_TRUE(has(noun_singulars("Zeitungen"), "Zeitung"));
  EXPECT_TRUE(has(noun_singulars("Mütter"), "Mutter"));
  EXPECT_TRUE(noun_singulars("Ei").empty());
}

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
  };
  for (const auto& [word, passage, lemma] : cases)
    EXPECT_EQ(analyze(word, passage, "de", {"en"})["lemma"], lemma) << word << " in " << passage;
}

}  // namespace
}  // namespace korvel::analysis
