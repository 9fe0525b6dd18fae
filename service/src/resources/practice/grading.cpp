#include "resources/practice/grading.hpp"

#include <optional>
#include <string>

#include "resources/practice/answer_text.hpp"

namespace korvel::service {

namespace {

using nlohmann::json;

constexpr const char* accepted_member = "acceptedAnswers";

std::optional<std::string> text_member(const json& object, const char* member) {
  if (!object.is_object() || !object.contains(member) || !object[member].is_string()) return std::nullopt;
  return object[member].get<std::string>();
}

bool exact_match(const json& key, const json& submitted) {
  if (auto option = text_member(key, "correctOptionId"))
    return text_member(submitted, "selectedOptionId") == option;
  auto expected = text_member(key, "correctAnswer");
  auto given = text_member(submitted, "answer");
  if (!expected || !given) return false;
  auto folded = comparable_answer(*given);
  if (folded.empty()) return false;
  if (folded == comparable_answer(*expected)) return true;
  if (key.contains(accepted_member) && key[accepted_member].is_array()) {
    for (const auto& other : key[accepted_member]) {
      if (other.is_string() && folded == comparable_answer(other.get<std::string>())) return true;
    }
  }
  return false;
}

}  // namespace

graded_answer grade_answer(std::string_view graded_by, const json& answer_key, const json& submitted,
                           const std::vector<std::int64_t>& word_ids) {
  graded_answer grade;
  grade.correct_answer = answer_key;
  if (grade.correct_answer.is_object()) grade.correct_answer.erase(accepted_member);
  if (graded_by != "SetMatch") {
    grade.is_correct = exact_match(answer_key, submitted);
    for (auto id : word_ids) grade.word_results[id] = grade.is_correct;
    return grade;
  }

  const json none = json::array();
  const auto& given = submitted.is_object() && submitted.contains("pairs") && submitted["pairs"].is_array()
                          ? submitted["pairs"]
                          : none;
  const auto& expected = answer_key.contains("pairs") ? answer_key["pairs"] : none;
  grade.is_correct = !expected.empty();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    auto id = text_member(expected[i], "vocabularyId");
    auto value = text_member(expected[i], "correctValue");
    bool right = false;
    for (const auto& pair : given) {
      if (id && value && text_member(pair, "vocabularyId") == id) {
        auto answer = text_member(pair, "submittedValue");
        right = answer && comparable_answer(*answer) == comparable_answer(*value);
        break;
      }
    }
    grade.is_correct = grade.is_correct && right;
    if (i < word_ids.size()) grade.word_results[word_ids[i]] = right;
  }
  return grade;
}

}  // namespace korvel::service
