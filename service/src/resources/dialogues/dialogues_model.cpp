/*
 * Reads and writes the dialogue table and gathers the words, phrases, name and translations a
 * dialogue is written from. A row is inserted as pending, and finish_dialogue or fail_dialogue
 * moves it on only while it is still pending, so a late result cannot overwrite a settled row or
 * bring back a deleted one. Several functions take just an id and leave the ownership check to the
 * caller. Stored JSON is parsed without exceptions, so a damaged turns or renderings value yields
 * an empty or skipped item and not an error.
 */
#include "resources/dialogues/dialogues_model.hpp"

#include <algorithm>

#include "crypto/crypto.hpp"
#include "resources/practice/practice_word.hpp"
#include "text/json_text.hpp"

namespace korvel::service {

namespace {

using nlohmann::json;

// dialogue_of reads these by position, 0 to 7, so a change in their order or number must be made
// there too.
constexpr std::string_view dialogue_columns =
    "id, status, title, context, source_language, target_language, turns, heard_count";

// A text that does not parse gives a discarded value, which is not an array either, so both cases
// end as an empty list of turns.
dialogue dialogue_of(statement& row) {
  auto turns = json::parse(row.text(6), nullptr, false);
  if (!turns.is_array()) turns = json::array();
  return {row.text(0), row.text(1), row.text(2),      row.text(3),
          row.text(4), row.text(5), std::move(turns), row.integer(7)};
}

}  // namespace

std::optional<dialogue> find_dialogue(connection& db, const std::string& learner_id, const std::string& id) {
  auto row = db.prepare("SELECT " + std::string(dialogue_columns) +
                        " FROM dialogue WHERE id = :id AND learner_id = :learner");
  row->bind(":id", id).bind(":learner", learner_id);
  if (!row->step()) return std::nullopt;
  return dialogue_of(*row);
}

std::vector<dialogue> find_dialogues(connection& db, const std::string& learner_id,
                                     const std::string& language) {
  // created_at holds whole seconds, so two dialogues can tie; the higher rowid then comes first.
  auto q = db.prepare("SELECT " + std::string(dialogue_columns) +
                      " FROM dialogue WHERE learner_id = :learner AND target_language = :language"
                      " ORDER BY created_at DESC, rowid DESC");
  q->bind(":learner", learner_id).bind(":language", language);
  std::vector<dialogue> list;
  while (q->step()) list.push_back(dialogue_of(*q));
  return list;
}

// Does nothing when the id is unknown or belongs to another learner; a caller that needs to tell
// must look it up first.
void delete_dialogue(connection& db, const std::string& learner_id, const std::string& id) {
  auto q = db.prepare("DELETE FROM dialogue WHERE id = :id AND learner_id = :learner");
  q->bind(":id", id).bind(":learner", learner_id).run();
}

// The addition happens inside the UPDATE, so two hearings at once both count. Neither owner nor
// status is checked here.
void count_dialogue_heard(connection& db, const std::string& id) {
  auto q = db.prepare("UPDATE dialogue SET heard_count = heard_count + 1 WHERE id = :id");
  q->bind(":id", id).run();
}

// Looks across all target languages: a pending dialogue in one also counts when the learner asks
// for another.
bool is_writing_dialogue(connection& db, const std::string& learner_id) {
  auto q = db.prepare("SELECT 1 FROM dialogue WHERE learner_id = :learner AND status = 'pending'");
  q->bind(":learner", learner_id);
  return q->step();
}

std::string insert_pending_dialogue(connection& db, const std::string& learner_id, const std::string& context,
                                    const std::string& source_language, const std::string& target_language,
                                    unix_seconds now) {
  // The id is made here, not by the database, so it can be returned without reading the row back.
  auto id = new_uuid();
  auto insert = db.prepare(
      "INSERT INTO dialogue (id, learner_id, status, title, context, source_language, target_language,"
      " turns, heard_count, created_at) VALUES (:id, :learner, 'pending', '', :context, :source, :target,"
      " '[]', 0, :now)");
  insert->bind(":id", id)
      .bind(":learner", learner_id)
      .bind(":context", context)
      .bind(":source", source_language)
      .bind(":target", target_language)
      .bind(":now", now)
      .run();
  return id;
}

// Changes the status alone. Theme, languages and created_at stay, so a retry writes for the
// original request and keeps its place in the list. Owner and current status are for the caller to
// check.
void mark_dialogue_pending(connection& db, const std::string& id) {
  auto q = db.prepare("UPDATE dialogue SET status = 'pending' WHERE id = :id");
  q->bind(":id", id).run();
}

// Takes no learner because the background job knows only the id; the learner comes out of the row.
std::optional<pending_dialogue> find_pending_dialogue(connection& db, const std::string& id) {
  auto row = db.prepare(
      "SELECT learner_id, context, source_language, target_language FROM dialogue"
      " WHERE id = :id AND status = 'pending'");
  row->bind(":id", id);
  if (!row->step()) return std::nullopt;
  return pending_dialogue{row->text(0), row->text(1), row->text(2), row->text(3)};
}

// A written dialogue stores "ready" with its title and turns; an empty one stores "failed" with an
// empty title and "[]". The status condition makes this a no-op once the row is deleted or no
// longer pending.
void finish_dialogue(connection& db, const std::string& id, const std::optional<written_dialogue>& written) {
  auto update = db.prepare(
      "UPDATE dialogue SET status = :status, title = :title, turns = :turns"
      " WHERE id = :id AND status = 'pending'");
  update->bind(":status", written ? "ready" : "failed")
      .bind(":title", written ? written->title : "")
      .bind(":turns", written ? json_text(written->turns) : "[]")
      .bind(":id", id)
      .run();
}

// Used after an exception, when there is no result to store; unlike finish_dialogue it leaves
// title and turns as they are.
void fail_dialogue(connection& db, const std::string& id) {
  auto failed = db.prepare("UPDATE dialogue SET status = 'failed' WHERE id = :id AND status = 'pending'");
  failed->bind(":id", id).run();
}

std::vector<theme_count> count_theme_words(connection& db, const word_scope& scope) {
  // A null language switches the language filter off and counts words of every language. Words
  // without a theme are left out, and themes of equal size are ordered by their code, which keeps
  // the list stable.
  auto q = db.prepare(
      "SELECT u.context, COUNT(*) FROM user_vocabulary u JOIN vocabulary v ON v.id = u.vocabulary_id"
      " WHERE u.learner_id = :learner AND u.context IS NOT NULL AND u.context != ''"
      " AND (:language IS NULL OR v.language = :language)"
      " GROUP BY u.context ORDER BY COUNT(*) DESC, u.context");
  q->bind(":learner", scope.learner_id).bind(":language", scope.language);
  std::vector<theme_count> themes;
  while (q->step()) themes.push_back({q->text(0), q->integer(1)});
  return themes;
}

std::vector<std::int64_t> theme_word_ids(connection& db, const word_scope& scope,
                                         const std::string& context) {
  // Uses the same language rule as count_theme_words. The fixed order by id matters because the
  // writer promises the same dialogue for the same words.
  auto q = db.prepare(
      "SELECT u.id FROM user_vocabulary u JOIN vocabulary v ON v.id = u.vocabulary_id"
      " WHERE u.learner_id = :learner AND u.context = :context"
      " AND (:language IS NULL OR v.language = :language)"
      " ORDER BY u.id");
  q->bind(":learner", scope.learner_id).bind(":context", context).bind(":language", scope.language);
  std::vector<std::int64_t> ids;
  while (q->step()) ids.push_back(q->integer(0));
  return ids;
}

std::vector<dialogue_phrase> saved_phrases(connection& db, const std::string& learner_id,
                                           const std::string& target_language,
                                           const std::string& source_language) {
  auto q = db.prepare(
      "SELECT id, renderings, selected_index, source_text, source_language FROM user_phrase"
      " WHERE learner_id = :learner AND target_language = :target ORDER BY id");
  q->bind(":learner", learner_id).bind(":target", target_language);
  std::vector<dialogue_phrase> phrases;
  while (q->step()) {
    auto renderings = json::parse(q->text(1), nullptr, false);
    if (!renderings.is_array() || renderings.empty()) continue;
    // An index out of range falls back to the first rendering: with 3 renderings, both -1 and 5
    // select number 0. The list is known not to be empty at this point.
    auto index = static_cast<std::size_t>(std::max<std::int64_t>(0, q->integer(2)));
    const auto& chosen = index < renderings.size() ? renderings[index] : renderings[0];
    // is_object has to come first, as value() throws on anything else. A chosen rendering without
    // text drops the whole phrase; no other rendering is tried.
    if (!chosen.is_object() || !chosen.value("text", json()).is_string()) continue;
    phrases.push_back({q->integer(0), chosen["text"].get<std::string>(),
                       q->text(4) == source_language ? q->text(3) : std::string()});
  }
  return phrases;
}

// Prefers the given name, then the username; "You" is used only when the learner has no row.
std::string learner_name(connection& db, const std::string& learner_id) {
  auto q = db.prepare("SELECT given_name, username FROM learner WHERE id = :id");
  q->bind(":id", learner_id);
  if (!q->step()) return "You";
  return q->text(0).empty() ? q->text(1) : q->text(0);
}

std::map<std::int64_t, std::string> translations_of(connection& db, const std::vector<std::int64_t>& ids,
                                                    const std::string& language) {
  std::map<std::int64_t, std::string> out;
  for (auto id : ids) {
    auto q = db.prepare("SELECT entry FROM user_vocabulary WHERE id = :id");
    q->bind(":id", id);
    if (!q->step()) continue;
    auto text = translation_of_entry(json::parse(q->text(0), nullptr, false), language);
    // A word without a translation gets no key at all, so a lookup by id tells whether there is
    // something to show.
    if (!text.empty()) out[id] = text;
  }
  return out;
}

}  // namespace korvel::service
