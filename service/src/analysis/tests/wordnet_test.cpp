#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/wordnet.hpp"

namespace korvel::analysis {
namespace {

const wordnet& shared_wordnet() {
  static const wordnet database("/usr/share/wordnet");
  return database;
}

bool has_form(const std::vector<base_form>& forms, const std::string& lemma, word_class pos) {
  return std::any_of(forms.begin(), forms.end(),
                     [&](const base_form& f) { return f.lemma == lemma && f.pos == pos; });
}

TEST(WordnetTest, FindsTheBaseFormsOfInflectedWords) {
  struct row {
    const char* surface;
    const char* lemma;
    word_class pos;
  };
  const row rows[] = {
      {"running", "run", word_class::verb},           // exception list
      {"went", "go", word_class::verb},               // irregular past
      {"mice", "mouse", word_class::noun},            // irregular plural
      {"houses", "house", word_class::noun},          // "s" rule
      {"churches", "church", word_class::noun},       // "ches" rule
      {"studies", "study", word_class::verb},         // "ies" rule
      {"hopped", "hop", word_class::verb},            // doubled consonant before "ed"
      {"better", "good", word_class::adjective},      // irregular comparative
      {"gave up", "give_up", word_class::verb},       // collocation inflected in its first part
      {"ice creams", "ice_cream", word_class::noun},  // ... and in its last part
  };
  for (const auto& r : rows) {
    EXPECT_TRUE(has_form(shared_wordnet().base_forms(r.surface), r.lemma, r.pos))
        << r.surface << " -> " << r.lemma;
  }
  // Nouns ending in "ss" keep their ending: "glass" is not the plural of "glas".
  for (const auto& form : shared_wordnet().base_forms("glass")) EXPECT_EQ(form.lemma, "glass");
  EXPECT_TRUE(shared_wordnet().base_forms("qwxzzy").empty());
}

TEST(WordnetTest, ReadsASynsetWithItsGlossWordsAndPointers) {
  const auto& senses = shared_wordnet().senses("house", word_class::noun);
  ASSERT_FALSE(senses.empty());
  auto first = shared_wordnet().read_synset(senses.front(), word_class::noun);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->lexicographer, "noun.artifact");
  EXPECT_EQ(first->definition, "a dwelling that serves as living quarters for one or more families");
  EXPECT_EQ(first->examples, (std::vector<std::string>{"he has a house on Cape Cod",
                                                       "she felt she had to get out of the house"}));
  EXPECT_EQ(first->words.front(), "house");
  EXPECT_FALSE(first->pointers.empty());

  // "hot" (temperature) points to its antonym "cold".
  auto hot = shared_wordnet().read_synset(shared_wordnet().senses("hot", word_class::adjective).front(),
                                          word_class::adjective);
  ASSERT_TRUE(hot);
  auto antonym = std::find_if(hot->pointers.begin(), hot->pointers.end(),
                              [](const synset_pointer& p) { return p.symbol == "!"; });
  ASSERT_NE(antonym, hot->pointers.end());
  auto cold = shared_wordnet().read_synset(antonym->offset, antonym->pos);
  ASSERT_TRUE(cold);
  EXPECT_EQ(cold->words.front(), "cold");

  // An offset that is not the start of a line is refused rather than misread.
  EXPECT_FALSE(shared_wordnet().read_synset(senses.front() + 1, word_class::noun));
}

TEST(WordnetTest, CountsHowCommonAWordIs) {
  EXPECT_GT(shared_wordnet().tagged_count("house", word_class::noun), 100);
  EXPECT_EQ(shared_wordnet().tagged_count("serendipity", word_class::noun), 0);
  EXPECT_GT(shared_wordnet().gloss_count("house"), shared_wordnet().gloss_count("ubiquitous"));
  EXPECT_EQ(shared_wordnet().irregular_forms("mouse", word_class::noun), std::vector<std::string>{"mice"});
}

}  // namespace
}  // namespace korvel::analysis
