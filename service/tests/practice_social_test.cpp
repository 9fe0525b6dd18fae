#include "http/form.hpp"
#include "practice_test_kit.hpp"

namespace korvel::service::testing {
namespace {

using nlohmann::json;

class practice_social_test : public practice_fixture {
 public:
  void save_words() {
    for (std::size_t i = 0; i < 4; ++i) save_analysed(practice_words[i].first, practice_words[i].second);
  }
  http_response get_as(const signed_in& who, const std::string& path) {
    return call_as(who.access_token, "GET", path);
  }
};

TEST_F(practice_social_test, a_completed_session_becomes_one_challenge_that_others_can_open_for_a_day) {
  save_words();
  auto open = start_session();
  std::string id = open["id"];
  auto refused = post("/v1/challenges", {{"sourceExerciseSessionId", id}, {"displayName", "Ada"}});
  EXPECT_TRUE(is_error_body(refused, 409, "challenge.source_session.not_completed"));
  EXPECT_TRUE(is_error_body(get_as(ada, "/v1/challenges/by-session/" + id), 404));

  for (const auto& item : open["items"]) answer(id, item, true);
  ASSERT_EQ(post("/v1/exercises/sessions/" + id + "/complete").status, 200);
  auto made = post("/v1/challenges", {{"sourceExerciseSessionId", id}, {"displayName", "  Ada "}});
  ASSERT_EQ(made.status, 201) << made.body;
  auto challenge = json_of(made)["data"];
  auto again = post("/v1/challenges", {{"sourceExerciseSessionId", id}, {"displayName", "Ada L."}});
  EXPECT_EQ(json_of(again)["data"], challenge) << "a second invitation made a second challenge";
  EXPECT_EQ(get("/v1/challenges/by-session/" + id), challenge);
  EXPECT_TRUE(get("/v1/exercises/sessions/" + id)["hasChallenge"]);

  auto bob = new_learner("bob");
  EXPECT_TRUE(is_error_body(get_as(bob, "/v1/challenges/by-session/" + id), 404));
  auto board =
      json_of(get_as(bob, "/v1/challenges/" + challenge["token"].get<std::string>()))["data"]["leaderboard"];
  EXPECT_EQ(
      board,
      json::array(
          {{{"displayName", "Ada"}, {"score", 100}, {"isCreator", true}, {"completedAt", iso8601(now())}}}));

  auto sent = get("/v1/challenges");
  ASSERT_EQ(sent["total"], 1);
  EXPECT_EQ(sent["challenges"][0]["yourScore"], 100);
  EXPECT_EQ(sent["challenges"][0]["itemCount"], open["items"].size());
  EXPECT_EQ(sent["challenges"][0]["opponents"], json::array());
  EXPECT_FALSE(sent["challenges"][0]["isExpired"]);

  later(24 * 3600);
  bob.access_token = json_of(refresh(bob.refresh_token))["access_token"];
  EXPECT_TRUE(is_error_body(get_as(bob, "/v1/challenges/" + challenge["token"].get<std::string>()), 410,
                            "challenge.link.expired"));
  EXPECT_EQ(get_as(ada, "/v1/challenges/" + challenge["token"].get<std::string>()).status, 200);
  EXPECT_TRUE(get("/v1/challenges")["challenges"][0]["isExpired"]);
  later(7 * practice_day);
  EXPECT_EQ(get("/v1/challenges")["total"], 0)
      << "an unanswered challenge stays listed a week after it ran out";
}

TEST_F(practice_social_test, opponents_scores_reach_the_list_and_the_board) {
  save_words();
  auto completion = take_session(false);
  std::string id = completion["sessionId"];
  auto token = json_of(post("/v1/challenges",
                            {{"sourceExerciseSessionId", id}, {"displayName", "Ada"}}))["data"]["token"]
                   .get<std::string>();
  {
    auto db = app().database().acquire();
    auto add = db->prepare(
        "INSERT INTO challenge_entry (token, display_name, score_tenths, completed_at) VALUES (:t, 'Bo', "
        "755, :now)");
    add->bind(":t", token).bind(":now", now()).run();
  }
  auto entry = get("/v1/challenges")["challenges"][0];
  EXPECT_EQ(entry["opponents"], json::array({{{"displayName", "Bo"}, {"score", 75.5}}}));
  EXPECT_EQ(entry["yourScore"], 0);
  auto board = get("/v1/challenges/" + token)["leaderboard"];
  EXPECT_EQ(board[0]["displayName"], "Bo") << "highest score first";
  later(20 * practice_day);
  EXPECT_EQ(get("/v1/challenges")["total"], 1) << "an answered challenge stays listed";
}

TEST_F(practice_social_test, anyone_with_the_link_answers_on_the_challenge_page_and_lands_on_the_board) {
  save_words();
  auto completion = take_session(true);
  std::string id = completion["sessionId"];
  auto token = json_of(post("/v1/challenges",
                            {{"sourceExerciseSessionId", id}, {"displayName", "Ada"}}))["data"]["token"]
                   .get<std::string>();
  auto page = call("GET", "/challenge/" + token);
  ASSERT_EQ(page.status, 200);
  EXPECT_NE(page.content_type.find("text/html"), std::string::npos);
  EXPECT_NE(page.body.find("Ada challenges you"), std::string::npos);

  // Bo answers every question right, reading the answers off the keys.
  auto session = get("/v1/exercises/sessions/" + id);
  std::string form = "name=Bo";
  for (std::size_t i = 0; i < session["items"].size(); ++i) {
    auto key = answer_key(session["items"][i]["id"]);
    auto field = "q" + std::to_string(i);
    if (key.contains("pairs")) {
      for (const auto& pair : key["pairs"]) {
        form += "&" + field + "-" + pair["vocabularyId"].get<std::string>() + "=" +
                percent_encode(pair["correctValue"].get<std::string>());
      }
    } else {
      auto value = key.contains("correctOptionId") ? key["correctOptionId"] : key["correctAnswer"];
      form += "&" + field + "=" + percent_encode(value.get<std::string>());
    }
  }
  auto sent =
      call("POST", "/challenge/" + token, form, {{"Content-Type", "application/x-www-form-urlencoded"}});
  ASSERT_EQ(sent.status, 200) << sent.body;
  EXPECT_NE(sent.body.find("Bo: 100.0%"), std::string::npos) << sent.body;
  EXPECT_EQ(get("/v1/challenges")["challenges"][0]["opponents"],
            json::array({{{"displayName", "Bo"}, {"score", 100}}}));

  // A name answers once; the creator's name is taken; a blank answer scores nothing.
  EXPECT_EQ(
      call("POST", "/challenge/" + token, "name=Bo", {{"Content-Type", "application/x-www-form-urlencoded"}})
          .status,
      409);
  EXPECT_EQ(
      call("POST", "/challenge/" + token, "name=Ada", {{"Content-Type", "application/x-www-form-urlencoded"}})
          .status,
      409);
  EXPECT_EQ(
      call("POST", "/challenge/" + token, "name=Cy", {{"Content-Type", "application/x-www-form-urlencoded"}})
          .status,
      200);
  auto board = get("/v1/challenges/" + token)["leaderboard"];
  ASSERT_EQ(board.size(), 3u);
  EXPECT_EQ(
      board[2],
      json({{"displayName", "Cy"}, {"score", 0}, {"isCreator", false}, {"completedAt", iso8601(now())}}));

  EXPECT_EQ(call("GET", "/challenge/nope").status, 404);
  later(24 * 3600);
  EXPECT_EQ(call("GET", "/challenge/" + token).status, 410);
  EXPECT_EQ(
      call("POST", "/challenge/" + token, "name=Di", {{"Content-Type", "application/x-www-form-urlencoded"}})
          .status,
      410);
}

TEST_F(practice_social_test, the_weekly_board_counts_right_answers_and_shows_others_who_agreed) {
  save_words();
  auto completion = take_session(true);
  auto board = get("/v1/leaderboard");
  EXPECT_TRUE(board["displayName"].is_null());
  ASSERT_EQ(board["entries"].size(), 1u);
  EXPECT_EQ(board["entries"][0]["isMe"], true);
  EXPECT_EQ(board["entries"][0]["displayName"], "ada");
  EXPECT_EQ(board["entries"][0]["rank"], 1);
  auto right = board["entries"][0]["score"].get<int>();
  EXPECT_GT(right, 0);

  // Bob practises too, but shows on Ada's board only once he picks a name for boards.
  auto bob = new_learner("bob");
  auto word = shared_lexicon_analyzer().analyze({"river", "We walked along the river.", "en", {}});
  word["language"] = "en";
  ASSERT_EQ(call_as(bob.access_token, "POST", "/v1/vocabularies", word.dump()).status, 201);
  auto started = json_of(get_as(bob, "/v1/exercises/sessions/current"))["data"];
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (started["status"] != "Ready" && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    started = json_of(get_as(bob, "/v1/exercises/sessions/" + started["id"].get<std::string>()))["data"];
  }
  for (const auto& item : started["items"]) {
    call_as(bob.access_token, "POST",
            "/v1/exercises/sessions/" + started["id"].get<std::string>() + "/items/" +
                item["id"].get<std::string>() + "/attempts",
            json{{"submittedAnswer", answer_from_key(answer_key(item["id"]), true)}, {"responseTimeMs", 10}}
                .dump());
  }
  ASSERT_EQ(call_as(bob.access_token, "POST",
                    "/v1/exercises/sessions/" + started["id"].get<std::string>() + "/complete")
                .status,
            200);
  EXPECT_EQ(get("/v1/leaderboard")["entries"].size(), 1u);

  auto named =
      call_as(bob.access_token, "PATCH", "/v1/leaderboard/name", json{{"displayName", " Bobby "}}.dump());
  ASSERT_EQ(named.status, 200) << named.body;
  EXPECT_EQ(json_of(named)["data"]["displayName"], "Bobby");
  auto both = get("/v1/leaderboard")["entries"];
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[1]["displayName"], "Bobby");
  EXPECT_FALSE(both[1]["isMe"]);
  EXPECT_TRUE(is_error_body(
      call_as(ada.access_token, "PATCH", "/v1/leaderboard/name", json{{"displayName", "  "}}.dump()), 400,
      "common.invalid_body"));

  later(7 * practice_day);
  EXPECT_EQ(get("/v1/leaderboard")["entries"].size(), 0u) << "the board holds the last seven days";
  (void)completion;
}

TEST_F(practice_social_test, motivations_come_in_the_asked_language_or_english) {
  auto lines = [&](const param_list& query) {
    auto answer =
        call("GET", "/v1/motivations", "", {{"Authorization", "Bearer " + ada.access_token}}, query);
    EXPECT_EQ(answer.status, 200);
    return json_of(answer)["data"];
  };
  auto english = lines({});
  EXPECT_EQ(english.size(), 20u);
  EXPECT_EQ(lines({{"locale", "xx"}}), english);
  auto portuguese = lines({{"locale", "pt-BR"}});
  EXPECT_EQ(portuguese.size(), 20u);
  EXPECT_NE(portuguese, english);
  for (const char* code : {"tr", "de", "es", "fr", "it", "ja", "ru", "zh-Hans"}) {
    EXPECT_NE(lines({{"locale", code}}), english) << code;
  }
}

}  // namespace
}  // namespace korvel::service::testing
