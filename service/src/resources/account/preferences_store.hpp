#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "clock.hpp"
#include "db/sqlite.hpp"

// The learner's preferences record and learning profiles. The record is kept as one JSON
// document of the members the learner has set; reading fills in the service's defaults,
// the active profile's language and the onboarding and tour marks.
namespace korvel::service {

// The learning profile the learner works in now, if any.
struct active_profile {
  std::string id;
  std::string target_language;
};
std::optional<active_profile> find_active_profile(connection& db, std::string_view learner_id);
// The target language of one of the learner's profiles that is not archived.
std::optional<std::string> standing_profile_language(connection& db, std::string_view learner_id,
                                                     std::string_view profile_id);

nlohmann::json read_preferences(connection& db, std::string_view learner_id);
// Stores the given members over the stored ones (a null member is stored as null).
void store_preferences(connection& db, std::string_view learner_id, const nlohmann::json& members,
                       unix_seconds now);

struct learning_profile {
  std::string id;
  std::string target_language;
  bool is_default = false;
  std::optional<unix_seconds> archived_at;
};
// The learner's profiles in the order they were made.
std::vector<learning_profile> list_learning_profiles(connection& db, std::string_view learner_id);
// Makes the profile of `language` the only active one, creating it when the learner has none.
void activate_learning_profile(connection& db, std::string_view learner_id, std::string_view language,
                               unix_seconds now);

// "en", "pt-BR", "zh-Hans"
bool is_language_code(std::string_view code);

// A daily practice time "HH:MM"; "24:00" is the end of the day, the last place the time can
// be set to.
bool is_practice_time(const std::string& text);

}  // namespace korvel::service
