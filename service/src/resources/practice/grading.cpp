#include "resources/practice/grading.hpp"

#include <glib.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "resources/practice/answer_text.hpp"

namespace korvel::service {

namespace {

using nlohmann::json;

constexpr const char* accepted_member = "acceptedAnswers";

std::optional<std::string> text_member(const json& object, const char* member) {
  if (!object.is_object() || !object.contains(member) || !object[member].is_string()) return std::nullopt;
  return object[member].get<std::string>();
}

// The articles (and the English infinitive's "to") that may lead a word, folded as answers are.
const std::map<std::string, std::vector<std::string>, std::less<>> leading_words = {
    {"en", {"a", "an", "the", "to"}},
    {"fr", {"le", "la", "les", "l'", "l\u2019", "un", "une", "des"}},
    {"de", {"der", "die", "das", "den", "dem", "des", "ein", "eine", "einen", "einem", "einer", "eines"}},
    {"es", {"el", "la", "los", "las", "un", "una", "unos", "unas"}},
    {"it", {"il", "lo", "la", "i", "gli", "le", "l'", "l\u2019", "un", "uno", "una", "un'"}},
    {"pt", {"o", "a", "os", "as", "um", "uma", "uns", "umas"}},
};

// The article that leads an answer, and the rest ("" and the answer when none does).
std::pair<std::string, std::string> split_article(const std::string& folded, std::string_view language) {
  auto found = leading_words.find(language);
  if (found == leading_words.end()) return {"", folded};
  for (const auto& article : found->second) {
    bool elided = article.ends_with('\'') || article.ends_with("\u2019");
    auto lead = elided ? article : article + " ";
    if (folded.size() > lead.size() && folded.starts_with(lead)) return {article, folded.substr(lead.size())};
  }
  return {"", folded};
}

// The articles, folded, that go with one gender of nouns, singular and plural: a noun named with
// an article of another gender ("das Stadt", "el montaña") is the learner's slip.
const std::map<std::string, std::vector<std::vector<std::string>>, std::less<>> articles_by_gender = {
    {"fr", {{"le", "l'", "l\u2019", "un", "les", "des"}, {"la", "l'", "l\u2019", "une", "les", "des"}}},
    {"de", {{"der", "den", "ein", "einen"}, {"die", "eine"}, {"das", "ein"}}},
    {"es", {{"el", "un", "los", "unos"}, {"la", "una", "las", "unas"}}},
    {"it",
     {{"il", "lo", "l'", "l\u2019", "un", "uno", "i", "gli"}, {"la", "l'", "l\u2019", "una", "un'", "le"}}},
    {"pt", {{"o", "um", "os", "uns"}, {"a", "uma", "as", "umas"}}},
};

// Whether `article` may lead the word saved with `article_form` ("die Stadt"), in the form
// `bare`: an article of the saved one's gender, or in German "die" before a plural. Without a
// saved article, or one that names no gender, any article may.
bool article_fits(const std::string& article, const std::string& bare, const json& word_of) {
  auto language = word_of.value("language", "");
  auto genders = articles_by_gender.find(language);
  auto saved = split_article(comparable_answer(word_of.value("articleForm", "")), language).first;
  if (genders == articles_by_gender.end() || saved.empty()) return true;
  if (language == "de" && article == "die" && bare != comparable_answer(word_of.value("lemma", "")))
    return true;
  bool named = false;
  for (const auto& gender : genders->second) {
    if (std::find(gender.begin(), gender.end(), saved) == gender.end()) continue;
    named = true;
    if (std::find(gender.begin(), gender.end(), article) != gender.end()) return true;
  }
  return !named;
}

// Whether `article` may lead a word of this class: "to" only a verb, the others only a noun.
// A word of unknown class takes either.
bool leads_its_class(const std::string& article, const json& word_of) {
  auto pos = word_of.value("partOfSpeech", "");
  if (pos.empty()) return true;
  return article == "to" && word_of.value("language", "") == "en" ? pos == "verb" : pos == "noun";
}

bool one_of(const std::string& folded, const json& key) {
  if (folded.empty()) return false;
  if (folded == comparable_answer(key.value("correctAnswer", ""))) return true;
  if (key.contains(accepted_member) && key[accepted_member].is_array()) {
    for (const auto& other : key[accepted_member]) {
      if (other.is_string() && folded == comparable_answer(other.get<std::string>())) return true;
    }
  }
  return false;
}

std::string capitalised(const std::string& text) {
  if (text.empty()) return text;
  gunichar first = g_utf8_get_char(text.c_str());
  char buffer[8] = {};
  auto length = g_unichar_to_utf8(g_unichar_toupper(first), buffer);
  return std::string(buffer, static_cast<std::size_t>(length)) + g_utf8_next_char(text.c_str());
}

// The word asked for, written with an article or in another of its forms.
bool names_the_word(const std::string& folded, const json& word_of, const lemma_reader& lemmas_of,
                    const json& key) {
  auto language = word_of.value("language", "");
  auto [article, bare] = split_article(folded, language);
  if (!article.empty() && !(leads_its_class(article, word_of) && article_fits(article, bare, word_of)))
    return false;
  if (!article.empty() && one_of(bare, key)) return true;
  if (!lemmas_of) return false;
  auto lemma = comparable_answer(word_of.value("lemma", ""));
  // Nouns are written with a capital in German dictionaries.
  for (const auto& candidate : {bare, folded, capitalised(bare)}) {
    for (const auto& read : lemmas_of(language, candidate)) {
      if (comparable_answer(read) == lemma) return true;
    }
  }
  return false;
}

bool exact_match(const json& key, const json& submitted, const lemma_reader& lemmas_of) {
  if (auto option = text_member(key, "correctOptionId"))
    return text_member(submitted, "selectedOptionId") == option;
  auto expected = text_member(key, "correctAnswer");
  auto given = text_member(submitted, "answer");
  if (!expected || !given) return false;
  auto folded = comparable_answer(*given);
  if (folded.empty()) return false;
  if (one_of(folded, key)) return true;
  return key.contains("wordOf") && key["wordOf"].is_object() &&
         names_the_word(folded, key["wordOf"], lemmas_of, key);
}

}  // namespace

graded_answer grade_answer(std::string_view graded_by, const json& answer_key, const json& submitted,
                           const std::vector<std::int64_t>& word_ids, const lemma_reader& lemmas_of) {
  graded_answer grade;
  grade.correct_answer = answer_key;
  if (grade.correct_answer.is_object()) {
    grade.correct_answer.erase(accepted_member);
    grade.correct_answer.erase("wordOf");
  }
  if (graded_by != "SetMatch") {
    grade.is_correct = exact_match(answer_key, submitted, lemmas_of);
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
