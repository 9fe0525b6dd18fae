#include <iostream>
#include <map>

#include "analysis/languages.hpp"
#include "crypto/crypto.hpp"
#include "http/api_error.hpp"
#include "resources/account/preferences_store.hpp"
#include "resources/dialogues/dialogue_lines.hpp"
#include "resources/dialogues/dialogue_writer.hpp"
#include "resources/practice/session_builder.hpp"
#include "resources/resources.hpp"
#include "resources/words/vocabulary_contexts.hpp"
#include "resources/words/words_model.hpp"
#include "server/request_context.hpp"

// The learner's dialogues: a request stores a pending dialogue and hands it to the background
// thread, which writes it from the saved words of its theme (dialogue_writer) and marks it
// ready, or failed when the words give too little to write from.
namespace korvel::service {

namespace {

using nlohmann::json;

constexpr std::string_view dialogue_columns =
    "id, status, title, context, source_language, target_language, turns, heard_count";

json dialogue_json(statement& row) {
  auto turns = json::parse(row.text(6), nullptr, false);
  if (!turns.is_array()) turns = json::array();
  return {{"id", row.text(0)},         {"status", row.text(1)},         {"title", row.text(2)},
          {"context", row.text(3)},    {"sourceLanguage", row.text(4)}, {"targetLanguage", row.text(5)},
          {"turnCount", turns.size()}, {"heardCount", row.integer(7)},  {"turns", std::move(turns)}};
}

std::optional<json> find_dialogue(connection& db, const std::string& learner_id, const std::string& id) {
  auto row = db.prepare("SELECT " + std::string(dialogue_columns) +
                        " FROM dialogue WHERE id = :id AND learner_id = :learner");
  row->bind(":id", id).bind(":learner", learner_id);
  if (!row->step()) return std::nullopt;
  return dialogue_json(*row);
}

json dialogue_or_404(request_context& ctx) {
  auto found = find_dialogue(ctx.db(), ctx.learner_id(), ctx.path_param("id"));
  if (!found) throw api_error(404, "dialogue.dialogue.not_found", "No such dialogue.");
  return *found;
}

std::string scope_language(const word_scope& scope) {
  return scope.language.value_or("en");
}

// The learner's saved words of a theme in the active profile, oldest first.
std::vector<std::int64_t> theme_word_ids(connection& db, const word_scope& scope,
                                         const std::string& context) {
  auto q = db.prepare(
      "SELECT u.id FROM user_vocabulary u JOIN vocabulary v ON v.id = u.vocabulary_id"
      " WHERE u.learner_id = :learner AND u.context = :context AND (:language IS NULL OR v.language = "
      ":language)"
      " ORDER BY u.id");
  q->bind(":learner", scope.learner_id).bind(":context", context).bind(":language", scope.language);
  std::vector<std::int64_t> ids;
  while (q->step()) ids.push_back(q->integer(0));
  return ids;
}

void refuse_while_writing(connection& db, const std::string& learner_id) {
  auto q = db.prepare("SELECT 1 FROM dialogue WHERE learner_id = :learner AND status = 'pending'");
  q->bind(":learner", learner_id);
  if (q->step()) {
    throw api_error(409, "dialogue.dialogue.already_writing",
                    "A dialogue is already being written. It will appear in a moment.");
  }
}

// The theme's name in the target language, as said inside a sentence: in lower case, but for
// German, whose nouns keep their capital. Empty when the service has no name for the theme in
// that language: its code is never said inside a sentence of another language.
std::string topic_of(std::string_view context, std::string_view language) {
  for (const auto& known : vocabulary_contexts()) {
    if (known.code != context) continue;
    for (std::size_t i = 0; i < std::size(context_label_languages); ++i) {
      if (context_label_languages[i] != language) continue;
      std::string_view label = known.labels[i];
      return language == "de" ? std::string(label) : analysis::lower_case(label, language);
    }
  }
  return {};
}

// The learner's saved phrases in the dialogue's language, oldest first, each by the rendering
// in use; glossed with what the learner wrote when that is in the dialogue's source language.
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
    auto index = static_cast<std::size_t>(std::max<std::int64_t>(0, q->integer(2)));
    const auto& chosen = index < renderings.size() ? renderings[index] : renderings[0];
    if (!chosen.is_object() || !chosen.value("text", json()).is_string()) continue;
    phrases.push_back({q->integer(0), chosen["text"].get<std::string>(),
                       q->text(4) == source_language ? q->text(3) : std::string()});
  }
  return phrases;
}

std::string learner_name(connection& db, const std::string& learner_id) {
  auto q = db.prepare("SELECT given_name, username FROM learner WHERE id = :id");
  q->bind(":id", learner_id);
  if (!q->step()) return "You";
  return q->text(0).empty() ? q->text(1) : q->text(0);
}

// Each saved word's translation into the dialogue's source language, where its analysis gave one.
std::map<std::int64_t, std::string> translations_of(connection& db, const std::vector<std::int64_t>& ids,
                                                    const std::string& language) {
  std::map<std::int64_t, std::string> out;
  for (auto id : ids) {
    auto q = db.prepare("SELECT entry FROM user_vocabulary WHERE id = :id");
    q->bind(":id", id);
    if (!q->step()) continue;
    auto entry = json::parse(q->text(0), nullptr, false);
    if (!entry.is_object() || !entry.contains("translations") || !entry["translations"].is_object()) continue;
    const auto& translations = entry["translations"];
    auto found = translations.find(language);
    if (found == translations.end() || !found->is_object()) continue;
    auto text = found->value("translation", "");
    if (!text.empty()) out[id] = text;
  }
  return out;
}

// Writes one pending dialogue (on the background thread) and marks it ready or failed.
void write_pending_dialogue(connection& db, const std::string& id) {
  std::string learner_id, context, source_language, target_language;
  {
    auto row = db.prepare(
        "SELECT learner_id, context, source_language, target_language FROM dialogue WHERE id = :id AND "
        "status = "
        "'pending'");
    row->bind(":id", id);
    if (!row->step()) return;
    learner_id = row->text(0);
    context = row->text(1);
    source_language = row->text(2);
    target_language = row->text(3);
  }

  word_scope scope{learner_id, target_language};
  auto ids = theme_word_ids(db, scope, context);
  std::optional<written_dialogue> written;
  if (static_cast<int>(ids.size()) >= dialogue_required_words) {
    dialogue_setting setting;
    setting.language = target_language;
    setting.topic = topic_of(context, target_language);
    setting.learner_name = learner_name(db, learner_id);
    setting.partner_name = "Sam";
    setting.translations = translations_of(db, ids, source_language);
    written = write_dialogue(load_practice_words(db, ids),
                             saved_phrases(db, learner_id, target_language, source_language),
                             english_lexicon(), setting);
  }
  auto update = db.prepare(
      "UPDATE dialogue SET status = :status, title = :title, turns = :turns WHERE id = :id AND status = "
      "'pending'");
  update->bind(":status", written ? "ready" : "failed")
      .bind(":title", written ? written->title : "")
      .bind(":turns", written ? json_text(written->turns) : "[]")
      .bind(":id", id)
      .run();
}

void write_in_background(const std::string& database_path, const std::string& id) {
  run_in_background([database_path, id] {
    try {
      connection db(database_path);
      write_pending_dialogue(db, id);
    } catch (const std::exception& error) {
      std::cerr << "korvel-service: writing dialogue " << id << " failed: " << error.what() << "\n";
      try {
        connection db(database_path);
        auto failed =
            db.prepare("UPDATE dialogue SET status = 'failed' WHERE id = :id AND status = 'pending'");
        failed->bind(":id", id).run();
      } catch (const std::exception&) {
        // The database is gone; nothing is left to mark.
      }
    }
  });
}

// GET /v1/dialogues/themes
http_response list_dialogue_themes(request_context& ctx) {
  auto scope = active_word_scope(ctx.db(), ctx.learner_id());
  auto q = ctx.db().prepare(
      "SELECT u.context, COUNT(*) FROM user_vocabulary u JOIN vocabulary v ON v.id = u.vocabulary_id"
      " WHERE u.learner_id = :learner AND u.context IS NOT NULL AND u.context != ''"
      " AND (:language IS NULL OR v.language = :language)"
      " GROUP BY u.context ORDER BY COUNT(*) DESC, u.context");
  q->bind(":learner", scope.learner_id).bind(":language", scope.language);
  auto themes = json::array();
  while (q->step()) {
    auto count = q->integer(1);
    themes.push_back({{"context", q->text(0)},
                      {"eligible", count >= dialogue_required_words},
                      {"wordCount", count},
                      {"shortfall", std::max<std::int64_t>(0, dialogue_required_words - count)}});
  }
  return data_response(themes);
}

// GET /v1/dialogues
http_response list_dialogues(request_context& ctx) {
  auto scope = active_word_scope(ctx.db(), ctx.learner_id());
  auto q = ctx.db().prepare("SELECT " + std::string(dialogue_columns) +
                            " FROM dialogue WHERE learner_id = :learner AND target_language = :language"
                            " ORDER BY created_at DESC, rowid DESC");
  q->bind(":learner", scope.learner_id).bind(":language", scope_language(scope));
  auto list = json::array();
  while (q->step()) list.push_back(dialogue_json(*q));
  return data_response(list);
}

// POST /v1/dialogues
http_response create_dialogue(request_context& ctx) {
  auto context = ctx.json_body()["context"].get<std::string>();
  auto& db = ctx.db();
  auto scope = active_word_scope(db, ctx.learner_id());
  transaction tx(db);
  refuse_while_writing(db, ctx.learner_id());
  auto language = scope_language(scope);
  if (!dialogue_lines_for(language)) {
    throw api_error(422, "dialogue.dialogue.language_unsupported",
                    "Dialogues are not written in " + analysis::language_name(language) + ".",
                    {{"language", language}});
  }
  auto found = static_cast<int>(theme_word_ids(db, scope, context).size());
  if (found < dialogue_required_words) {
    throw api_error(422, "dialogue.dialogue.not_enough_words",
                    "#" + context + " needs " + std::to_string(dialogue_required_words) + " words and has " +
                        std::to_string(found) + ".",
                    {{"found", found}, {"required", dialogue_required_words}});
  }
  auto preferences = read_preferences(db, ctx.learner_id());
  auto native = preferences.value("nativeLanguage", json()).is_string()
                    ? preferences["nativeLanguage"].get<std::string>()
                    : std::string();
  auto id = new_uuid();
  auto insert = db.prepare(
      "INSERT INTO dialogue (id, learner_id, status, title, context, source_language, target_language,"
      " turns, heard_count, created_at) VALUES (:id, :learner, 'pending', '', :context, :source, :target,"
      " '[]', 0, :now)");
  insert->bind(":id", id)
      .bind(":learner", ctx.learner_id())
      .bind(":context", context)
      .bind(":source", native)
      .bind(":target", language)
      .bind(":now", ctx.now())
      .run();
  tx.commit();
  // The answer is the dialogue as stored, pending: read before the writer can finish it.
  auto stored = *find_dialogue(db, ctx.learner_id(), id);
  write_in_background(ctx.config.database_path, id);
  return data_response(stored, 201);
}

// GET /v1/dialogues/{id}
http_response show_dialogue(request_context& ctx) {
  return data_response(dialogue_or_404(ctx));
}

// DELETE /v1/dialogues/{id}
http_response remove_dialogue(request_context& ctx) {
  dialogue_or_404(ctx);
  auto q = ctx.db().prepare("DELETE FROM dialogue WHERE id = :id AND learner_id = :learner");
  q->bind(":id", ctx.path_param("id")).bind(":learner", ctx.learner_id()).run();
  return http_response::no_content();
}

// POST /v1/dialogues/{id}/retry
http_response retry_dialogue(request_context& ctx) {
  auto& db = ctx.db();
  transaction tx(db);
  auto dialogue = dialogue_or_404(ctx);
  if (dialogue["status"] != "failed") {
    throw api_error(409, "dialogue.dialogue.not_failed",
                    "Only a dialogue that could not be written is tried again.");
  }
  refuse_while_writing(db, ctx.learner_id());
  auto q = db.prepare("UPDATE dialogue SET status = 'pending' WHERE id = :id");
  q->bind(":id", ctx.path_param("id")).run();
  tx.commit();
  auto stored = dialogue_or_404(ctx);
  write_in_background(ctx.config.database_path, ctx.path_param("id"));
  return data_response(stored);
}

// POST /v1/dialogues/{id}/heard
http_response mark_dialogue_heard(request_context& ctx) {
  auto dialogue = dialogue_or_404(ctx);
  if (dialogue["status"] != "ready") {
    throw api_error(409, "dialogue.dialogue.not_ready", "The dialogue has not been written yet.");
  }
  auto q = ctx.db().prepare("UPDATE dialogue SET heard_count = heard_count + 1 WHERE id = :id");
  q->bind(":id", ctx.path_param("id")).run();
  return http_response::no_content();
}

}  // namespace

void register_dialogue_routes(route_table& routes) {
  routes.add("GET", "/v1/dialogues/themes", list_dialogue_themes);
  routes.add("GET", "/v1/dialogues", list_dialogues);
  routes.add("POST", "/v1/dialogues", create_dialogue);
  routes.add("GET", "/v1/dialogues/{id}", show_dialogue);
  routes.add("DELETE", "/v1/dialogues/{id}", remove_dialogue);
  routes.add("POST", "/v1/dialogues/{id}/retry", retry_dialogue);
  routes.add("POST", "/v1/dialogues/{id}/heard", mark_dialogue_heard);
}

}  // namespace korvel::service
