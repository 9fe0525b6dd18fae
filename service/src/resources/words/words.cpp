// The word calls: saving words, the saved-word list with its filters, single words, deletes,
// statistics, the shared entries and the context tags.
#include "http/api_error.hpp"
#include "resources/resources.hpp"
#include "resources/words/vocabulary_contexts.hpp"
#include "resources/words/words_model.hpp"
#include "server/request_context.hpp"

namespace korvel::service {

namespace {

api_error word_not_found() {
  return api_error(404, "vocabulary.vocabulary.not_found", "This word is not saved.");
}

word_filter read_word_filter(const http_request& request) {
  word_filter filter;
  filter.cefr_levels = find_params(request.query, "cefrLevel");
  filter.contexts = find_params(request.query, "context");
  filter.vocabulary_ids = find_params(request.query, "vocabularyId");
  filter.source_platform = request.query_value("sourcePlatform");
  filter.source_title = request.query_value("sourceTitle");
  if (auto since = request.query_value("createdAt[gte]")) {
    filter.created_since_ms = parse_iso_time_ms(*since);
    if (!filter.created_since_ms) {
      throw api_error(400, "common.bad_request", "createdAt[gte] must be an ISO 8601 time with a zone.",
                      {{"parameter", "createdAt[gte]"}});
    }
  }
  if (auto order_by = request.query_value("orderBy"); order_by && *order_by != "createdAt") {
    throw api_error(400, "common.bad_request", "Words can be ordered by createdAt only.",
                    {{"parameter", "orderBy"}});
  }
  if (auto direction = request.query_value("direction")) {
    if (*direction != "asc" && *direction != "desc") {
      throw api_error(400, "common.bad_request", "direction must be asc or desc.",
                      {{"parameter", "direction"}});
    }
    filter.newest_first = *direction == "desc";
  }
  return filter;
}

// GET /v1/vocabularies
http_response list_entries(request_context& ctx) {
  auto page = read_page_request(ctx.request);
  auto entries = list_vocabularies(ctx.db(), active_word_scope(ctx.db(), ctx.learner_id()), page);
  return page_response(entries.items, page, entries.total);
}

// POST /v1/vocabularies
http_response create_word(request_context& ctx) {
  auto saved = save_word(ctx.db(), ctx.learner_id(), ctx.json_body(), ctx.now());
  return data_response(saved.word, saved.created ? 201 : 200);
}

// GET /v1/user-vocabularies
http_response list_saved_words(request_context& ctx) {
  auto page = read_page_request(ctx.request);
  auto filter = read_word_filter(ctx.request);
  auto words = list_words(ctx.db(), active_word_scope(ctx.db(), ctx.learner_id()), filter, page);
  return page_response(words.items, page, words.total);
}

// GET /v1/user-vocabularies/stats
http_response show_word_stats(request_context& ctx) {
  return data_response(word_stats(ctx.db(), active_word_scope(ctx.db(), ctx.learner_id()), ctx.now()));
}

// POST /v1/user-vocabularies/bulk-delete
http_response remove_words(request_context& ctx) {
  auto ids = ctx.json_body()["ids"].get<std::vector<std::string>>();
  return data_response({{"deleted", delete_words(ctx.db(), ctx.learner_id(), ids)}});
}

// GET /v1/user-vocabularies/{id}
http_response show_word(request_context& ctx) {
  auto word = find_word(ctx.db(), ctx.learner_id(), ctx.path_param("id"));
  if (!word) throw word_not_found();
  return data_response(*word);
}

// DELETE /v1/user-vocabularies/{id}
http_response remove_word(request_context& ctx) {
  if (!delete_word(ctx.db(), ctx.learner_id(), ctx.path_param("id"))) throw word_not_found();
  return http_response::no_content();
}

// GET /v1/vocabulary-contexts
http_response list_contexts(request_context&) {
  return data_response(vocabulary_contexts_json());
}

}  // namespace

void register_word_routes(route_table& routes) {
  routes.add("GET", "/v1/vocabularies", list_entries);
  routes.add("POST", "/v1/vocabularies", create_word);
  routes.add("GET", "/v1/user-vocabularies", list_saved_words);
  routes.add("GET", "/v1/user-vocabularies/stats", show_word_stats);
  routes.add("POST", "/v1/user-vocabularies/bulk-delete", remove_words);
  routes.add("GET", "/v1/user-vocabularies/{id}", show_word);
  routes.add("DELETE", "/v1/user-vocabularies/{id}", remove_word);
  routes.add("GET", "/v1/vocabulary-contexts", list_contexts);
}

}  // namespace korvel::service
