// GET and PATCH /v1/preferences, GET /v1/preferences/profiles.
#include <functional>
#include <map>

#include "analysis/languages.hpp"
#include "http/api_error.hpp"
#include "http/body_reader.hpp"
#include "resources/account/preferences_store.hpp"
#include "resources/resources.hpp"
#include "server/request_context.hpp"

namespace korvel::service {

namespace {

// The codes appLanguage takes besides the words system, target and native. The native and target
// languages are not held to this list.
constexpr std::string_view interface_languages[] = {"en", "tr", "de", "es", "fr",
                                                    "it", "ja", "pt", "ru", "zh"};

// Checks the form of the code alone: "sv" passes without being looked up in a list.
std::string language_member(const body_reader& body, std::string_view name) {
  auto code = body.text(name, 20);
  if (!is_language_code(code)) body_reader::reject(name, "must be a language code such as \"en\".");
  return code;
}

// A profile is made only for a language whose words the analysis can read.
std::string learning_language_member(const body_reader& body, std::string_view name) {
  // The form is checked first, so a malformed code and a well-formed one the analysis cannot read
  // get different messages.
  auto code = language_member(body, name);
  if (!analysis::learning_language_of(code))
    body_reader::reject(name, "is not a language whose words the service can analyse.");
  return code;
}

// How each member of an update is checked; it gives the value to store.
using member_check = std::function<nlohmann::json(const body_reader&, std::string_view)>;

// Makes a check for free text with its own length limit. The limit is captured by value because
// the check stays in the static table long after this call returns.
member_check text_of(std::size_t max_length) {
  return [max_length](const body_reader& body, std::string_view name) { return body.text(name, max_length); };
}
member_check choice_of(std::initializer_list<std::string_view> choices) {
  // The array behind an initializer_list lives only as long as the call that passes it, while the
  // check lives on in the table. The choices are therefore copied into strings that the lambda
  // owns.
  std::vector<std::string> kept(choices.begin(), choices.end());
  return [kept](const body_reader& body, std::string_view name) {
    auto value = body.text(name, 200);
    if (std::find(kept.begin(), kept.end(), value) == kept.end())
      body_reader::reject(name, "is not an allowed value.");
    return value;
  };
}
member_check flag() {
  return [](const body_reader& body, std::string_view name) { return body.boolean(name); };
}
member_check list_of_text() {
  // The entries are not compared with known codes, so tour and module codes can be added without a
  // change here.
  return [](const body_reader& body, std::string_view name) { return body.text_list(name, 100, 100); };
}

// The table is also the list of what an update may set: a name without an entry is refused. A new
// preference needs an entry here, and one in preference_defaults() if it should read back before
// the learner sets it. It is built once, on the first call.
const std::map<std::string, member_check, std::less<>>& member_checks() {
  static const std::map<std::string, member_check, std::less<>> checks = {
      {"targetLanguage", learning_language_member},
      {"nativeLanguage", language_member},
      {"appLanguage",
       [](const body_reader& body, std::string_view name) {
         auto value = body.text(name, 20);
         // The three words are stored as they are and not turned into a language here.
         bool known = value == "system" || value == "target" || value == "native" ||
                      std::find(std::begin(interface_languages), std::end(interface_languages), value) !=
                          std::end(interface_languages);
         if (!known) body_reader::reject(name, "must be system, target, native or an interface language.");
         return value;
       }},
      {"deviceLocale", text_of(35)},
      {"timezone", text_of(64)},
      {"themeMode", choice_of({"light", "dark", "system"})},
      {"colorPalette", text_of(40)},
      {"fontSize", choice_of({"sm", "md", "lg"})},
      {"brandMark", text_of(40)},
      {"lookupGlass", choice_of({"solid", "frosted", "clear", "vibrant"})},
      {"lookupSections",
       [](const body_reader& body, std::string_view name) {
         static const std::vector<std::string> known = {"definition", "translation", "examples",
                                                        "synonyms",   "opposites",   "formality"};
         // The number of known sections, six, is the limit for the list. The sections are stored
         // in the order sent.
         auto sections = body.text_list(name, known.size(), 20);
         for (const auto& section : sections) {
           if (std::find(known.begin(), known.end(), section) == known.end()) {
             body_reader::reject(name, "holds an unknown section \"" + section + "\".");
           }
         }
         return nlohmann::json(sections);
       }},
      {"helpGuideEnabled", flag()},
      {"completedTours", list_of_text()},
      {"practiceModules", list_of_text()},
      {"practiceTime",
       [](const body_reader& body, std::string_view name) -> nlohmann::json {
         // The lambda's return type is spelled out because it returns both nullptr and a string,
         // which could not be deduced as one type.
         auto value = body.optional_text(name, 5);
         if (!value) return nullptr;  // null clears the practice time
         if (!is_practice_time(*value)) body_reader::reject(name, "must be a time of day such as \"08:30\".");
         return *value;
       }},
      {"reminderFrequency", choice_of({"daily", "every2days", "weekly"})},
      {"captureDigestMinutes",
       [](const body_reader& body, std::string_view name) -> nlohmann::json {
         // Accepts 0 to 1440 minutes, a full day. Unlike practiceTime this member cannot be
         // cleared, so a missing value is refused. The line after that relies on reject not
         // returning, since it reads the optional.
         auto minutes = body.optional_integer(name, 0, 24 * 60);
         if (!minutes) body_reader::reject(name, "is required.");
         return *minutes;
       }},
      {"captureNotificationLoudness", choice_of({"active", "passive"})},
      {"captureNotificationsEnabled", flag()},
      {"levelUpEnabled", flag()},
      {"lockScreenPracticeEnabled", flag()},
      {"practiceRemindersEnabled", flag()},
      {"systemAnnouncementsEnabled", flag()},
      {"weeklyReportEnabled", flag()},
  };
  return checks;
}

// Checks every member before the transaction opens, so one bad member refuses the whole update and
// nothing is stored. Members not sent keep their stored values, and the answer is the full record
// and not only what changed.
http_response update_preferences(request_context& ctx) {
  auto body = ctx.json_body();
  body_reader reader(body);
  nlohmann::json members = nlohmann::json::object();
  for (const auto& [name, value] : body.items()) {
    // The table has no entry for this name either, so it would be refused anyway. Testing it first
    // gives a clearer message to a client that sends back the record it read.
    if (name == "onboardingCompletedAt") {
      body_reader::reject(name, "is set by completing onboarding.");
    }
    auto check = member_checks().find(name);
    if (check == member_checks().end()) body_reader::reject(name, "is not a preference.");
    // What is stored is the value the check returns, not the raw one from the body.
    members[name] = check->second(reader, name);
  }
  auto& db = ctx.db();
  transaction tx(db);
  // The target language is a learning profile and not part of the stored document:
  // store_preferences skips the member, so without this call the change would be lost. It must
  // come before read_preferences, which reads the language from the active profile.
  if (members.contains("targetLanguage")) {
    activate_learning_profile(db, ctx.learner_id(), members["targetLanguage"].get<std::string>(), ctx.now());
  }
  store_preferences(db, ctx.learner_id(), members, ctx.now());
  auto answer = read_preferences(db, ctx.learner_id());
  tx.commit();
  return data_response(answer);
}

// GET /v1/preferences
http_response show_preferences(request_context& ctx) {
  return data_response(read_preferences(ctx.db(), ctx.learner_id()));
}

// GET /v1/preferences/profiles
http_response show_profiles(request_context& ctx) {
  // Starts as an array so that a learner without profiles gets [] and not null. Archived profiles
  // are listed too, told apart by archivedAt.
  auto profiles = nlohmann::json::array();
  for (const auto& profile : list_learning_profiles(ctx.db(), ctx.learner_id())) {
    profiles.push_back({{"id", profile.id},
                        {"targetLanguage", profile.target_language},
                        {"isDefault", profile.is_default},
                        {"archivedAt", profile.archived_at ? nlohmann::json(iso8601(*profile.archived_at))
                                                           : nlohmann::json(nullptr)}});
  }
  return data_response(profiles);
}

}  // namespace

void register_preference_routes(route_table& routes) {
  routes.add("GET", "/v1/preferences", show_preferences);
  routes.add("PATCH", "/v1/preferences", update_preferences);
  routes.add("GET", "/v1/preferences/profiles", show_profiles);
}

}  // namespace korvel::service
