#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// Grading of one answer against an item's answer key.
//  - ExactMatch: a typed answer ({answer}) equals the key's correctAnswer under the folding of
//    answer_text.hpp, or one of the key's acceptedAnswers when it has them (the other saved
//    renderings of a phrase, which count as right too; the correct answer sent back names only
//    correctAnswer); a choice ({selectedOptionId}) is the key's correctOptionId exactly.
//  - SetMatch: every pair of the key ({vocabularyId, correctValue}) has a submitted pair of the
//    same vocabularyId whose submittedValue equals it under the same folding.
// An empty or missing answer (a skipped item, a give-up) is wrong.
namespace korvel::service {

struct graded_answer {
  bool is_correct = false;
  nlohmann::json correct_answer;              // the key, in the type's correct-answer shape
  std::map<std::int64_t, bool> word_results;  // per saved word the item tests
};

// `word_ids` are the saved words of the item; for pair items, in the order of the key's pairs.
graded_answer grade_answer(std::string_view graded_by, const nlohmann::json& answer_key,
                           const nlohmann::json& submitted, const std::vector<std::int64_t>& word_ids);

}  // namespace korvel::service
