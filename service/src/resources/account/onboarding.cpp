// GET /v1/onboarding/options, POST /v1/onboarding, POST /v1/onboarding/tours/{code}.
#include <algorithm>
#include <regex>

#include "analysis/languages.hpp"
#include "http/api_error.hpp"
#include "http/body_reader.hpp"
#include "resources/account/onboarding_model.hpp"
#include "resources/account/preferences_store.hpp"
#include "resources/resources.hpp"
#include "server/request_context.hpp"

namespace korvel::service {

namespace {

// One choice offered in onboarding. The code is what a submission must hold; the labels are only
// sent for display.
struct option_entry {
  const char* code;
  const char* english;
  const char* own;  // the label in the language itself, for language options
};

// This table feeds both the options answer and the check in complete(), so an entry added here is
// offered and accepted at once. The same holds for the tables of purposes, interests and levels.
constexpr option_entry native_languages[] = {
    {"en", "English", "English"}, {"tr", "Turkish", "Türkçe"},       {"de", "German", "Deutsch"},
    {"es", "Spanish", "Español"}, {"fr", "French", "Français"},      {"it", "Italian", "Italiano"},
    {"ja", "Japanese", "日本語"}, {"pt", "Portuguese", "Português"}, {"ru", "Russian", "Русский"},
    {"zh", "Chinese", "中文"},
};
constexpr option_entry purposes[] = {
    {"business", "Work", nullptr},
    {"exam", "An exam", nullptr},
    {"academic", "Academic study", nullptr},
    {"reading", "Reading widely", nullptr},
    {"media", "Film, series and games", nullptr},
    {"speaking", "Speaking", nullptr},
    {"relocation", "Moving abroad", nullptr},
};
constexpr option_entry interests[] = {
    {"technology", "Technology", nullptr},
    {"business-finance", "Business & finance", nullptr},
    {"health", "Health & medicine", nullptr},
    {"law", "Law", nullptr},
    {"science", "Science", nullptr},
    {"arts", "Arts & literature", nullptr},
    {"education", "Education", nullptr},
    {"travel", "Travel", nullptr},
    {"sport", "Sport", nullptr},
    {"social", "Everyday life", nullptr},
};
constexpr option_entry levels[] = {
    {"a1", "A1 Beginner", nullptr},     {"a2", "A2 Elementary", nullptr},
    {"b1", "B1 Intermediate", nullptr}, {"b2", "B2 Upper intermediate", nullptr},
    {"c1", "C1 Advanced", nullptr},     {"c2", "C2 Proficient", nullptr},
};
// Below these levels the word analysis is hard to follow; the learner confirms they know.
constexpr const char* below_threshold_levels[] = {"a1", "a2"};
// Both limits are sent with the options and enforced in complete(), so a client can hold the
// learner to the same numbers.
constexpr int max_learning_purposes = 2;
constexpr int max_interest_topics = 5;

// Only languages whose words the analysis can read are offered to learn.
nlohmann::json target_options() {
  auto out = nlohmann::json::array();
  for (const auto& language : analysis::learning_languages()) {
    nlohmann::json labels = {{"en", language.english}};
    labels[std::string(language.code)] = language.own;
    out.push_back({{"code", language.code}, {"labels", labels}});
  }
  return out;
}

// The length is deduced from the array itself, so tables of different sizes can be passed without
// a count.
template <std::size_t N>
nlohmann::json options_json(const option_entry (&entries)[N]) {
  auto out = nlohmann::json::array();
  for (const auto& entry : entries) {
    nlohmann::json labels = {{"en", entry.english}};
    // Labels are keyed by language: German gives {"en": "German", "de": "Deutsch"}. For English
    // both labels share the key "en", so one entry remains. Purposes, interests and levels have a
    // null own label and keep the English one alone.
    if (entry.own) labels[entry.code] = entry.own;
    out.push_back({{"code", entry.code}, {"labels", labels}});
  }
  return out;
}

template <std::size_t N>
bool offered(const option_entry (&entries)[N], const std::string& code) {
  // code is a std::string, so this compares text and not pointers, and case counts: "EN" is not
  // offered.
  return std::any_of(std::begin(entries), std::end(entries), [&](const auto& e) { return code == e.code; });
}

template <std::size_t N>
void check_codes(const option_entry (&entries)[N], const std::vector<std::string>& codes,
                 std::string_view name) {
  for (const auto& code : codes) {
    if (!offered(entries, code)) body_reader::reject(name, "holds an unknown option \"" + code + "\".");
  }
  // Sorting brings equal codes together: law, health, law becomes health, law, law, and the
  // neighbours match. A copy is sorted because the caller's list is const.
  auto sorted = codes;
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
    body_reader::reject(name, "holds an option twice.");
}

http_response options(request_context&) {
  return data_response({
      {"targetLanguages", target_options()},
      {"nativeLanguages", options_json(native_languages)},
      {"purposes", options_json(purposes)},
      {"interests", options_json(interests)},
      {"proficiencyLevels", options_json(levels)},
      {"maxLearningPurposes", max_learning_purposes},
      {"maxInterestTopics", max_interest_topics},
      {"belowThresholdLevels", below_threshold_levels},
  });
}

// Checks the whole submission before the transaction opens, so a refused one writes nothing. The
// body is then stored as sent, while only the members the application works with go on into the
// preferences.
http_response complete(request_context& ctx) {
  auto json = ctx.json_body();
  body_reader body(json);
  auto country = body.text("country", 3);
  // regex_match must match the whole text: "DE" and "DEU" pass, "de" and "D" do not.
  if (!std::regex_match(country, std::regex("[A-Z]{2,3}")))
    body_reader::reject("country", "must be a region code such as \"DE\".");
  auto native = body.text("nativeLanguage", 20);
  if (!offered(native_languages, native)) body_reader::reject("nativeLanguage", "is not offered.");
  auto target = body.text("targetLanguage", 20);
  // Asks the analysis and not a table here, the same source target_options() lists from, so what
  // is offered and what is accepted agree.
  if (!analysis::learning_language_of(target)) body_reader::reject("targetLanguage", "is not offered.");
  auto learning_purposes = body.text_list("learningPurposes", max_learning_purposes, 40);
  if (learning_purposes.empty()) body_reader::reject("learningPurposes", "needs at least one purpose.");
  check_codes(purposes, learning_purposes, "learningPurposes");
  auto level = body.text("proficiencyLevel", 10);
  if (!offered(levels, level)) body_reader::reject("proficiencyLevel", "is not a level.");
  bool below = std::any_of(std::begin(below_threshold_levels), std::end(below_threshold_levels),
                           [&](const char* l) { return level == l; });
  // An absent acknowledgement and a false one both differ from true, so either stops an "a1" or
  // "a2" learner. From "b1" up the member is not looked at.
  if (below && body.optional_boolean("belowThresholdAcknowledged") != true) {
    throw api_error(400, "onboarding.level.not_acknowledged",
                    "This level needs the learner's acknowledgement before onboarding can finish.",
                    {{"level", level}});
  }
  // Read only for its check. The value is not used further here and is kept just as part of the
  // stored submission, as are examCode and dailyGoalWords below.
  body.boolean("leaderboardOptIn");
  auto timezone = body.text("timezone", 64);
  auto palette = body.text("colorPalette", 40);
  // Topics may be left out, and an empty list passes check_codes since it has nothing to refuse.
  if (auto topics = body.optional_text_list("interestTopics", max_interest_topics, 40)) {
    check_codes(interests, *topics, "interestTopics");
  }
  body.optional_text("examCode", 40);
  body.optional_integer("dailyGoalWords", 1, 500);
  auto practice_time = body.optional_text("practiceTime", 5);
  if (practice_time && !is_practice_time(*practice_time)) {
    body_reader::reject("practiceTime", "must be a time of day such as \"08:30\".");
  }

  auto& db = ctx.db();
  auto now = ctx.now();
  // One transaction covers the three writes and the reading back, so the answer shows the state
  // that is committed.
  transaction tx(db);
  store_onboarding_answer(db, ctx.learner_id(), json, now);
  // The target language is kept as the active profile and not among the preference members below.
  // It must be activated before read_preferences, which takes targetLanguage from that profile.
  activate_learning_profile(db, ctx.learner_id(), target, now);
  nlohmann::json members = {{"nativeLanguage", native},
                            {"timezone", timezone},
                            {"colorPalette", palette},
                            {"onboardingCompletedAt", iso8601(now)}};
  // Left out when not sent, so a learner who completes onboarding again without a time keeps the
  // stored one.
  if (practice_time) members["practiceTime"] = *practice_time;
  store_preferences(db, ctx.learner_id(), members, now);
  auto preferences = read_preferences(db, ctx.learner_id());
  tx.commit();
  return data_response(preferences);
}

http_response complete_tour(request_context& ctx) {
  auto code = ctx.path_param("code");
  // The length is tested first, so the pattern never runs on a long code. The + in the pattern
  // refuses an empty one.
  if (code.size() > 64 || !std::regex_match(code, std::regex("[A-Za-z0-9._-]+"))) {
    throw api_error(400, "onboarding.tour.invalid_code",
                    "A tour code has up to 64 letters, digits, dots, dashes or underscores.",
                    {{"code", code}});
  }
  auto& db = ctx.db();
  transaction tx(db);
  // Read inside the transaction, since the list is extended and written back whole. The defaults
  // supply an empty list for a learner with no stored tours. auto copies the member out of the
  // temporary record; a reference to it would dangle.
  auto tours = read_preferences(db, ctx.learner_id())["completedTours"];
  // Finishing a tour again stores nothing and still answers with the preferences, so a client may
  // repeat the request.
  if (std::find(tours.begin(), tours.end(), code) == tours.end()) {
    tours.push_back(code);
    store_preferences(db, ctx.learner_id(), {{"completedTours", tours}}, ctx.now());
  }
  auto preferences = read_preferences(db, ctx.learner_id());
  tx.commit();
  return data_response(preferences);
}

}  // namespace

void register_onboarding_routes(route_table& routes) {
  routes.add("GET", "/v1/onboarding/options", options);
  routes.add("POST", "/v1/onboarding", complete);
  // The name in braces must stay the one complete_tour asks path_param for.
  routes.add("POST", "/v1/onboarding/tours/{code}", complete_tour);
}

}  // namespace korvel::service
