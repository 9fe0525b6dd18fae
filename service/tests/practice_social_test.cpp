/*
 * Runs the practice service over its HTTP routes and checks what learners get back for challenges,
 * the weekly board and motivational lines. The challenge tests share one path: save words, finish
 * a session, post it as a challenge, then read the result through the sender's list, the token's
 * board or the HTML page. State builds up within a test, and steps that move the clock come late
 * because expiry and the weekly window depend on it. The last test leaves the service aside and
 * runs the schema migrations on an in-memory database holding rows in an older layout.
 */
#include <algorithm>

#include "db/migrations.hpp"
#include "http/form.hpp"
#include "identity/sign_in_throttle.hpp"
#include "practice_test_kit.hpp"

namespace korvel::service::testing {
namespace {

using nlohmann::json;

class practice_social_test : public practice_fixture {
 public:
  // Tests here call this before they start a session for Ada, so that she has vocabulary to
  // practise.
  void save_words() {
    for (std::size_t i = 0; i < 4; ++i) save_analysed(practice_words[i].first, practice_words[i].second);
  }
  // Hands back the whole response, so a test can check a status or error body for a chosen
  // learner. The inherited get is used differently: its result is compared directly with the data
  // part of a reply.
  http_response get_as(const signed_in& who, const std::string& path) {
    return call_as(who.access_token, "GET", path);
  }
};

TEST_F(practice_social_test, a_completed_session_becomes_one_challenge_that_others_can_open_for_a_day) {
  save_words();
  auto open = start_session();
  std::string id = open["id"];
  // The session has been started but not completed, so the post is refused with 409. The 404 that
  // follows shows that the refused post left no challenge behind.
  auto refused = post("/v1/challenges", {{"sourceExerciseSessionId", id}, {"displayName", "Ada"}});
  EXPECT_TRUE(is_error_body(refused, 409, "challenge.source_session.not_completed"));
  EXPECT_TRUE(is_error_body(get_as(ada, "/v1/challenges/by-session/" + id), 404));

  for (const auto& item : open["items"]) answer(id, item, true);
  ASSERT_EQ(post("/v1/exercises/sessions/" + id + "/complete").status, 200);
  // The name is padded on purpose: the board further down shows "Ada", so surrounding spaces must
  // be dropped when the challenge is stored.
  auto made = post("/v1/challenges", {{"sourceExerciseSessionId", id}, {"displayName", "  Ada "}});
  ASSERT_EQ(made.status, 201) << made.body;
  auto challenge = json_of(made)["data"];
  // While the first challenge is still open, a repeat post returns it unchanged. The new name "Ada
  // L." is not taken over either: the board read afterwards still says "Ada".
  auto again = post("/v1/challenges", {{"sourceExerciseSessionId", id}, {"displayName", "Ada L."}});
  EXPECT_EQ(json_of(again)["data"], challenge) << "a second invitation made a second challenge";
  EXPECT_EQ(get("/v1/challenges/by-session/" + id), challenge);
  EXPECT_TRUE(get("/v1/exercises/sessions/" + id)["hasChallenge"]);

  auto bob = new_learner("bob");
  // Lookup by session answers the learner who took it, so Bob gets 404 here, yet the token opens
  // the board for him in the next request.
  EXPECT_TRUE(is_error_body(get_as(bob, "/v1/challenges/by-session/" + id), 404));
  auto board =
      json_of(get_as(bob, "/v1/challenges/" + challenge["token"].get<std::string>()))["data"]["leaderboard"];
  // Comparing completedAt with now() for equality works because the test clock has not been moved
  // since the session was completed. The score is 100 because each item was answered correctly.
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

  // The clock lands exactly 24 hours after creation, and the link already counts as expired, so
  // the last valid moment lies before that boundary.
  later(24 * 3600);
  // Bob gets a fresh access token first, so that the 410 is an answer about the link and not a
  // rejection of a day-old sign-in.
  bob.access_token = json_of(refresh(bob.refresh_token))["access_token"];
  EXPECT_TRUE(is_error_body(get_as(bob, "/v1/challenges/" + challenge["token"].get<std::string>()), 410,
                            "challenge.link.expired"));
  EXPECT_EQ(get_as(ada, "/v1/challenges/" + challenge["token"].get<std::string>()).status, 200);
  EXPECT_TRUE(get("/v1/challenges")["challenges"][0]["isExpired"]);
  // Together with the day above, this is eight days after creation and exactly seven after expiry,
  // the point by which an unanswered challenge has left the list.
  later(7 * practice_day);
  EXPECT_EQ(get("/v1/challenges")["total"], 0)
      << "an unanswered challenge stays listed a week after it ran out";
}

TEST_F(practice_social_test, opponents_scores_reach_the_list_and_the_board) {
  save_words();
  // Wrong answers give Ada a score of 0, which puts the inserted opponent above her on the board.
  auto completion = take_session(false);
  std::string id = completion["sessionId"];
  auto token = json_of(post("/v1/challenges",
                            {{"sourceExerciseSessionId", id}, {"displayName", "Ada"}}))["data"]["token"]
                   .get<std::string>();
  {
    // The entry is written straight to the table to get a fractional score: scores are stored in
    // tenths, so 755 is read back as 75.5. The inner block releases the statement and connection
    // before the next request is made.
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
  // Twenty days is well past the eight after which an unanswered challenge drops out, so it is
  // Bo's entry that keeps this one listed.
  later(20 * practice_day);
  EXPECT_EQ(get("/v1/challenges")["total"], 1) << "an answered challenge stays listed";
}

TEST_F(practice_social_test, another_learner_answers_on_the_challenge_page_and_both_see_the_scores) {
  save_words();
  auto completion = take_session(true);
  std::string id = completion["sessionId"];
  auto token = json_of(post("/v1/challenges",
                            {{"sourceExerciseSessionId", id}, {"displayName", "Ada"}}))["data"]["token"]
                   .get<std::string>();
  // No Authorization header is sent: holding the token is enough to open the page.
  auto page = call("GET", "/challenge/" + token);
  ASSERT_EQ(page.status, 200);
  EXPECT_NE(page.content_type.find("text/html"), std::string::npos);
  EXPECT_NE(page.body.find("Ada challenges you"), std::string::npos);
  EXPECT_NE(page.body.find("Ada: 100.0% (sent it)"), std::string::npos) << "the creator's score is shown";

  auto bob = new_learner("bob");
  ASSERT_EQ(
      call_as(bob.access_token, "PATCH", "/v1/leaderboard/name", json({{"displayName", "Bo"}}).dump()).status,
      200);
  auto cy = new_learner("cyd");
  // Builds the answer part of the form from the answer keys. Fields are named by item position,
  // q0, q1 and so on, and a matching item sends one field per pair, such as q2-<vocabulary id>.
  // Each field starts with "&" so the result can be appended directly after the password. Wrong
  // answers are empty for pairs and "nothing" elsewhere.
  auto answers = [&](bool right) {
    auto session = get("/v1/exercises/sessions/" + id);
    std::string form;
    for (std::size_t i = 0; i < session["items"].size(); ++i) {
      auto key = answer_key(session["items"][i]["id"]);
      auto field = "q" + std::to_string(i);
      if (key.contains("pairs")) {
        for (const auto& pair : key["pairs"]) {
          form += "&" + field + "-" + pair["vocabularyId"].get<std::string>() + "=" +
                  (right ? percent_encode(pair["correctValue"].get<std::string>()) : "");
        }
      } else {
        // Choice items submit the id of the option and typed items the text itself, both under the
        // same field name.
        auto value = key.contains("correctOptionId") ? key["correctOptionId"] : key["correctAnswer"];
        form += "&" + field + "=" + (right ? percent_encode(value.get<std::string>()) : "nothing");
      }
    }
    return form;
  };
  auto send = [&](const std::string& login, const std::string& password, const std::string& form) {
    return call("POST", "/challenge/" + token,
                "username=" + login + "&password=" + percent_encode(password) + form,
                {{"Content-Type", "application/x-www-form-urlencoded"}});
  };

  // A wrong password gives the questions back with the answers kept, and puts nothing on the board.
  std::string typed_field;
  // Looks for the first item whose key holds correctAnswer, because typed text is what the page
  // can put back into an input's value. The loop stops once typed_field is filled.
  auto items = get("/v1/exercises/sessions/" + id)["items"];
  for (std::size_t i = 0; i < items.size() && typed_field.empty(); ++i) {
    if (answer_key(items[i]["id"]).contains("correctAnswer")) typed_field = "q" + std::to_string(i);
  }
  ASSERT_FALSE(typed_field.empty()) << "the session has no typed question";
  auto refused = send("bob", "wrong", "&" + typed_field + "=kept%20answer");
  EXPECT_EQ(refused.status, 401);
  EXPECT_NE(refused.body.find("Invalid user name or password."), std::string::npos);
  EXPECT_NE(refused.body.find("value=\"kept answer\""), std::string::npos) << refused.body;
  EXPECT_NE(refused.body.find("value=\"bob\""), std::string::npos);

  // A 200 here also shows that the failed sign-in did not use up Bob's single answer, since a
  // second one gets 409.
  auto sent = send("bob", "correct horse", answers(true));
  ASSERT_EQ(sent.status, 200) << sent.body;
  EXPECT_NE(sent.body.find("Bo: 100.0%"), std::string::npos) << sent.body;
  EXPECT_NE(sent.body.find("Ada: 100.0% (sent it)"), std::string::npos) << sent.body;
  EXPECT_EQ(get("/v1/challenges")["challenges"][0]["opponents"],
            json::array({{{"displayName", "Bo"}, {"score", 100}}}));

  // A learner answers once; the creator cannot answer their own; a learner without a board name
  // shows their given name.
  EXPECT_EQ(send("bob", "correct horse", answers(false)).status, 409);
  EXPECT_EQ(send("ada", "correct horse", answers(true)).status, 409);
  EXPECT_EQ(send("cyd", "correct horse", answers(false)).status, 200);
  auto board = get("/v1/challenges/" + token)["leaderboard"];
  // Ada and Bo tie at 100, with Bo listed second. The last row is cyd, who has set no board name:
  // the given name shown is also "Ada", so isCreator being false and the score of 0 tell that row
  // from the sender's.
  ASSERT_EQ(board.size(), 3u);
  EXPECT_EQ(board[1]["displayName"], "Bo");
  EXPECT_EQ(
      board[2],
      json({{"displayName", "Ada"}, {"score", 0}, {"isCreator", false}, {"completedAt", iso8601(now())}}));
  EXPECT_EQ(json_of(get_as(bob, "/v1/challenges/" + token))["data"]["leaderboard"], board)
      << "the opponent reads the same board";

  EXPECT_EQ(call("GET", "/challenge/nope").status, 404);
  later(24 * 3600);
  auto expired = call("GET", "/challenge/" + token);
  EXPECT_EQ(expired.status, 410);
  EXPECT_NE(expired.body.find("This challenge link has expired."), std::string::npos);
  // cyd has already answered, which would give 409 on an open link; expiry is reported instead.
  EXPECT_EQ(send("cyd", "correct horse", answers(true)).status, 410);
}

// The challenge page holds a password form: it is kept out of caches, frames and referrers,
// and its guessing limit is the identity server's, per account.
TEST_F(practice_social_test, the_challenge_page_is_hardened_and_throttles_per_account) {
  save_words();
  std::string id = take_session(true)["sessionId"];
  auto token = json_of(post("/v1/challenges",
                            {{"sourceExerciseSessionId", id}, {"displayName", "Ada"}}))["data"]["token"]
                   .get<std::string>();
  new_learner("bob");
  auto send = [&](const std::string& login, const std::string& password) {
    return call("POST", "/challenge/" + token, "username=" + login + "&password=" + percent_encode(password),
                {{"Content-Type", "application/x-www-form-urlencoded"}});
  };
  // Both the fresh page and the one returned after a failed sign-in must carry the headers. The
  // second request also counts as one failure against bob.
  for (const auto& page : {call("GET", "/challenge/" + token), send("bob", "wrong")}) {
    EXPECT_EQ(find_param(page.headers, "Cache-Control"), "no-store");
    EXPECT_EQ(find_param(page.headers, "X-Frame-Options"), "DENY");
    EXPECT_EQ(find_param(page.headers, "Referrer-Policy"), "no-referrer");
    EXPECT_NE(find_param(page.headers, "Content-Security-Policy").value_or("").find("default-src 'none'"),
              std::string::npos);
  }

  // Each guess uses a new name, and there are two more than the per-address limit, yet none is
  // answered with 429. Bob's own attempt must not be either; its exact status is left open because
  // the form carries no answers.
  for (int i = 0; i < failures_per_address + 2; ++i)
    EXPECT_EQ(send("made-up-" + std::to_string(i), "guess").status, 401) << i;
  EXPECT_NE(send("bob", "correct horse").status, 429) << "guesses at other names locked bob out";

  auto ada_login = [&](const std::string& password) { return send("ada", password); };
  // The limit is used up with wrong passwords, each still answered 401. The correct password is
  // then refused as well, so the count outweighs a valid sign-in. The clock has not moved, so
  // Retry-After is the full window.
  for (int i = 0; i < failures_per_account; ++i) EXPECT_EQ(ada_login("guess").status, 401);
  auto refused = ada_login("correct horse");
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(find_param(refused.headers, "Retry-After"), std::to_string(failure_window_seconds));
}

TEST_F(practice_social_test, a_session_whose_challenge_ran_out_is_sent_again_under_a_new_token) {
  save_words();
  std::string id = take_session(true)["sessionId"];
  auto first =
      json_of(post("/v1/challenges", {{"sourceExerciseSessionId", id}, {"displayName", "Ada"}}))["data"];
  later(24 * 3600);
  // The same request returned the existing challenge while it was open; after expiry it creates
  // another one.
  auto made = post("/v1/challenges", {{"sourceExerciseSessionId", id}, {"displayName", "Ada"}});
  ASSERT_EQ(made.status, 201) << made.body;
  auto second = json_of(made)["data"];
  EXPECT_NE(second["token"], first["token"]) << "the expired token was sent again";
  EXPECT_EQ(get("/v1/challenges/by-session/" + id), second);
  EXPECT_EQ(call("GET", "/challenge/" + second["token"].get<std::string>()).status, 200);
  // The expired challenge is still listed, being less than a week past its end, and the newer one
  // comes first.
  auto sent = get("/v1/challenges");
  ASSERT_EQ(sent["total"], 2);
  EXPECT_EQ(sent["challenges"][0]["token"], second["token"]);
  EXPECT_FALSE(sent["challenges"][0]["isExpired"]);
  EXPECT_TRUE(sent["challenges"][1]["isExpired"]);
}

TEST_F(practice_social_test, the_weekly_board_counts_right_answers_and_shows_others_who_agreed) {
  save_words();
  auto completion = take_session(true);
  auto board = get("/v1/leaderboard");
  EXPECT_TRUE(board["displayName"].is_null());
  ASSERT_EQ(board["entries"].size(), 1u);
  EXPECT_EQ(board["entries"][0]["isMe"], true);
  // With no board name set, Ada still sees herself, under her user name.
  EXPECT_EQ(board["entries"][0]["displayName"], "ada");
  EXPECT_EQ(board["entries"][0]["rank"], 1);
  // The exact score depends on the items the session was built with, so the test requires just
  // that it is above zero.
  auto right = board["entries"][0]["score"].get<int>();
  EXPECT_GT(right, 0);

  // Bob practises too, but shows on Ada's board only once he picks a name for boards.
  auto bob = new_learner("bob");
  auto word = shared_lexicon_analyzer().analyze({"river", "We walked along the river.", "en", {}});
  word["language"] = "en";
  ASSERT_EQ(call_as(bob.access_token, "POST", "/v1/vocabularies", word.dump()).status, 201);
  auto started = json_of(get_as(bob, "/v1/exercises/sessions/current"))["data"];
  // The session is built in the background, so its status is polled. The deadline uses the real
  // steady clock because the test clock moves when told to and would not time out the wait.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (started["status"] != "Ready" && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    started = json_of(get_as(bob, "/v1/exercises/sessions/" + started["id"].get<std::string>()))["data"];
  }
  ASSERT_EQ(started["status"], "Ready") << "Bob's session was never built";
  ASSERT_FALSE(started["items"].empty());
  for (const auto& item : started["items"]) {
    auto attempt = call_as(
        bob.access_token, "POST",
        "/v1/exercises/sessions/" + started["id"].get<std::string>() + "/items/" +
            item["id"].get<std::string>() + "/attempts",
        json{{"submittedAnswer", answer_from_key(answer_key(item["id"]), true)}, {"responseTimeMs", 10}}
            .dump());
    EXPECT_EQ(attempt.status, 200) << attempt.body;
  }
  ASSERT_EQ(call_as(bob.access_token, "POST",
                    "/v1/exercises/sessions/" + started["id"].get<std::string>() + "/complete")
                .status,
            200);
  // Bob has now completed a session, but without a board name he is still absent from Ada's view.
  EXPECT_EQ(get("/v1/leaderboard")["entries"].size(), 1u);

  auto named =
      call_as(bob.access_token, "PATCH", "/v1/leaderboard/name", json{{"displayName", " Bobby "}}.dump());
  ASSERT_EQ(named.status, 200) << named.body;
  EXPECT_EQ(json_of(named)["data"]["displayName"], "Bobby");
  auto both = get("/v1/leaderboard")["entries"];
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[1]["displayName"], "Bobby");
  EXPECT_FALSE(both[1]["isMe"]);
  // A name made of spaces has nothing left after trimming and is refused.
  EXPECT_TRUE(is_error_body(
      call_as(ada.access_token, "PATCH", "/v1/leaderboard/name", json{{"displayName", "  "}}.dump()), 400,
      "common.invalid_field"));

  // Exactly seven days later the earlier answers no longer count, and Ada's own row disappears
  // too.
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
  // Without a locale the lines are English, and the unknown code "xx" must give the same list.
  auto english = lines({});
  EXPECT_EQ(english.size(), 20u);
  EXPECT_EQ(lines({{"locale", "xx"}}), english);
  auto portuguese = lines({{"locale", "pt-BR"}});
  EXPECT_EQ(portuguese.size(), 20u);
  EXPECT_NE(portuguese, english);
  // Falling back to English is silent, so a difference from the English list is what shows that a
  // translation exists.
  for (const char* code : {"tr", "de", "es", "fr", "it", "ja", "ru", "zh-Hans"}) {
    EXPECT_NE(lines({{"locale", code}}), english) << code;
  }
}

// Challenges of databases from before opponents were learners keep their boards.
TEST(challenge_migration, challenges_and_their_scores_survive_with_foreign_keys_on) {
  connection db(":memory:");
  auto steps = schema_migrations();
  // The step is found by its text, so adding migrations ahead of it does not break the test. Its
  // index is used as a count: if it sits at index 5, steps 0 to 4 run and the step itself does
  // not. The assertion matters because a failed search would select the whole list and leave
  // nothing to test.
  auto mine = std::find_if(steps.begin(), steps.end(), [](std::string_view step) {
    return step.find("CREATE TABLE challenge_next") != std::string_view::npos;
  });
  ASSERT_NE(mine, steps.end());
  migrate(db, steps.first(std::size_t(mine - steps.begin())));
  // Parents are inserted before children to satisfy the foreign keys. The challenge row names no
  // columns, so it fits the table as it stands before the step under test.
  db.exec(
      "INSERT INTO learner (id, email, username, password_hash, created_at) VALUES ('l1', 'a@b.c', 'ada', "
      "'x', "
      "1);"
      "INSERT INTO exercise_session (id, learner_id, status, source, created_at) VALUES ('s1', 'l1', "
      "'Completed', 'AppLaunch', 1);"
      "INSERT INTO challenge VALUES ('t1', 's1', 'l1', 'Ada', 1, 2);"
      "INSERT INTO challenge_entry (token, display_name, score_tenths, completed_at) VALUES ('t1', 'Bo', "
      "500, "
      "2)");
  // Continues from where the first call stopped. With foreign keys on, SQLite deletes a table's
  // rows when it is dropped, which can cascade to child rows, so the join below checks that both
  // the challenge and its entry came through.
  migrate(db);
  auto q = db.prepare(
      "SELECT c.session_id, e.display_name, e.score_tenths FROM challenge c JOIN challenge_entry e ON "
      "e.token "
      "= c.token");
  ASSERT_TRUE(q->step());
  EXPECT_EQ(q->text(0), "s1");
  EXPECT_EQ(q->text(1), "Bo");
  EXPECT_EQ(q->integer(2), 500);
  // Deleting the session still takes its challenges and their entries with it.
  db.exec("DELETE FROM exercise_session WHERE id = 's1'");
  // Counts cannot be negative, so a sum of 0 means both tables are empty.
  auto left = db.prepare("SELECT (SELECT COUNT(*) FROM challenge) + (SELECT COUNT(*) FROM challenge_entry)");
  left->step();
  EXPECT_EQ(left->integer(0), 0);
}

}  // namespace
}  // namespace korvel::service::testing
