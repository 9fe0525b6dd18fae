// The phrasebook calls: saving a phrase with the rendering the learner chose, the list with
// its filters, one phrase, choosing another of its renderings, deleting, and its practice log.

#include "http/api_error.hpp"
#include "http/body_reader.hpp"
#include "resources/phrases/phrases_model.hpp"
#include "resources/practice/review_log_json.hpp"
#include "resources/resources.hpp"
#include "server/request_context.hpp"
#include "text/ascii_case.hpp"

namespace korvel::service {

namespace {

using nlohmann::json;

constexpr std::size_t max_source_characters = 500;
constexpr std::size_t max_renderings = 20;

// A PhraseRendering: the optional members only when the rendering has them.
json rendering_json(const phrase_rendering& rendering) {
  // A member added to a rendering has to be added here, in `read_rendering`, and in the model's
  // `stored_renderings` and `renderings_of`; whichever of the four lacks it drops it without an
  // error.
  json r = {{"text", rendering.text},
            {"kind", rendering.kind},
            {"register", rendering.register_name},
            {"literalness", rendering.literalness}};
  if (rendering.back_translation) r["backTranslation"] = *rendering.back_translation;
  if (rendering.frame) r["frame"] = *rendering.frame;
  if (rendering.when_to_use) r["whenToUse"] = *rendering.when_to_use;
  return r;
}

// A UserPhrase.
json phrase_json(const user_phrase& phrase) {
  json renderings = json::array();
  for (const auto& rendering : phrase.renderings) renderings.push_back(rendering_json(rendering));
  // The id goes out as text, since clients that read JSON numbers as doubles can lose digits of a
  // 64-bit number.
  return {{"id", std::to_string(phrase.id)},
          {"sourceText", phrase.source_text},
          {"sourceLanguage", phrase.source_language},
          {"targetLanguage", phrase.target_language},
          {"function", phrase.function},
          {"renderings", std::move(renderings)},
          {"selectedIndex", phrase.selected_index},
          {"createdAt", iso8601(phrase.created_at)}};
}

// `index` counts from 0, so a third entry that is a plain string is refused with "entry 2 must be
// an object."
[[noreturn]] void reject_rendering(std::size_t index, const std::string& why) {
  body_reader::reject("renderings", "entry " + std::to_string(index) + " " + why);
}

// One rendering as sent, keeping only the members a rendering has.
phrase_rendering read_rendering(const json& value, std::size_t index) {
  if (!value.is_object()) reject_rendering(index, "must be an object.");
  body_reader reader(value);
  // Braces evaluate their parts from left to right, so the members are read in the order text,
  // kind, register, literalness; that order must also match the members of `phrase_rendering`.
  phrase_rendering rendering{
      reader.text("text", 2000), reader.one_of("kind", {"fixed", "frame"}),
      reader.one_of("register", {"formal", "informal", "neutral"}),
      reader.one_of("literalness", {"idiom_equivalent", "near_proverb", "natural_paraphrase", "literal"})};
  rendering.back_translation = reader.optional_text("backTranslation", 2000);
  rendering.frame = reader.optional_text("frame", 2000);
  rendering.when_to_use = reader.optional_text("whenToUse", 2000);
  return rendering;
}

new_phrase read_new_phrase(const json& body) {
  body_reader reader(body);
  new_phrase phrase;
  phrase.source_text = reader.text("sourceText", max_source_characters * 4);
  // A missing or null function leaves the empty string; any other value that is not a string is
  // refused.
  if (reader.has("function") && !body["function"].is_null()) {
    if (!body["function"].is_string()) body_reader::reject("function", "must be a string.");
    phrase.function = body["function"].get<std::string>();
  }
  // `contains` has to come first: `body` is const, and operator[] on a const json object must not
  // be used with a key it lacks. An empty list is refused because a new phrase starts with
  // rendering 0 selected.
  if (!body.contains("renderings") || !body["renderings"].is_array() || body["renderings"].empty())
    body_reader::reject("renderings", "must be a list of at least one rendering.");
  if (body["renderings"].size() > max_renderings)
    body_reader::reject("renderings", "may hold at most " + std::to_string(max_renderings) + " renderings.");
  // The first bad entry refuses the whole phrase, and nothing is stored by then, as
  // `create_phrase` reads the body before it calls `save_phrase`.
  for (std::size_t i = 0; i < body["renderings"].size(); ++i)
    phrase.renderings.push_back(read_rendering(body["renderings"][i], i));
  return phrase;
}

// The languages of the learner's phrases, the request's interface language among them.
phrase_languages languages_of(request_context& ctx) {
  return phrase_languages_of(ctx.db(), ctx.learner_id(),
                             primary_language(ctx.request.header("Accept-Language")));
}

// The answer is the same for an id that is not a number, an id that does not exist and the id of
// another learner's phrase, since the model does not tell these apart.
api_error phrase_not_found() {
  return api_error(404, "phrasebook.phrase.not_found", "This phrase is not in your phrasebook.");
}

// A missing parameter and an empty one (`?kind=`) both mean no filter. The comparison is exact, so
// `register=Formal` is refused with 400.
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
  // Unlike register and kind, any function is accepted: one that no phrase has gives an empty
  // list, not an error.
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
  auto languages = languages_of(ctx);
  // Phrases follow the active profile, as the words do; without one every phrase is listed.
  std::optional<std::string> target;
  // `languages.target` falls back to "en", so it is set even without a profile; using it then
  // would hide the phrases in other languages.
  if (languages.profile_id) target = languages.target;
  auto phrases = list_phrases(ctx.db(), ctx.learner_id(), target, filter, page);
  json items = json::array();
  for (const auto& phrase : phrases.items) items.push_back(phrase_json(phrase));
  return page_response(items, page, phrases.total);
}

// POST /v1/user-phrases
http_response create_phrase(request_context& ctx) {
  auto phrase = read_new_phrase(ctx.json_body());
  return data_response(
      phrase_json(save_phrase(ctx.db(), ctx.learner_id(), languages_of(ctx), phrase, ctx.now())), 201);
}

// GET /v1/user-phrases/{id}
http_response show_phrase(request_context& ctx) {
  auto phrase = find_phrase(ctx.db(), ctx.learner_id(), ctx.path_param("id"));
  if (!phrase) throw phrase_not_found();
  return data_response(phrase_json(*phrase));
}

// DELETE /v1/user-phrases/{id}
http_response remove_phrase(request_context& ctx) {
  if (!delete_phrase(ctx.db(), ctx.learner_id(), ctx.path_param("id"))) throw phrase_not_found();
  return http_response::no_content();
}

// PATCH /v1/user-phrases/{id}/selection
http_response choose_rendering(request_context& ctx) {
  auto index = ctx.json_body()["selectedIndex"].get<std::int64_t>();
  auto phrase = find_phrase(ctx.db(), ctx.learner_id(), ctx.path_param("id"));
  if (!phrase) throw phrase_not_found();
  // The UPDATE in `select_rendering` does not check the index, so it is checked here: with three
  // renderings, 0 to 2 pass. The cast keeps the comparison signed.
  if (index < 0 || index >= static_cast<std::int64_t>(phrase->renderings.size()))
    body_reader::reject("selectedIndex", "names no rendering of this phrase.");
  select_rendering(ctx.db(), ctx.learner_id(), phrase->id, index);
  // `phrase` was read before the update, so the new index is set on it by hand; the reply then
  // matches the row without another query.
  phrase->selected_index = index;
  return data_response(phrase_json(*phrase));
}

// GET /v1/practice/phrases/{id}/log
http_response show_phrase_log(request_context& ctx) {
  auto log = phrase_log(ctx.db(), ctx.learner_id(), ctx.path_param("id"));
  // An empty result means there is no such phrase; a phrase that was never practised still gets a
  // log.
  if (!log) throw phrase_not_found();
  return data_response(review_log_json(*log));
}

}  // namespace

// The handlers are local to this file and are reached through these routes. The name inside `{id}`
// must stay the one they pass to `path_param`.
void register_phrase_routes(route_table& routes) {
  routes.add("GET", "/v1/user-phrases", list_saved_phrases);
  routes.add("POST", "/v1/user-phrases", create_phrase);
  routes.add("GET", "/v1/user-phrases/{id}", show_phrase);
  routes.add("DELETE", "/v1/user-phrases/{id}", remove_phrase);
  routes.add("PATCH", "/v1/user-phrases/{id}/selection", choose_rendering);
  routes.add("GET", "/v1/practice/phrases/{id}/log", show_phrase_log);
}

}  // namespace korvel::service
