// The phrasebook calls: saving a phrase with the rendering the learner chose, the list with
// its filters, one phrase, choosing another of its renderings, deleting, and its practice log.

#include "http/api_error.hpp"
#include "resources/phrases/phrases_model.hpp"
#include "resources/resources.hpp"
#include "server/request_context.hpp"

namespace korvel::service {

namespace {

api_error phrase_not_found() {
  return api_error(404, "phrasebook.phrase.not_found", "This phrase is not in your phrasebook.");
}

std::optional<std::string> query_choice(const http_request& request, const std::string& name,
                                        std::initializer_list<std::string_view> choices) {
  auto value = request.query_value(name);
  if (!value || value->empty()) return std::nullopt;
  if (std::find(choices.begin(), choices.end(), *value) == choices.end()) {
    throw api_error(400, "common.bad_request", name + " has no value \"" + *value + "\".",
                    {{"parameter", name}});
  }
  return value;
}

phrase_filter read_phrase_filter(const http_request& request) {
  phrase_filter filter;
  if (auto function = request.query_value("function"); function && !function->empty())
    filter.function = function;
  filter.register_name = query_choice(request, "register", {"formal", "informal", "neutral"});
  filter.kind = query_choice(request, "kind", {"fixed", "frame"});
  if (auto search = request.query_value("search"); search && !search->empty()) filter.search = search;
  return filter;
}

// GET /v1/user-phrases
http_response list_saved_phrases(request_context& ctx) {
  auto page = read_page_request(ctx.request);
  auto filter = read_phrase_filter(ctx.request);
  auto languages = phrase_languages_of(ctx.db(), ctx.learner_id(), ctx.request.header("Accept-Language"));
  // Phrases follow the active profile, as the words do; without one every phrase is listed.
  std::optional<std::string> target;
  if (languages.profile_id) target = languages.target;
  auto phrases = list_phrases(ctx.db(), ctx.learner_id(), target, filter, page);
  return page_response(phrases.items, page, phrases.total);
}

// POST /v1/user-phrases
http_response create_phrase(request_context& ctx) {
  auto languages = phrase_languages_of(ctx.db(), ctx.learner_id(), ctx.request.header("Accept-Language"));
  return data_response(save_phrase(ctx.db(), ctx.learner_id(), languages, ctx.json_body(), ctx.now()), 201);
}

// GET /v1/user-phrases/{id}
http_response show_phrase(request_context& ctx) {
  auto phrase = find_phrase(ctx.db(), ctx.learner_id(), ctx.path_param("id"));
  if (!phrase) throw phrase_not_found();
  return data_response(*phrase);
}

// DELETE /v1/user-phrases/{id}
http_response remove_phrase(request_context& ctx) {
  if (!delete_phrase(ctx.db(), ctx.learner_id(), ctx.path_param("id"))) throw phrase_not_found();
  return http_response::no_content();
}

// PATCH /v1/user-phrases/{id}/selection
http_response choose_rendering(request_context& ctx) {
  auto index = ctx.json_body()["selectedIndex"].get<std::int64_t>();
  auto phrase = select_rendering(ctx.db(), ctx.learner_id(), ctx.path_param("id"), index);
  if (!phrase) throw phrase_not_found();
  return data_response(*phrase);
}

// GET /v1/practice/phrases/{id}/log
http_response show_phrase_log(request_context& ctx) {
  auto log = phrase_log(ctx.db(), ctx.learner_id(), ctx.path_param("id"));
  if (!log) throw phrase_not_found();
  return data_response(*log);
}

}  // namespace

void register_phrase_routes(route_table& routes) {
  routes.add("GET", "/v1/user-phrases", list_saved_phrases);
  routes.add("POST", "/v1/user-phrases", create_phrase);
  routes.add("GET", "/v1/user-phrases/{id}", show_phrase);
  routes.add("DELETE", "/v1/user-phrases/{id}", remove_phrase);
  routes.add("PATCH", "/v1/user-phrases/{id}/selection", choose_rendering);
  routes.add("GET", "/v1/practice/phrases/{id}/log", show_phrase_log);
}

}  // namespace korvel::service
