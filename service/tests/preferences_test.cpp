/*
 * Checks the learner's preferences, language profiles, onboarding and recorded tours through the
 * service's HTTP calls. The fixture signs in one learner, and its small helpers send a change or
 * read back the stored state. Most tests follow the same path: send a request, check the answer,
 * then read the record again to see what was really stored. Within a test the state carries over
 * from one request to the next, so the order of the steps and cases matters.
 */
#include "service_fixture.hpp"

namespace korvel::service::testing {
namespace {

class preferences_test : public service_fixture {
 public:
  signed_in ada = new_learner("ada");

  // Hands back the raw response, so that tests can check refusals as well as successes.
  http_response patch(const nlohmann::json& body) {
    return call_as(ada.access_token, "PATCH", "/v1/preferences", body.dump());
  }
  nlohmann::json preferences() {
    return json_of(call_as(ada.access_token, "GET", "/v1/preferences"))["data"];
  }
  nlohmann::json profiles() {
    return json_of(call_as(ada.access_token, "GET", "/v1/preferences/profiles"))["data"];
  }

  // A body the service accepts, with single members replaced by `overrides`. The update works on
  // top-level members: a list replaces the whole list, and a null stays in the body as null and
  // does not remove the member.
  static nlohmann::json onboarding(nlohmann::json overrides = nlohmann::json::object()) {
    nlohmann::json body = {{"country", "DE"},
                           {"nativeLanguage", "de"},
                           {"targetLanguage", "en"},
                           {"learningPurposes", {"reading"}},
                           {"proficiencyLevel", "b1"},
                           {"leaderboardOptIn", false},
                           {"timezone", "Europe/Berlin"},
                           {"colorPalette", "sage"}};
    body.update(overrides);
    return body;
  }
};

TEST_F(preferences_test, a_new_learner_reads_the_defaults_without_a_target_language) {
  auto record = preferences();
  // Looks for the member's absence, not for a null: a learner without a target language has no
  // such member at all.
  EXPECT_FALSE(record.contains("targetLanguage"));
  EXPECT_EQ(record["onboardingCompletedAt"], nullptr);
  EXPECT_EQ(record["completedTours"], nlohmann::json::array());
  EXPECT_EQ(record["helpGuideEnabled"], true);
  EXPECT_FALSE(record.contains("themeMode")) << "the appearance stays as each device starts it";
  EXPECT_EQ(profiles(), nlohmann::json::array());
}

TEST_F(preferences_test, a_one_member_update_changes_only_that_member) {
  // The updates build on each other. practiceTime goes from "07:45" to "24:00" and then to null,
  // so the last step clears a value that was really set.
  const nlohmann::json updates[] = {
      {{"themeMode", "dark"}},
      {{"lookupSections", {"synonyms", "definition"}}},
      {{"practiceTime", "07:45"}},
      // The end of the practice-time scale.
      {{"practiceTime", "24:00"}},
      {{"practiceTime", nullptr}},
      {{"captureDigestMinutes", 0}},
      {{"weeklyReportEnabled", false}},
      {{"appLanguage", "native"}},
  };
  for (const auto& update : updates) {
    // Read again for each update, because the earlier ones have already changed the record.
    auto before = preferences();
    auto answer = patch(update);
    ASSERT_EQ(answer.status, 200) << update << answer.body;
    auto expected = before;
    // The expected record is the old one with the update laid over it. Comparing whole records
    // also catches a change to a member that was not sent. For the null update, practiceTime must
    // be shown as null and not left out.
    expected.update(update);
    EXPECT_EQ(json_of(answer)["data"], expected) << update;
    EXPECT_EQ(preferences(), expected) << update;
  }
}

TEST_F(preferences_test, invalid_updates_are_refused_and_store_nothing) {
  // The cases include values just past a limit, such as "24:01" where "24:00" is accepted, as well
  // as unknown members and one the record shows but a patch may not set. The last case pairs a
  // valid themeMode with a bad fontSize: the whole update must be refused, not just its bad half.
  const nlohmann::json refused[] = {
      {{"themeMode", "sepia"}},
      {{"fontSize", 3}},
      {{"helpGuideEnabled", "yes"}},
      {{"lookupSections", {"definition", "gossip"}}},
      {{"practiceTime", "25:00"}},
      {{"practiceTime", "24:01"}},
      {{"captureDigestMinutes", -5}},
      {{"reminderFrequency", "hourly"}},
      {{"targetLanguage", "English"}},
      {{"appLanguage", "xx"}},
      {{"onboardingCompletedAt", "2026-01-01T00:00:00Z"}},
      {{"favouriteColour", "blue"}},
      {{"themeMode", "dark"}, {"fontSize", "huge"}},
  };
  auto before = preferences();
  for (const auto& update : refused) {
    auto answer = patch(update);
    EXPECT_TRUE(is_error_body(answer, 400, "common.invalid_field")) << update;
    // The error also has to carry a "field" entry in its params.
    EXPECT_TRUE(json_of(answer)["params"].contains("field")) << update;
  }
  // One comparison covers all the refusals, since anything stored by one of them would still show
  // here.
  EXPECT_EQ(preferences(), before);
  // An array is valid JSON but not an object, so it gets the error for the body as a whole and not
  // the one for a field.
  EXPECT_TRUE(
      is_error_body(call_as(ada.access_token, "PATCH", "/v1/preferences", "[]"), 400, "common.invalid_body"));
}

TEST_F(preferences_test, the_target_language_switches_the_active_profile) {
  ASSERT_EQ(patch({{"targetLanguage", "fr"}}).status, 200);
  ASSERT_EQ(patch({{"targetLanguage", "es"}}).status, 200);
  auto list = profiles();
  // Fatal, because the lines below read the first two entries.
  ASSERT_EQ(list.size(), 2u);
  // Profiles are listed with French first, the order in which the languages were chosen. The id is
  // kept to recognise this profile after the switch back.
  auto french_id = list[0]["id"];
  EXPECT_EQ(list[0]["isDefault"], false);
  EXPECT_EQ(list[1]["isDefault"], true);
  EXPECT_EQ(preferences()["targetLanguage"], "es");

  // Back to a language that has a profile: the same profile, and still only one active.
  auto answer = json_of(patch({{"targetLanguage", "fr"}}))["data"];
  EXPECT_EQ(answer["targetLanguage"], "fr");
  list = profiles();
  ASSERT_EQ(list.size(), 2u);
  // Same id and still two entries: the old profile was made active again, not replaced by a new
  // one.
  EXPECT_EQ(list[0]["id"], french_id);
  EXPECT_EQ(list[0]["isDefault"], true);
  EXPECT_EQ(list[1]["isDefault"], false);
}

TEST_F(preferences_test, completing_onboarding_sets_the_record_and_the_first_profile) {
  auto answer =
      call_as(ada.access_token, "POST", "/v1/onboarding", onboarding({{"practiceTime", "19:30"}}).dump());
  ASSERT_EQ(answer.status, 200) << answer.body;
  auto record = json_of(answer)["data"];
  // Exact equality works only if the service stamps the record from the same clock that now()
  // reads, and that clock does not move between the call and this check.
  EXPECT_EQ(record["onboardingCompletedAt"], iso8601(now()));
  EXPECT_EQ(record["targetLanguage"], "en");
  EXPECT_EQ(record["nativeLanguage"], "de");
  EXPECT_EQ(record["timezone"], "Europe/Berlin");
  EXPECT_EQ(record["colorPalette"], "sage");
  EXPECT_EQ(record["practiceTime"], "19:30");
  // The answer to the submission must equal what a separate read gives, so it shows the stored
  // record.
  EXPECT_EQ(preferences(), record);
  ASSERT_EQ(profiles().size(), 1u);
  EXPECT_EQ(profiles()[0]["isDefault"], true);
}

TEST_F(preferences_test, onboarding_submissions_that_are_refused) {
  struct onboarding_case {
    const char* name;
    nlohmann::json overrides;
    const char* error_code;
  };
  // Each case changes one thing in a body that is otherwise accepted, so the refusal can be put
  // down to that change. The time zone counts as missing when it is sent as null.
  const onboarding_case cases[] = {
      {"level below threshold, not acknowledged",
       {{"proficiencyLevel", "a1"}},
       "onboarding.level.not_acknowledged"},
      {"unknown purpose", {{"learningPurposes", {"gossip"}}}, "common.invalid_field"},
      {"more purposes than allowed",
       {{"learningPurposes", {"reading", "exam", "media"}}},
       "common.invalid_field"},
      {"no purpose", {{"learningPurposes", nlohmann::json::array()}}, "common.invalid_field"},
      {"a purpose twice", {{"learningPurposes", {"exam", "exam"}}}, "common.invalid_field"},
      {"unknown interest", {{"interestTopics", {"gossip"}}}, "common.invalid_field"},
      {"lower-case country", {{"country", "de"}}, "common.invalid_field"},
      {"language not offered", {{"targetLanguage", "xx"}}, "common.invalid_field"},
      {"a language the analysis cannot serve", {{"targetLanguage", "ja"}}, "common.invalid_field"},
      {"missing time zone", {{"timezone", nullptr}}, "common.invalid_field"},
      {"daily goal of zero", {{"dailyGoalWords", 0}}, "common.invalid_field"},
  };
  for (const auto& c : cases) {
    auto answer = call_as(ada.access_token, "POST", "/v1/onboarding", onboarding(c.overrides).dump());
    EXPECT_TRUE(is_error_body(answer, 400, c.error_code)) << c.name;
  }
  // Checked after the whole list: no refused submission may have completed onboarding or left a
  // profile behind.
  EXPECT_EQ(preferences()["onboardingCompletedAt"], nullptr);
  EXPECT_EQ(profiles(), nlohmann::json::array());

  // The level from the first case goes through once it is acknowledged, which shows that the
  // refusal was about the missing acknowledgement and not the level.
  auto acknowledged = onboarding({{"proficiencyLevel", "a1"}, {"belowThresholdAcknowledged", true}});
  EXPECT_EQ(call_as(ada.access_token, "POST", "/v1/onboarding", acknowledged.dump()).status, 200);
}

TEST_F(preferences_test, the_options_name_what_onboarding_accepts) {
  auto options = json_of(call_as(ada.access_token, "GET", "/v1/onboarding/options"))["data"];
  // Fatal, because the loop takes the last target language from this list.
  ASSERT_FALSE(options["targetLanguages"].empty());
  // Submits each listed level for the same learner, so with more than one level the service must
  // also accept onboarding being completed again. The language, purpose and interest come from the
  // options too, which ties what is offered to what is accepted.
  for (const auto& level : options["belowThresholdLevels"]) {
    auto body = onboarding({{"proficiencyLevel", level},
                            {"belowThresholdAcknowledged", true},
                            {"targetLanguage", options["targetLanguages"].back()["code"]},
                            {"learningPurposes", {options["purposes"][0]["code"]}},
                            {"interestTopics", {options["interests"][0]["code"]}}});
    EXPECT_EQ(call_as(ada.access_token, "POST", "/v1/onboarding", body.dump()).status, 200) << level;
  }
}

TEST_F(preferences_test, a_tour_is_recorded_once) {
  // The second round sends the same tour again; it must succeed and leave the list at one entry.
  for (int i = 0; i < 2; ++i) {
    auto answer = call_as(ada.access_token, "POST", "/v1/onboarding/tours/word-bank");
    ASSERT_EQ(answer.status, 200);
    EXPECT_EQ(json_of(answer)["data"]["completedTours"], nlohmann::json({"word-bank"}));
  }
  call_as(ada.access_token, "POST", "/v1/onboarding/tours/practice");
  // The list keeps the order in which the tours were recorded.
  EXPECT_EQ(preferences()["completedTours"], nlohmann::json({"word-bank", "practice"}));
  EXPECT_TRUE(is_error_body(call_as(ada.access_token, "POST", "/v1/onboarding/tours/a%20b c"), 400,
                            "onboarding.tour.invalid_code"));
}

TEST_F(preferences_test, learners_never_see_each_other) {
  auto grace = new_learner("grace");
  patch({{"themeMode", "dark"}, {"targetLanguage", "fr"}});
  // Ada has just set both members, so either one showing up here would mean that her change
  // reached grace's record.
  auto theirs = json_of(call_as(grace.access_token, "GET", "/v1/preferences"))["data"];
  EXPECT_FALSE(theirs.contains("themeMode"));
  EXPECT_FALSE(theirs.contains("targetLanguage"));
}

}  // namespace
}  // namespace korvel::service::testing
