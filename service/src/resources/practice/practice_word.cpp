/*
 * Assembles practice words from two sources: the analysis stored as JSON with the saved word, and
 * the columns of its database row. The JSON is read tolerantly, so a missing or wrongly typed
 * member becomes an empty string, an empty list or false. Loading fills the analysis first and
 * then sets the row's own fields on the result.
 */
#include "resources/practice/practice_word.hpp"

#include <nlohmann/json.hpp>

#include "resources/practice/answer_text.hpp"

namespace korvel::service {

namespace {

using nlohmann::json;

std::vector<std::string> texts(const json& entry, const char* member) {
  std::vector<std::string> out;
  // The presence check has to come first: indexing a const JSON object with a missing key is
  // undefined.
  if (!entry.contains(member) || !entry[member].is_array()) return out;
  for (const auto& value : entry[member]) {
    if (value.is_string() && !value.get<std::string>().empty()) out.push_back(value.get<std::string>());
  }
  return out;
}

std::string text(const json& entry, const char* member) {
  return entry.contains(member) && entry[member].is_string() ? entry[member].get<std::string>() : "";
}

}  // namespace

// Words without a definition never match, since otherwise two words lacking an analysis would pass
// as equals. Definitions and lemmas are compared in their comparable_answer form, not as raw text.
bool same_meaning(const practice_word& a, const practice_word& b) {
  return a.id != b.id && a.language == b.language && !a.definition.empty() &&
         comparable_answer(a.definition) == comparable_answer(b.definition) &&
         comparable_answer(a.lemma) != comparable_answer(b.lemma);
}

// Walks translations, then the language, then translation:
// {"translations":{"de":{"translation":"Apfel"}}} with "de" gives "Apfel". A gap at any level
// gives an empty string.
std::string translation_of_entry(const json& entry, const std::string& language) {
  if (!entry.is_object() || language.empty()) return "";
  auto translations = entry.find("translations");
  if (translations == entry.end() || !translations->is_object()) return "";
  auto found = translations->find(language);
  if (found == translations->end() || !found->is_object()) return "";
  return text(*found, "translation");
}

practice_word practice_word_of_entry(const json& entry, const std::string& native_language) {
  practice_word word;
  if (!entry.is_object()) return word;
  word.definition = text(entry, "definition");
  word.context = text(entry, "context");
  word.synonyms = texts(entry, "synonyms");
  word.opposites = texts(entry, "opposites");
  word.examples = texts(entry, "examples");
  word.article_form = text(entry, "articleForm");
  // Only a JSON boolean true counts; the string "true" or the number 1 leaves the flag false.
  word.informal = entry.contains("informal") && entry["informal"] == true;
  word.formal = entry.contains("formal") && entry["formal"] == true;
  word.translation = translation_of_entry(entry, native_language);
  return word;
}

std::vector<practice_word> load_practice_words(connection& db, const std::vector<std::int64_t>& ids,
                                               const std::string& native_language) {
  std::vector<practice_word> words;
  // One query per id keeps the caller's order, and an id listed twice yields two words.
  for (auto id : ids) {
    auto row = db.prepare(
        "SELECT u.id, u.vocabulary_id, v.language, v.lemma, v.part_of_speech, u.entry, u.source_text"
        " FROM user_vocabulary u JOIN vocabulary v ON v.id = u.vocabulary_id WHERE u.id = :id");
    row->bind(":id", id);
    if (!row->step()) continue;
    // With exceptions turned off, malformed JSON parses to a discarded value, which is not an
    // object, so the word is still returned with its columns but an empty analysis.
    auto word = practice_word_of_entry(json::parse(row->text(5), nullptr, false), native_language);
    word.id = row->integer(0);
    word.vocabulary_id = row->integer(1);
    word.language = row->text(2);
    word.lemma = row->text(3);
    word.part_of_speech = row->text(4);
    word.passage = row->optional_text(6).value_or("");
    words.push_back(std::move(word));
  }
  return words;
}

}  // namespace korvel::service
