/*
 * Rates a lemma's difficulty in two steps: signals_of gathers its counts from the database, then
 * cefr_level turns them into a score through level_score and maps that to a level.
 */
#include "analysis/level_estimate.hpp"

#include <cmath>

namespace korvel::analysis {

double level_score(const level_signals& signals) {
  // Adding 1 makes a count of zero contribute log2(1) = 0 instead of minus infinity.
  double score = std::log2(1.0 + signals.tagged) + std::log2(1.0 + signals.glossed);
  if (signals.senses > 1) score += std::log2(static_cast<double>(signals.senses));
  if (signals.everyday_thing) score += 1.5;
  return score;
}

std::string cefr_level(const level_signals& signals) {
  struct cut_off {
    double minimum;
    const char* level;
  };
  // Keep the minimums descending, since the first one reached wins: tagged 15, glossed 7 and 2
  // senses score 4 + 3 + 1 = 8, which gives b2.
  static constexpr cut_off cut_offs[] = {{14, "a1"}, {11, "a2"}, {9, "b1"}, {7, "b2"}, {4.5, "c1"}};
  auto score = level_score(signals);
  for (const auto& cut : cut_offs) {
    if (score >= cut.minimum) return cut.level;
  }
  return "c2";
}

level_signals signals_of(const wordnet& database, std::string_view lemma, std::string_view lexicographer) {
  static constexpr std::string_view everyday_files[] = {"noun.food", "noun.animal", "noun.artifact",
                                                        "noun.body", "noun.plant",  "noun.person"};
  level_signals signals;
  // Summed across word classes, so a noun's score also counts uses of the same lemma as a verb.
  for (auto pos : all_word_classes) {
    signals.tagged += database.tagged_count(lemma, pos);
    signals.senses += static_cast<int>(database.senses(lemma, pos).size());
  }
  signals.glossed = database.gloss_count(lemma);
  for (auto file : everyday_files) {
    if (file == lexicographer) signals.everyday_thing = true;
  }
  return signals;
}

}  // namespace korvel::analysis
