#include <gtest/gtest.h>

#include "analysis/phrase_analyzer.hpp"
#include "analysis/tests/shared_analyzer.hpp"

namespace korvel::analysis {
namespace {

TEST(PhraseAnalyzerTest, ExplainsAFixedExpressionAndRendersIt) {
  auto result = analyze_phrase(shared_analyzer(), {"Kicked the bucket", "en", {"de", "fr", "en", "ja"}});
  EXPECT_EQ(result["sourceText"], "Kicked the bucket");
  EXPECT_EQ(result["function"],
            "pass from physical life and lose all bodily attributes and functions necessary to sustain life");
  ASSERT_FALSE(result["renderings"].empty());
  for (const auto& rendering : result["renderings"]) {
    EXPECT_FALSE(rendering["text"].get<std::string>().empty());
    EXPECT_EQ(rendering["kind"], "fixed");
  }
  // No rendering into the phrase's own language or into a language without a dictionary.
  EXPECT_LE(result["renderings"].size(), 2u);
}

TEST(PhraseAnalyzerTest, RendersAnOrdinaryPhraseWordByWord) {
  auto result = analyze_phrase(shared_analyzer(), {"red house", "en", {"fr"}});
  EXPECT_FALSE(result.contains("function"));
  ASSERT_EQ(result["renderings"].size(), 1u);
  EXPECT_EQ(result["renderings"][0]["literalness"], "literal");
  EXPECT_NE(result["renderings"][0]["text"].get<std::string>().find("maison"), std::string::npos);

  EXPECT_THROW(analyze_phrase(shared_analyzer(), {"qwxzzy vvqq", "en", {"fr"}}), unknown_word);
  EXPECT_THROW(analyze_phrase(shared_analyzer(), {" ?! ", "en", {"fr"}}), unknown_word);
}

}  // namespace
}  // namespace korvel::analysis
