/*
 * Adds the service's routes to the one table it is given by passing it to each resource's
 * registering function in turn. A register function declared in the header adds nothing through
 * this function until it is called here.
 */
#include "resources/resources.hpp"

namespace korvel::service {

// One line per resource file, in any order.
void register_resources(route_table& routes) {
  register_word_routes(routes);
  register_analysis_routes(routes);
  register_preference_routes(routes);
  register_onboarding_routes(routes);
  register_session_routes(routes);
  register_notification_routes(routes);
  register_capture_key_routes(routes);
  register_feedback_routes(routes);
  register_account_routes(routes);
  register_practice_routes(routes);
  register_challenge_routes(routes);
  register_challenge_page_routes(routes);
  register_leaderboard_routes(routes);
  register_motivation_routes(routes);
  register_share_routes(routes);
  register_dialogue_routes(routes);
  register_phrase_routes(routes);
}

}  // namespace korvel::service
