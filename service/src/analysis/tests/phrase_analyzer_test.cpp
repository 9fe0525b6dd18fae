#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "analysis/phrase_analyzer.hpp"
#include "analysis/tests/shared_analyzer.hpp"

namespace korvel::analysis {
namespace {

TEST(PhraseAnalyzerTest, ExplainsAFixedExpressionAndRendersIt) {
  // Inflected, it is found under its dictionary form.
  auto result = analyze_phrase(shared_analyzer(), {"Gave up", "en", {"de", "fr", "en", "ja"}});
  EXPECT_EQ(result["sourceText"], "Gave up");
  EXPECT_FALSE(result.value("function", "").empty());
  ASSERT_FALSE(result["renderings"].empty());
  for (const auto& rendering : result["renderings"]) {
    EXPECT_FALSE(rendering["text"].get<std::string>().empty());
    EXPECT_NE(rendering["literalness"], "literal");
  }
  // No rendering into the phrase's own language or into a language without a dictionary.
  EXPECT_THROW(analyze_phrase(shared_analyzer(), {"Gave up", "en", {"en", "ja"}}), unknown_word);
  // Known and explained, but in no dictionary of the language asked for: nothing to offer.
  EXPECT_THROW(analyze_phrase(shared_analyzer(), {"Kicked the bucket", "en", {"fr"}}), unknown_word);
}

std::vector<std::string> texts_of(const nlohmann::json& analysis) {
  std::vector<std::string> texts;
  for (const auto& rendering : analysis["renderings"]) texts.push_back(rendering["text"]);
  return texts;
}

TEST(PhraseAnalyzerTest, RendersSetExpressionsAsTheDictionaryHasThem) {
  struct expectation {
    std::string source, from, to;
    std::string first_text;  // the first rendering
    std::string kind, register_name;
  };
  for (const auto& c : std::vector<expectation>{
           // Filed with its "!", asked without it; the synonym's rendering is the same and kept once.
           {"Guten Morgen", "de", "en", "Good morning!", "fixed", "neutral"},
           // Two renderings on one line, separated after their question marks.
           {"Wie geht's?", "de", "en", "How are things?", "fixed", "neutral"},
           // A gap for the learner's own words, in a formal register.
           {"Ich wäre Ihnen sehr verbunden, wenn …", "de", "en", "I'd appreciate it if …", "frame", "formal"},
       }) {
    auto result = analyze_phrase(shared_analyzer(), {c.source, c.from, {c.to}});
    ASSERT_FALSE(result["renderings"].empty()) << c.source;
    const auto& first = result["renderings"][0];
    EXPECT_EQ(first["text"], c.first_text) << c.source;
    EXPECT_EQ(first["kind"], c.kind) << c.source;
    EXPECT_EQ(first["register"], c.register_name) << c.source;
    EXPECT_NE(first["literalness"], "literal") << c.source;
    if (c.kind == "frame") {
      EXPECT_EQ(first["frame"], c.first_text);
    }
    auto texts = texts_of(result);
    EXPECT_EQ(std::set<std::string>(texts.begin(), texts.end()).size(), texts.size()) << c.source;
  }

  auto how = texts_of(analyze_phrase(shared_analyzer(), {"Wie geht's?", "de", {"en"}}));
  EXPECT_NE(std::find(how.begin(), how.end(), "How is it going?"), how.end());
  // One sentence with a comma stays whole.
  auto thanks = analyze_phrase(shared_analyzer(), {"Vielen Dank, sehr nett von Ihnen.", "de", {"en"}});
  EXPECT_EQ(thanks["renderings"][0]["text"], "Thank you, I appreciate it.");
  // The dictionary writes an abbreviation on to the rendering, and how it sounds beside it.
  EXPECT_EQ(texts_of(analyze_phrase(shared_analyzer(), {"Vielen Dank!", "de", {"en"}})),
            std::vector<std::string>{"thanks a lot"});
  // A colloquial rendering says so.
  auto unknown = analyze_phrase(shared_analyzer(), {"Keine Ahnung!", "de", {"en"}});
  bool informal = false;
  for (const auto& r : unknown["renderings"])
    informal = informal || (r["text"] == "Your guess is as good as mine." && r["register"] == "informal");
  EXPECT_TRUE(informal) << unknown.dump();
}

// A dictionary files a short exchange under its opening line ("„Ich habe Hunger.“ „Ich auch.“"):
// its opening sentence renders the phrase alone, never the whole exchange or a part of a longer
// sentence.
TEST(PhraseAnalyzerTest, RendersThePhraseThatOpensAnExchange) {
  auto texts = texts_of(analyze_phrase(shared_analyzer(), {"Ich habe Hunger.", "de", {"en"}}));
  EXPECT_EQ(texts, std::vector<std::string>{"I'm hungry."});
  // Only the beginning of an exchange's first sentence ("Ich weiß nicht genau, was alles im
  // Kühlschrank ist. Du musst das nehmen, was da ist."): nothing.
  EXPECT_THROW(analyze_phrase(shared_analyzer(), {"Ich weiß nicht genau", "de", {"en"}}), unknown_word);
}

// A phrase no dictionary has gets no rendering at all: never its words glossed one by one, with
// the words no dictionary knows left as they were ("¿dónde está the season from train").
TEST(PhraseAnalyzerTest, OffersNothingWhereNoDictionaryHasThePhrase) {
  const phrase_request rows[] = {
      {"¿Dónde está la estación de tren?", "es", {"en"}},
      {"red house", "en", {"fr"}},
      {"It's raining cats and dogs.", "en", {"es"}},
      {"Die Katze schläft auf dem Sofa.", "de", {"en"}},
      {"qwxzzy vvqq", "en", {"fr"}},
      {" ?! ", "en", {"fr"}},
  };
  for (const auto& request : rows) {
    SCOPED_TRACE(request.source_text);
    EXPECT_THROW(analyze_phrase(shared_analyzer(), request), unknown_word);
  }
}

}  // namespace
}  // namespace korvel::analysis
