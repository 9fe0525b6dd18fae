#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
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
// A key that names the word it asks for ({wordOf: {lemma, language}}) also takes the word led by
// an article of its language ("le chien", "das Buch", "to decide") and any of its forms that
// `lemmas_of` reads back to the lemma ("Äpfel", "belle", "pájaros"). Where wordOf gives the saved
// `articleForm` and `partOfSpeech`, the article must be of that gender ("das Stadt" is wrong) and
// lead a noun ("to" a verb).
// An empty or missing answer (a skipped item, a give-up) is wrong.
namespace korvel::service {

struct graded_answer {
  bool is_correct = false;
  nlohmann::json correct_answer;              // the key, in the type's correct-answer shape
  std::map<std::int64_t, bool> word_results;  // per saved word the item tests
};

// The dictionary forms (lemmas) of a word of a language, as the lexical data reads it.
using lemma_reader =
    std::function<std::vector<std::string>(std::string_view language, std::string_view word)>;

// `word_ids` are the saved words of the item; for pair items, in the order of the key's pairs.
graded_answer grade_answer(std::string_view graded_by, const nlohmann::json& answer_key,
                           const nlohmann::json& submitted, const std::vector<std::int64_t>& word_ids,
                           const lemma_reader& lemmas_of = {});

// The reader over the service's lexical data: WordNet for English, the spelling dictionaries and
// analysers for the other languages.
const lemma_reader& lexical_lemmas();

}  // namespace korvel::service
