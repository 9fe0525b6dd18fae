/*
 * Serves the /v1/dialogues routes and runs the writing that two of them start. Creating and
 * retrying check their conditions and commit a pending row, then queue a job that carries just the
 * database path and the id. The job opens its own connection and reads everything else back from
 * the database, so the row has to be committed before the job is queued. From then on the row's
 * status is what the two sides share: it decides whether a new dialogue may start, whether a retry
 * is allowed and whether a hearing counts.
 */
#include <iostream>

#include "analysis/languages.hpp"
#include "http/api_error.hpp"
#include "resources/account/preferences_store.hpp"
#include "resources/dialogues/dialogue_lines.hpp"
#include "resources/dialogues/dialogue_writer.hpp"
#include "resources/dialogues/dialogues_model.hpp"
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

// A Dialogue.
json dialogue_json(const dialogue& d) {
  // Pending dialogues go out in the same shape, with an empty title and a turnCount of 0. The
  // count relies on turns being an array, which dialogue_of in the model makes sure of.
  return {{"id", d.id},
          {"status", d.status},
          {"title", d.title},
          {"context", d.context},
          {"sourceLanguage", d.source_language},
          {"targetLanguage", d.target_language},
          {"turnCount", d.turns.size()},
          {"heardCount", d.heard_count},
          {"turns", d.turns}};
}

// Looks up by learner as well as id, so another learner's dialogue gives the same 404 as an id
// that does not exist.
dialogue dialogue_or_404(request_context& ctx) {
  auto found = find_dialogue(ctx.db(), ctx.learner_id(), ctx.path_param("id"));
  if (!found) throw api_error(404, "dialogue.dialogue.not_found", "No such dialogue.");
  return *found;
}

// Turns a scope without a language into one concrete code, since a dialogue is stored and listed
// under exactly one target language.
std::string scope_language(const word_scope& scope) {
  return scope.language.value_or("en");
}

// Allows one pending dialogue per learner, whatever its theme or language. Creating and retrying
// call it inside their transaction, before they write.
void refuse_while_writing(connection& db, const std::string& learner_id) {
  if (is_writing_dialogue(db, learner_id)) {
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
      // The two tables run in parallel: the language at position i of context_label_languages has
      // its label at labels[i], so they must keep the same order.
      if (context_label_languages[i] != language) continue;
      std::string_view label = known.labels[i];
      return language == "de" ? std::string(label) : analysis::lower_case(label, language);
    }
  }
  return {};
}

// Writes one pending dialogue (on the background thread) and marks it ready or failed.
void write_pending_dialogue(connection& db, const std::string& id) {
  auto pending = find_pending_dialogue(db, id);
  // The row may have been deleted since the job was queued; then there is nothing to write or
  // mark.
  if (!pending) return;
  const auto& [learner_id, context, source_language, target_language] = *pending;

  // The language comes from the stored row, not from the learner's active scope, so switching
  // languages after the request does not change which words are used.
  word_scope scope{learner_id, target_language};
  auto ids = theme_word_ids(db, scope, context);
  std::optional<written_dialogue> written;
  // Counted again because words can be removed between the request and this job. With 3 left,
  // written stays empty and finish_dialogue marks the row failed.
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
  finish_dialogue(db, id, written);
}

void write_in_background(const std::string& database_path, const std::string& id) {
  // Captures copies, not references, as the job can run after the request and its strings are
  // gone.
  run_in_background([database_path, id] {
    try {
      connection db(database_path);
      write_pending_dialogue(db, id);
    } catch (const std::exception& error) {
      std::cerr << "korvel-service: writing dialogue " << id << " failed: " << error.what() << "\n";
      try {
        // A new connection, because the first one closed when its try block was left, and opening
        // it may be what failed. Without this mark the row would stay pending and
        // refuse_while_writing would turn down the learner's later requests.
        connection db(database_path);
        fail_dialogue(db, id);
      } catch (const std::exception&) {
        // The database is gone; nothing is left to mark.
      }
    }
  });
}

// GET /v1/dialogues/themes
http_response list_dialogue_themes(request_context& ctx) {
  auto scope = active_word_scope(ctx.db(), ctx.learner_id());
  auto themes = json::array();
  for (const auto& theme : count_theme_words(ctx.db(), scope)) {
    // With 4 words required, a theme of 3 is not eligible and has a shortfall of 1; a theme of 6
    // would give -2, which is held at 0. Themes without saved words do not appear at all.
    themes.push_back({{"context", theme.context},
                      {"eligible", theme.word_count >= dialogue_required_words},
                      {"wordCount", theme.word_count},
                      {"shortfall", std::max<std::int64_t>(0, dialogue_required_words - theme.word_count)}});
  }
  return data_response(themes);
}

// GET /v1/dialogues
http_response list_dialogues(request_context& ctx) {
  auto scope = active_word_scope(ctx.db(), ctx.learner_id());
  auto list = json::array();
  for (const auto& d : find_dialogues(ctx.db(), scope.learner_id, scope_language(scope)))
    list.push_back(dialogue_json(d));
  return data_response(list);
}

// POST /v1/dialogues
http_response create_dialogue(request_context& ctx) {
  auto context = ctx.json_body()["context"].get<std::string>();
  auto& db = ctx.db();
  auto scope = active_word_scope(db, ctx.learner_id());
  transaction tx(db);
  // Checked in the same transaction as the insert below, so the check and the new pending row
  // belong to one unit of work.
  refuse_while_writing(db, ctx.learner_id());
  auto language = scope_language(scope);
  // Refused here because write_dialogue gives nothing for a language without conversational lines,
  // so the dialogue could only end as failed.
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
  // A preference that is missing or not a string becomes an empty source language; the request
  // still goes through.
  auto preferences = read_preferences(db, ctx.learner_id());
  auto native = preferences.value("nativeLanguage", json()).is_string()
                    ? preferences["nativeLanguage"].get<std::string>()
                    : std::string();
  auto id = insert_pending_dialogue(db, ctx.learner_id(), context, native, language, ctx.now());
  // Commit comes before the job is queued: the writer reads through its own connection and would
  // find no pending row otherwise, and return without writing.
  tx.commit();
  // The answer is the dialogue as stored, pending: read before the writer can finish it.
  auto stored = *find_dialogue(db, ctx.learner_id(), id);
  write_in_background(ctx.config.database_path, id);
  return data_response(dialogue_json(stored), 201);
}

// GET /v1/dialogues/{id}
http_response show_dialogue(request_context& ctx) {
  return data_response(dialogue_json(dialogue_or_404(ctx)));
}

// DELETE /v1/dialogues/{id}
http_response remove_dialogue(request_context& ctx) {
  // Called for its 404 alone, since the delete itself is silent when no row matches. A pending
  // dialogue may be deleted too; the writer's closing update then matches no row.
  dialogue_or_404(ctx);
  delete_dialogue(ctx.db(), ctx.learner_id(), ctx.path_param("id"));
  return http_response::no_content();
}

// POST /v1/dialogues/{id}/retry
http_response retry_dialogue(request_context& ctx) {
  auto& db = ctx.db();
  transaction tx(db);
  // A dialogue that is itself pending is answered here with not_failed; the check below catches a
  // different one still being written.
  if (dialogue_or_404(ctx).status != "failed") {
    throw api_error(409, "dialogue.dialogue.not_failed",
                    "Only a dialogue that could not be written is tried again.");
  }
  refuse_while_writing(db, ctx.learner_id());
  mark_dialogue_pending(db, ctx.path_param("id"));
  tx.commit();
  // Read again after the update so the answer shows the pending status, and before the job is
  // queued so the writer cannot have changed it yet.
  auto stored = dialogue_or_404(ctx);
  write_in_background(ctx.config.database_path, ctx.path_param("id"));
  return data_response(dialogue_json(stored));
}

// POST /v1/dialogues/{id}/heard
http_response mark_dialogue_heard(request_context& ctx) {
  // This check also establishes ownership, as count_dialogue_heard updates by id alone.
  if (dialogue_or_404(ctx).status != "ready") {
    throw api_error(409, "dialogue.dialogue.not_ready", "The dialogue has not been written yet.");
  }
  count_dialogue_heard(ctx.db(), ctx.path_param("id"));
  return http_response::no_content();
}

}  // namespace

// The path /v1/dialogues/themes also has the shape of /v1/dialogues/{id}, and is added ahead of
// it.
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
