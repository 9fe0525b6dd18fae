/*
 * Exercises the account endpoints by sending requests through the service fixture: sessions, login
 * history, notifications, capture keys, feedback, reports and account deletion. Each test starts
 * with ada signed in, so her first session and login count in the totals. Requests go out with a
 * learner's token or without one, and the tests compare the status and JSON of the answers. Some
 * also use the database directly, to add notifications or to count the rows left behind. Time is
 * moved with `advance_clock` instead of waiting.
 */
#include "http/form.hpp"
#include "identity/sign_in_throttle.hpp"
#include "resources/account/capture_keys_model.hpp"
#include "resources/account/notifications_model.hpp"
#include "service_fixture.hpp"

namespace korvel::service::testing {
namespace {

class account_resources_test : public service_fixture {
 public:
  // GoogleTest makes a new fixture object for each test, so this sign-in is repeated every time.
  // It runs once the base class is constructed, which must therefore be enough to answer requests.
  signed_in ada = new_learner("ada");

  // For calls that should succeed with a "data" member. Calls expected to fail or to answer 204
  // use `call_as` and look at the status instead. A failed expectation here does not end the test;
  // it prints the request and the answer's body.
  nlohmann::json data_of(const std::string& token, const std::string& method, const std::string& path,
                         const std::string& body = "") {
    auto answer = call_as(token, method, path, body);
    EXPECT_LT(answer.status, 300) << method << " " << path << ": " << answer.body;
    return json_of(answer)["data"];
  }
  // A second sign-in of the same learner (another device).
  signed_in sign_in_again(const std::string& username) {
    // Goes through the same two steps as a client: the password gives a code in the redirect
    // address, and the code is exchanged for tokens.
    auto answer = sign_in(username, "correct horse");
    auto tokens = json_of(exchange_code(*location_param(answer, "code")));
    // The first member stays empty, so use the result for its tokens and take the learner's id
    // from the original sign-in.
    return {"", tokens["access_token"], tokens["refresh_token"], tokens["id_token"]};
  }
  // Sent without a token: the code belongs to no learner until one claims it. Each call leaves one
  // more code waiting, which matters where codes are counted.
  std::string new_pairing_code() {
    auto answer = call("POST", "/extension/pairings", R"({"label": "Firefox on Linux"})",
                       {{"Content-Type", "application/json"}});
    EXPECT_EQ(answer.status, 201) << answer.body;
    return json_of(answer)["data"]["code"];
  }
};

TEST_F(account_resources_test, sessions_list_describe_and_end_devices) {
  auto laptop = sign_in_again("ada");
  // The description is attached to the session whose token made the call, here the laptop's.
  auto device =
      data_of(laptop.access_token, "PUT", "/v1/sessions/current",
              R"({"deviceName": "Laptop", "deviceType": "desktop", "osName": "Linux", "osVersion": "6.1",
                            "appVersion": "1.0.3"})");
  EXPECT_EQ(device["deviceName"], "Laptop");
  EXPECT_EQ(device["isCurrent"], true);

  auto sessions = data_of(ada.access_token, "GET", "/v1/sessions");
  // The fixture's own sign-in and the laptop. This has to stop the test on failure, since the loop
  // below assumes both are there.
  ASSERT_EQ(sessions.size(), 2u);
  int current = 0;
  for (const auto& session : sessions) {
    current += session["isCurrent"].get<bool>() ? 1 : 0;
    if (session["sessionId"] == device["sessionId"]) {
      EXPECT_EQ(session["osName"], "Linux");
      EXPECT_EQ(session["isCurrent"], false) << "seen from the other session";
    } else {
      // The first session never sent a description, so it keeps the default device type.
      EXPECT_EQ(session["deviceType"], "unknown");
    }
  }
  // Exactly one session may be current, and the loop has shown that it is not the laptop, so it is
  // the caller's.
  EXPECT_EQ(current, 1);

  EXPECT_TRUE(is_error_body(call_as(ada.access_token, "DELETE", "/v1/sessions/no-such-session"), 404,
                            "sessions.session.not_found"));
  auto other = new_learner("grace");
  // The same status as for an id that does not exist, so the answer does not reveal that the
  // session is real.
  EXPECT_EQ(
      call_as(other.access_token, "DELETE", "/v1/sessions/" + device["sessionId"].get<std::string>()).status,
      404)
      << "another learner's session is not theirs to end";

  EXPECT_EQ(
      call_as(ada.access_token, "DELETE", "/v1/sessions/" + device["sessionId"].get<std::string>()).status,
      204);
  // Ending a session takes effect at once: its access token is refused although no time has
  // passed, and its refresh token gives no new one.
  EXPECT_EQ(call_as(laptop.access_token, "GET", "/v1/sessions").status, 401);
  EXPECT_EQ(refresh(laptop.refresh_token).status, 400);
}

TEST_F(account_resources_test, ending_other_sessions_keeps_the_calling_one) {
  auto second = sign_in_again("ada");
  auto third = sign_in_again("ada");
  // Ada has three sessions by now, the fixture's and these two; calling from the second ends the
  // other two.
  EXPECT_EQ(data_of(second.access_token, "DELETE", "/v1/sessions/others")["revokedCount"], 2);
  EXPECT_EQ(call_as(ada.access_token, "GET", "/v1/sessions").status, 401);
  EXPECT_EQ(call_as(third.access_token, "GET", "/v1/sessions").status, 401);
  EXPECT_EQ(data_of(second.access_token, "GET", "/v1/sessions").size(), 1u);
  // With nothing left to end, the call still succeeds and reports zero.
  EXPECT_EQ(data_of(second.access_token, "DELETE", "/v1/sessions/others")["revokedCount"], 0);
}

TEST_F(account_resources_test, the_login_history_holds_every_attempt_newest_first) {
  // The steps put the three attempts at 0, 10 and 20 seconds: the fixture's sign-in, the wrong
  // password and the new sign-in. Without them the attempts could share a time and their order
  // would not be tested.
  advance_clock(10);
  sign_in("ada", "wrong password");
  advance_clock(10);
  auto later = sign_in_again("ada");
  auto history = data_of(later.access_token, "GET", "/v1/sessions/login-history");
  ASSERT_EQ(history.size(), 3u);
  EXPECT_EQ(history[0]["status"], "success");
  // Read with the newest token, so only the last sign-in is the current session; a failed attempt
  // belongs to none.
  EXPECT_EQ(history[0]["isCurrentSession"], true);
  EXPECT_EQ(history[1]["status"], "failed");
  EXPECT_EQ(history[1]["isCurrentSession"], false);
  EXPECT_EQ(history[2]["status"], "success");
  EXPECT_EQ(history[2]["isCurrentSession"], false);
  // The oldest entry is the fixture's sign-in, and the clock has moved twice by ten seconds since.
  EXPECT_EQ(history[2]["occurredAt"], iso8601(now() - 20));
}

TEST_F(account_resources_test, notifications_are_marked_read_by_id_or_all_at_once) {
  auto grace = new_learner("grace");
  std::vector<std::string> ids;
  {
    // Notifications are written straight to the database; the block ends the handle's life before
    // the requests begin.
    auto db = app().database().acquire();
    for (int i = 0; i < 3; ++i) {
      // Each one is a second later than the one before, so `ids[2]` is the newest.
      ids.push_back(add_notification(*db, ada.learner_id, "capture_digest", {{"count", i + 1}}, now() + i));
    }
    // Grace's single notification is the control: her unread count must stay at 1 through all of
    // ada's calls.
    add_notification(*db, grace.learner_id, "capture_digest", {{"count", 9}}, now());
  }
  auto listed = data_of(ada.access_token, "GET", "/v1/notifications");
  EXPECT_EQ(listed["unreadCount"], 3);
  ASSERT_EQ(listed["notifications"].size(), 3u);
  EXPECT_EQ(listed["notifications"][0]["id"], ids[2]) << "newest first";
  EXPECT_EQ(listed["notifications"][0]["readAt"], nullptr);

  // An id that does not exist is passed over without an error, and the known one still counts:
  // three unread become two.
  nlohmann::json some = {{"notificationIds", {ids[0], "unknown-id"}}};
  EXPECT_EQ(data_of(ada.access_token, "PATCH", "/v1/notifications/read", some.dump())["unreadCount"], 2);
  // A null list is a mistake, never "mark them all".
  EXPECT_TRUE(is_error_body(
      call_as(ada.access_token, "PATCH", "/v1/notifications/read", R"({"notificationIds": null})"), 400,
      "common.invalid_field"));
  // Read again to show that the refused request changed nothing.
  EXPECT_EQ(data_of(ada.access_token, "GET", "/v1/notifications")["unreadCount"], 2);
  // Another learner's ids mark nothing of theirs.
  nlohmann::json foreign = {{"notificationIds", {ids[1]}}};
  // The call succeeds, but the count is grace's own and has not moved.
  EXPECT_EQ(data_of(grace.access_token, "PATCH", "/v1/notifications/read", foreign.dump())["unreadCount"], 1);
  // Leaving the list out is what marks them all, unlike the null above.
  EXPECT_EQ(data_of(ada.access_token, "PATCH", "/v1/notifications/read", "{}")["unreadCount"], 0);
  EXPECT_EQ(data_of(grace.access_token, "GET", "/v1/notifications")["unreadCount"], 1);
  EXPECT_TRUE(is_error_body(
      call_as(ada.access_token, "PATCH", "/v1/notifications/read", R"({"notificationIds": "x"})"), 400,
      "common.invalid_field"));
}

// Only a JSON object is accepted: an array is valid JSON and still refused, as is text that does
// not parse. An empty token in the table means that the request is sent without one.
TEST_F(account_resources_test, a_lock_screen_question_is_asked_for_with_an_object_body) {
  struct request_case {
    std::string token;
    const char* body;
    int status;
  };
  const request_case cases[] = {
      {ada.access_token, "{}", 204},
      {ada.access_token, "[]", 400},
      {ada.access_token, "not json", 400},
      {"", "{}", 401},
  };
  for (const auto& c : cases) {
    auto answer = c.token.empty()
                      ? call("POST", "/v1/notifications/lock-screen-practice", c.body)
                      : call_as(c.token, "POST", "/v1/notifications/lock-screen-practice", c.body);
    EXPECT_EQ(answer.status, c.status) << c.body << (c.token.empty() ? " without a token" : "");
  }
}

TEST_F(account_resources_test, a_pairing_code_is_claimed_once_within_two_minutes) {
  auto code = new_pairing_code();
  // Three characters, a separator and three more. The slicing below depends on this length, so a
  // different one ends the test.
  ASSERT_EQ(code.size(), 7u);
  // Typed as the learner reads it: lower case, another separator, spaces around.
  std::string typed = " " + code.substr(0, 3) + "·" + code.substr(4) + " ";
  // The cast to `unsigned char` is needed because the middle dot is made of bytes above 127, and
  // `std::tolower` is undefined for negative values.
  for (auto& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto key = data_of(ada.access_token, "POST", "/v1/capture-keys/pairings/" + typed + "/claim");
  EXPECT_EQ(key["label"], "Firefox on Linux");
  EXPECT_EQ(key["lastUsedAt"], nullptr);
  // Compares the whole list, so the claim's answer and the listing must describe the key in the
  // same way.
  EXPECT_EQ(data_of(ada.access_token, "GET", "/v1/capture-keys"), nlohmann::json::array({key}));

  auto grace = new_learner("grace");
  auto expiring = new_pairing_code();
  // Moves the clock by exactly the lifetime, which shows that the limit is exclusive: a code of
  // that age is already refused.
  advance_clock(pairing_code_seconds);
  // The refusals share one error, so a learner cannot tell a code that once existed from one that
  // never did. Grace makes four failed claims here; lowering `failed_pairing_claims` below four
  // could turn the later ones into 429.
  for (const auto& refused : {code, expiring, std::string("NOPE00"), std::string("--")}) {
    auto answer = call_as(grace.access_token, "POST", "/v1/capture-keys/pairings/" + refused + "/claim");
    EXPECT_TRUE(is_error_body(answer, 400, "vocabulary.capture_key.not_accepted")) << refused;
  }
  EXPECT_EQ(data_of(grace.access_token, "GET", "/v1/capture-keys"), nlohmann::json::array());

  auto key_path = "/v1/capture-keys/" + key["id"].get<std::string>();
  // Grace's attempt comes first, while the key still exists, so her 404 is about ownership.
  EXPECT_EQ(call_as(grace.access_token, "DELETE", key_path).status, 404);
  EXPECT_EQ(call_as(ada.access_token, "DELETE", key_path).status, 204);
  EXPECT_EQ(data_of(ada.access_token, "GET", "/v1/capture-keys"), nlohmann::json::array());
  // A second deletion finds nothing and says so, instead of repeating the 204.
  EXPECT_TRUE(
      is_error_body(call_as(ada.access_token, "DELETE", key_path), 404, "vocabulary.capture_key.not_found"));
}

// A code is six characters: a learner who keeps guessing is stopped for a while, and the code
// a browser is showing cannot be claimed by a stranger in the meantime.
TEST_F(account_resources_test, wrong_pairing_code_claims_are_throttled_per_learner) {
  auto code = new_pairing_code();
  auto grace = new_learner("grace");
  auto claim = [&](const signed_in& who, const std::string& typed) {
    return call_as(who.access_token, "POST", "/v1/capture-keys/pairings/" + typed + "/claim");
  };
  for (int i = 0; i < failed_pairing_claims; ++i) {
    // Each guess differs in its fourth character, "ZZZAZZ", then "ZZZBZZ" and so on, which stays
    // within the letters up to 26 guesses.
    auto guess = std::string("ZZZ") + static_cast<char>('A' + i) + "ZZ";
    EXPECT_TRUE(is_error_body(claim(grace, guess), 400, "vocabulary.capture_key.not_accepted")) << i;
  }
  // Grace now sends the right code. The 429 shows that the limit is checked before the code is,
  // and ada's claim below shows that the stopped attempt did not use it up.
  auto stopped = claim(grace, code);
  EXPECT_TRUE(is_error_body(stopped, 429, "common.too_many_requests")) << stopped.body;
  EXPECT_TRUE(find_param(stopped.headers, "Retry-After"));
  EXPECT_EQ(claim(ada, code).status, 200) << "another learner is not held up";
}

TEST_F(account_resources_test, feedback_and_reports_are_checked_and_stored) {
  // One character over the limit; the table also holds a message of exactly 500, which is
  // accepted.
  std::string long_message(501, 'x');
  struct submission_case {
    const char* path;
    nlohmann::json body;
    int status;
  };
  const nlohmann::json snapshot = {{"word", "serendipity"}, {"level", "c1"}};
  // Most refused rows break a single rule: length, an unknown sentiment, a blank message or a
  // snapshot that is not an object. "answer_key_incorrect" appears twice because it depends on the
  // target: it is accepted for an exercise item and refused for a vocabulary entry. An empty
  // snapshot object is enough.
  const submission_case cases[] = {
      {"/v1/feedback", {{"sentiment", "love"}, {"category", "ui"}, {"message", "Lovely"}}, 201},
      {"/v1/feedback", {{"sentiment", "love"}, {"category", "ui"}, {"message", std::string(500, 'x')}}, 201},
      {"/v1/feedback", {{"sentiment", "love"}, {"category", "ui"}, {"message", long_message}}, 400},
      {"/v1/feedback", {{"sentiment", "angry"}, {"category", "ui"}, {"message", "Hm"}}, 400},
      {"/v1/feedback", {{"sentiment", "good"}, {"category", "ui"}, {"message", "   "}}, 400},
      {"/v1/reports",
       {{"targetType", "vocabulary"},
        {"targetId", "w1"},
        {"targetSnapshot", snapshot},
        {"issueType", "definition"},
        {"description", "Wrong sense"},
        {"suggestion", "  "}},
       201},
      {"/v1/reports",
       {{"targetType", "exercise_item"},
        {"targetId", "i1"},
        {"targetSnapshot", nlohmann::json::object()},
        {"issueType", "answer_key_incorrect"},
        {"description", "Both fit"},
        {"suggestion", "Accept both"}},
       201},
      {"/v1/reports",
       {{"targetType", "vocabulary"},
        {"targetId", "w1"},
        {"targetSnapshot", snapshot},
        {"issueType", "answer_key_incorrect"},
        {"description", "x"}},
       400},
      {"/v1/reports",
       {{"targetType", "vocabulary"},
        {"targetId", "w1"},
        {"targetSnapshot", snapshot},
        {"issueType", "other"},
        {"description", std::string(401, 'x')}},
       400},
      {"/v1/reports",
       {{"targetType", "vocabulary"},
        {"targetId", "w1"},
        {"targetSnapshot", "word"},
        {"issueType", "other"},
        {"description", "x"}},
       400},
  };
  // Counts the accepted rows as they pass, so the database check below follows the table when
  // cases are added.
  int stored = 0;
  for (const auto& c : cases) {
    auto answer = call_as(ada.access_token, "POST", c.path, c.body.dump());
    EXPECT_EQ(answer.status, c.status) << c.path << " " << c.body << ": " << answer.body;
    if (c.status == 201) {
      ++stored;
      EXPECT_FALSE(json_of(answer)["data"]["id"].get<std::string>().empty());
    } else {
      EXPECT_TRUE(is_error_body(answer, 400, "common.invalid_field")) << c.body;
    }
  }
  auto db = app().database().acquire();
  // The first column adds up both tables, which shows that refused submissions left no row. The
  // second counts reports without a suggestion.
  auto q = db->prepare(
      "SELECT (SELECT count(*) FROM feedback) + (SELECT count(*) FROM content_report), "
      "(SELECT count(*) FROM content_report WHERE suggestion IS NULL)");
  q->step();
  EXPECT_EQ(q->integer(0), stored);
  // Of the two accepted reports, one has a suggestion of two spaces and the other real text.
  // Another accepted report without a suggestion would raise this number.
  EXPECT_EQ(q->integer(1), 1) << "a blank suggestion is stored as none";
}

// Ada and grace get the same kinds of data, then only ada's account is deleted. Checking both
// sides catches a deletion that misses a table as well as one that forgets to limit itself to one
// learner.
TEST_F(account_resources_test, deleting_the_account_leaves_nothing_of_the_learner) {
  auto grace = new_learner("grace");
  for (const auto& who : {ada, grace}) {
    call_as(who.access_token, "PATCH", "/v1/preferences", R"({"targetLanguage": "fr", "themeMode": "dark"})");
    call_as(who.access_token, "POST", "/v1/feedback",
            R"({"sentiment": "good", "category": "ui", "message": "ok"})");
    call_as(who.access_token, "POST", "/v1/capture-keys/pairings/" + new_pairing_code() + "/claim");
    call_as(who.access_token, "POST", "/v1/notifications/devices",
            R"({"pushToken": "t", "platform": "linux"})");
    auto db = app().database().acquire();
    add_notification(*db, who.learner_id, "system", {{"title", "Hello"}}, now());
  }
  // Adds a failed attempt and a second session, so the deletion has more than one sign-in to
  // clear.
  sign_in("ada", "wrong password");
  auto second_device = sign_in_again("ada");

  EXPECT_EQ(call_as(ada.access_token, "DELETE", "/v1/account").status, 204);

  // Every table that names a learner, whoever added it, holds no row of ada's.
  auto db = app().database().acquire();
  // Finds the tables by their `learner_id` column instead of a fixed list, so a table added later
  // is covered without touching this test, provided that it uses this column name.
  auto tables = db->prepare(
      "SELECT m.name FROM sqlite_master m JOIN pragma_table_info(m.name) c ON c.name = 'learner_id' "
      "WHERE m.type = 'table'");
  int checked = 0;
  std::int64_t grace_rows = 0;
  while (tables->step()) {
    // SQL cannot bind a table name as a parameter, so it is quoted and joined into the text, while
    // the learner's id is bound.
    auto name = tables->text(0);
    // Table names come from the schema itself, never from outside.
    auto rows = db->prepare("SELECT count(*) FROM \"" + name + "\" WHERE learner_id = :learner");
    rows->bind(":learner", ada.learner_id);
    rows->step();
    EXPECT_EQ(rows->integer(0), 0) << name;
    auto others = db->prepare("SELECT count(*) FROM \"" + name + "\" WHERE learner_id = :learner");
    others->bind(":learner", grace.learner_id);
    others->step();
    grace_rows += others->integer(0);
    ++checked;
  }
  // Guards against an empty pass: if the schema query matched nothing, the loop would check
  // nothing and still succeed.
  EXPECT_GE(checked, 8);
  EXPECT_GE(grace_rows, 6) << "the other learner keeps everything";
  // The learner's own row is matched by `id`, so it is checked apart from the loop.
  auto learner = db->prepare("SELECT count(*) FROM learner WHERE id = :id");
  learner->bind(":id", ada.learner_id);
  learner->step();
  EXPECT_EQ(learner->integer(0), 0);

  // Access tokens issued before the deletion are refused on both devices, with no wait for them to
  // expire.
  for (const auto& token : {ada.access_token, second_device.access_token}) {
    EXPECT_TRUE(is_error_body(call_as(token, "GET", "/v1/preferences"), 401, "common.unauthorized"));
  }
  EXPECT_EQ(refresh(ada.refresh_token).status, 400);
  EXPECT_EQ(refresh(second_device.refresh_token).status, 400);
  // The right password no longer signs in, since there is no account behind it.
  EXPECT_EQ(sign_in("ada", "correct horse").status, 401);
  EXPECT_EQ(data_of(grace.access_token, "GET", "/v1/preferences")["themeMode"], "dark");
  EXPECT_EQ(data_of(grace.access_token, "GET", "/v1/capture-keys").size(), 1u);
}

// Anyone may ask for a pairing code, so the endpoint takes only what the extension sends
// (JSON, which a page elsewhere cannot post without the browser asking first) and keeps a
// bounded number of codes waiting.
TEST_F(account_resources_test, pairing_codes_are_asked_for_in_json_and_bounded) {
  for (const char* type : {"", "text/plain", "application/x-www-form-urlencoded", "multipart/form-data"}) {
    header_map headers;
    // The empty entry stands for a request without the header at all, not for one with an empty
    // value.
    if (*type) headers.emplace("Content-Type", type);
    auto answer = call("POST", "/extension/pairings", R"({"label": "Evil"})", headers);
    EXPECT_TRUE(is_error_body(answer, 415, "common.unsupported_media_type")) << "'" << type << "'";
  }
  // The media type is compared without regard to case and its parameters are ignored. An empty
  // body is accepted too. This request leaves the first code waiting.
  EXPECT_EQ(
      call("POST", "/extension/pairings", "", {{"Content-Type", "Application/JSON; charset=utf-8"}}).status,
      201);

  // Starts at 1 because the request above already took a place: with a limit of 3 this would add
  // two more, and the next request is the first one over.
  for (int i = 1; i < max_waiting_pairing_codes; ++i) new_pairing_code();
  auto full = call("POST", "/extension/pairings", "{}", {{"Content-Type", "application/json"}});
  EXPECT_TRUE(is_error_body(full, 429, "common.too_many_requests"));
  // The clock has not moved since the first code, so the wait is a code's whole lifetime.
  EXPECT_EQ(find_param(full.headers, "Retry-After"), std::to_string(pairing_code_seconds));

  // Expired codes are forgotten, which makes room again.
  advance_clock(pairing_code_seconds);
  new_pairing_code();
  auto db = app().database().acquire();
  auto q = db->prepare("SELECT count(*) FROM pairing_code");
  ASSERT_TRUE(q->step());
  // One row exactly: the expired codes were deleted, not merely left out of the count of those
  // waiting.
  EXPECT_EQ(q->integer(0), 1);
}

}  // namespace
}  // namespace korvel::service::testing
