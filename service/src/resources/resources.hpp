#pragma once

#include "server/route_table.hpp"

namespace korvel::analysis {
class lexicon_analyzer;
}

// The /v1/ resources of the service. Each resource lives in its own file under its area,
// resources/<area>/<name>.cpp, with one named function per route and one function that adds
// them; the SQL is in the area's *_model file:
//
//   http_response show_word(request_context& ctx) {
//     auto word = find_word(ctx.db(), ctx.learner_id(), ctx.path_param("id"));  // words_model
//     return data_response(word_json);      // or page_response(...), http_response::no_content()
//   }
//
//   void register_word_routes(route_table& routes) {
//     routes.add("GET", "/v1/user-vocabularies/{id}", show_word);
//   }
//
// Declare the function below and call it from register_resources (resources.cpp). Every
// /v1/ route is reached only with a valid access token; ctx.learner_id() is the caller.
// A failure the caller should see is thrown as api_error(status, "dotted.code", message, params).
// Tables go into the schema as a new step at the end of db/migrations.cpp.
namespace korvel::service {

void register_resources(route_table& routes);
void register_word_routes(route_table& routes);
void register_analysis_routes(route_table& routes);
// Reads the analysis's lexical data on a thread of its own, so that the first analysis
// answers as fast as later ones; without it the data is read at the first analysis.
void warm_up_analysis_in_background();
// The analysis engine with its lexical data, one for the whole process.
analysis::lexicon_analyzer& shared_lexicon_analyzer();

void register_preference_routes(route_table& routes);
void register_onboarding_routes(route_table& routes);
void register_session_routes(route_table& routes);
void register_notification_routes(route_table& routes);
void register_capture_key_routes(route_table& routes);
void register_feedback_routes(route_table& routes);
void register_account_routes(route_table& routes);
void register_practice_routes(route_table& routes);
void register_challenge_routes(route_table& routes);
// The page a challenge link opens, outside /v1/: anyone with the link answers there.
void register_challenge_page_routes(route_table& routes);
void register_leaderboard_routes(route_table& routes);
void register_motivation_routes(route_table& routes);
// POST /v1/shares and, outside /v1/, the public page and story image of each share link.
void register_share_routes(route_table& routes);
// The dialogues written from the learner's saved words of one theme.
void register_dialogue_routes(route_table& routes);
void register_phrase_routes(route_table& routes);

}  // namespace korvel::service
