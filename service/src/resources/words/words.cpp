// The word calls: saving words, the saved-word list with its filters, single words, deletes,
// statistics, the shared entries and the context tags.
#include "http/api_error.hpp"
#include "resources/resources.hpp"
#include "resources/words/vocabulary_contexts.hpp"
#include "resources/words/word_body.hpp"
#include "resources/words/words_model.hpp"
#include "server/request_context.hpp"

namespace korvel::service {

namespace {

using nlohmann::json;

// A Vocabulary: the entry's names with the analysis the learner saved it with.
json entry_json(const vocabulary_entry& entry) {
  // `update` overwrites equal keys, so an analysis with a member `id`, `language` or `lemma` would
  // replace the value set here.
  json vocabulary = {{"id", std::to_string(entry.id)}, {"language", entry.language}, {"lemma", entry.lemma}};
  vocabulary.update(entry.analysis);
  return vocabulary;
}

// A UserVocabulary.
json word_json(const user_word& word) {
  // Ids are sent as text, since a 64-bit number can lose digits in a JavaScript client.
  json out = {{"id", std::to_string(word.id)},
              {"vocabularyId", std::to_string(word.entry.id)},
              {"createdAt", iso8601(word.created_at)}};
  // The pairs hold references to the optionals of `word`, not copies, so the table must not
  // outlive `word`. Sources without a value are left out of the answer and not sent as null.
  const std::pair<const std::optional<std::string>&, const char*> sources[] = {
      {word.source_platform, "sourcePlatform"},
      {word.source_title, "sourceTitle"},
      {word.source_host, "sourceHost"},
      {word.source_url, "sourceUrl"}};
  for (const auto& [value, member] : sources) {
    if (value) out[member] = *value;
  }
  // The passage is added after the analysis was merged in, so the learner's own text wins over an
  // analysis member of the same name.
  auto vocabulary = entry_json(word.entry);
  // The passage is the learner's own, kept with the saved word.
  if (word.source_text) vocabulary["sourceText"] = *word.source_text;
  out["vocabulary"] = std::move(vocabulary);
  return out;
}

// Keeps the order of `counts` and names the first member after `key`: the pair (b1, 3) with the
// key `level` becomes {"level": "b1", "count": 3}.
json counts_json(const key_counts& counts, const char* key) {
  json list = json::array();
  for (const auto& [name, count] : counts) list.push_back({{key, name}, {"count", count}});
  return list;
}

// A VocabularyStats.
json stats_json(const word_statistics& stats) {
  // `learnerTitle` is in the answer even without a title, as null, while `vocabularyLevel` is left
  // out until there is a level. Clients have to handle both forms.
  json out = {{"totalWords", stats.total_words},
              {"addedThisWeek", stats.added_this_week},
              {"addedThisMonth", stats.added_this_month},
              {"avgPerDay", stats.avg_per_day},
              {"cefrDistribution", counts_json(stats.cefr_distribution, "level")},
              {"contextDistribution", counts_json(stats.context_distribution, "context")},
              {"sourceDistribution", counts_json(stats.source_distribution, "platform")},
              {"learnerTitle", nullptr}};
  if (stats.vocabulary_level) out["vocabularyLevel"] = *stats.vocabulary_level;
  if (stats.learner_title) {
    out["learnerTitle"] = {{"code", stats.learner_title->code},
                           {"cefrLevel", stats.learner_title->cefr_level}};
  }
  return out;
}

// Takes the converter as a function pointer, so entry_json and word_json share this loop. Starting
// from json::array() makes an empty page come out as [] and not as null.
template <typename Item>
json items_json(const std::vector<Item>& items, json (*item_json)(const Item&)) {
  json list = json::array();
  for (const auto& item : items) list.push_back(item_json(item));
  return list;
}

// Returns the error for the caller to throw, which lets single reads and deletes answer alike. A
// word of another learner gets the same answer, as the lookup asks for the id and the learner
// together.
api_error word_not_found() {
  return api_error(404, "vocabulary.vocabulary.not_found", "This word is not saved.");
}

// Reads the query into a filter whose unset parts let all words through. Levels and contexts are
// not checked against their known codes here: an unknown code matches no word and gives an empty
// list, not an error.
word_filter read_word_filter(const http_request& request) {
  word_filter filter;
  filter.cefr_levels = find_params(request.query, "cefrLevel");
  filter.contexts = find_params(request.query, "context");
  filter.vocabulary_ids = find_params(request.query, "vocabularyId");
  filter.source_platform = request.query_value("sourcePlatform");
  filter.source_title = request.query_value("sourceTitle");
  // A time that cannot be read has to be refused. Left unset, it would look like no filter at all
  // and the answer would hold every word.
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
  // Without a direction the default of word_filter stands.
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
  // The scope narrows the list to the language of the active profile; without an active profile it
  // covers all languages.
  auto entries = list_vocabularies(ctx.db(), active_word_scope(ctx.db(), ctx.learner_id()), page);
  return page_response(items_json(entries.items, entry_json), page, entries.total);
}

// POST /v1/vocabularies
http_response create_word(request_context& ctx) {
  auto word = read_new_word(ctx.json_body());
  auto saved = save_word(ctx.db(), ctx.learner_id(), word, ctx.now());
  // The error reads word.profile_id, so an empty result has to mean that the body named a profile
  // and it was not found.
  if (!saved) {
    throw api_error(404, "preferences.profile.not_found", "No such learning profile.",
                    {{"profileId", *word.profile_id}});
  }
  // 201 tells a new word from one the learner already had, which comes back with 200.
  return data_response(word_json(saved->word), saved->created ? 201 : 200);
}

// GET /v1/user-vocabularies
http_response list_saved_words(request_context& ctx) {
  auto page = read_page_request(ctx.request);
  auto filter = read_word_filter(ctx.request);
  auto words = list_words(ctx.db(), active_word_scope(ctx.db(), ctx.learner_id()), filter, page);
  return page_response(items_json(words.items, word_json), page, words.total);
}

// GET /v1/user-vocabularies/stats
http_response show_word_stats(request_context& ctx) {
  return data_response(
      stats_json(word_stats(ctx.db(), active_word_scope(ctx.db(), ctx.learner_id()), ctx.now())));
}

// POST /v1/user-vocabularies/bulk-delete
http_response remove_words(request_context& ctx) {
  auto ids = ctx.json_body()["ids"].get<std::vector<std::string>>();
  // Answers with the number of rows deleted. Ids that are no numbers or belong to another learner
  // are passed over, so the count can be smaller than the list sent.
  return data_response({{"deleted", delete_words(ctx.db(), ctx.learner_id(), ids)}});
}

// GET /v1/user-vocabularies/{id}
http_response show_word(request_context& ctx) {
  auto word = find_word(ctx.db(), ctx.learner_id(), ctx.path_param("id"));
  if (!word) throw word_not_found();
  return data_response(word_json(*word));
}

// DELETE /v1/user-vocabularies/{id}
http_response remove_word(request_context& ctx) {
  // Deleting the same word twice gives 404 the second time.
  if (!delete_word(ctx.db(), ctx.learner_id(), ctx.path_param("id"))) throw word_not_found();
  return http_response::no_content();
}

// GET /v1/vocabulary-contexts: [{"code", "labels": {language: label}}]
http_response list_contexts(request_context&) {
  // The answer is the same for every learner, so the context goes unused. Labels and languages are
  // matched by their index.
  auto list = json::array();
  for (const auto& context : vocabulary_contexts()) {
    auto labels = json::object();
    for (std::size_t i = 0; i < std::size(context_label_languages); ++i) {
      labels[std::string(context_label_languages[i])] = std::string(context.labels[i]);
    }
    list.push_back({{"code", std::string(context.code)}, {"labels", std::move(labels)}});
  }
  return data_response(list);
}

}  // namespace

// Ties paths to handlers. `stats` also fits the shape of `{id}`, so the fixed path is added before
// the pattern; keep that order unless route_table is known to prefer fixed paths.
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
