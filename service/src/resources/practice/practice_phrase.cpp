/*
 * Reads saved phrases with their schedule and returns them in practice order. Each row's JSON
 * renderings are reduced to the chosen one plus the other texts, and a row without a usable chosen
 * text is dropped. Sorting happens in memory after the read, against the caller's `now`.
 */
#include "resources/practice/practice_phrase.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace korvel::service {

namespace {

using nlohmann::json;

std::string text_of(const json& rendering, const char* member) {
  return rendering.is_object() && rendering.contains(member) && rendering[member].is_string()
             ? rendering[member].get<std::string>()
             : "";
}

}  // namespace

std::vector<practice_phrase> load_practice_phrases(connection& db, const word_scope& scope,
                                                   unix_seconds now) {
  auto rows = db.prepare(
      "SELECT p.id, p.source_text, p.target_language, p.renderings, p.selected_index, COALESCE(s.box, 1),"
      " COALESCE(s.due_at, p.created_at) FROM user_phrase p LEFT JOIN phrase_schedule s ON s.user_phrase_id"
      " = p.id WHERE p.learner_id = :learner AND (:language IS NULL OR p.target_language = :language)");
  rows->bind(":learner", scope.learner_id).bind(":language", scope.language);
  std::vector<practice_phrase> phrases;
  while (rows->step()) {
    // Parsing without exceptions gives a discarded value for broken JSON; it is no array, so that
    // row is skipped and the rest still load.
    auto renderings = json::parse(rows->text(3), nullptr, false);
    if (!renderings.is_array() || renderings.empty()) continue;
    // An index out of range falls back to the first rendering: with three saved, -1 and 3 both
    // give 0.
    auto selected = static_cast<std::size_t>(std::max<std::int64_t>(rows->integer(4), 0));
    const auto& chosen = renderings[selected < renderings.size() ? selected : 0];
    practice_phrase phrase;
    phrase.id = rows->integer(0);
    phrase.source_text = rows->text(1);
    phrase.target_language = rows->text(2);
    phrase.text = text_of(chosen, "text");
    phrase.kind = text_of(chosen, "kind");
    phrase.frame = phrase.kind == "frame" ? text_of(chosen, "frame") : "";
    if (phrase.kind == "frame" && phrase.frame.empty()) phrase.frame = phrase.text;
    if (phrase.text.empty()) continue;
    phrase.renderings.push_back(phrase.text);
    for (const auto& rendering : renderings) {
      auto other = text_of(rendering, "text");
      if (!other.empty() && other != phrase.text) phrase.renderings.push_back(other);
    }
    phrase.box = static_cast<int>(rows->integer(5));
    phrase.due_at = rows->integer(6);
    phrases.push_back(std::move(phrase));
  }
  // Among due phrases the time decides before the box, among the others the box before the time.
  // At now = 100, due 90 in box 3 precedes due 95 in box 1, but due 200 in box 1 precedes due 150
  // in box 2.
  std::stable_sort(phrases.begin(), phrases.end(), [now](const auto& a, const auto& b) {
    bool a_due = a.due_at <= now, b_due = b.due_at <= now;
    if (a_due != b_due) return a_due;
    if (a_due && a.due_at != b.due_at) return a.due_at < b.due_at;
    if (a.box != b.box) return a.box < b.box;
    if (a.due_at != b.due_at) return a.due_at < b.due_at;
    return a.id < b.id;
  });
  return phrases;
}

}  // namespace korvel::service
