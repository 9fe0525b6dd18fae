/*
 * Signs in a learner and calls the word and phrase analysis endpoints, each in a streamed and a
 * plain form. A streamed answer goes through events_of, which drains it and cuts it into named
 * events with parsed JSON; a plain one is read with json_of. The learner's preferences decide the
 * languages, so a test that depends on them sets them before it asks for an analysis. A failure is
 * checked as an error event inside a stream and as an error body with its own status.
 */
#include <string>
#include <vector>

#include "service_fixture.hpp"

namespace korvel::service::testing {
namespace {

using nlohmann::json;

struct event {
  std::string name;
  json data;
};

// Runs a streamed answer to its end and reads its events.
std::vector<event> events_of(const http_response& answer) {
  std::string text;
  // An answer without a stream leaves the text empty and gives no events, so the size checks in
  // the tests fail before any event is indexed.
  if (answer.stream) {
    // All pieces are joined before any frame is cut, so a piece may end in the middle of a frame.
    answer.stream([&text](std::string_view piece) {
      text += piece;
      return true;
    });
  }
  std::vector<event> events;
  for (std::size_t start = 0; start < text.size();) {
    auto end = text.find("\n\n", start);
    // A tail without its closing blank line is dropped, so an unfinished last event shows up as
    // one event too few.
    if (end == std::string::npos) break;
    auto frame = text.substr(start, end - start);
    start = end + 2;
    event e;
    auto newline = frame.find('\n');
    // This has to be an EXPECT: a fatal ASSERT returns without a value, which a function returning
    // a vector can't do.
    EXPECT_TRUE(frame.starts_with("event: ")) << frame;
    // In "event: final" the prefix takes 7 characters and the newline sits at 12, so the name is
    // the 5 characters from 7.
    e.name = frame.substr(7, newline - 7);
    // The 7 skipped here are the newline and the six characters of "data: "; with the newline at
    // 12 the JSON starts at 19.
    e.data = json::parse(frame.substr(newline + 7));  // "data: " and the rest of the frame
    events.push_back(std::move(e));
  }
  return events;
}

class analysis_routes_test : public service_fixture {
 protected:
  void SetUp() override { learner = new_learner("reader"); }

  http_response post(const std::string& path, const json& body) {
    return call_as(learner.access_token, "POST", path, body.dump());
  }
  // As the program sets them: the target language makes the active learning profile.
  void set_preferences(const json& members) {
    // A failed ASSERT leaves only this helper: the test is marked as failed, but its remaining
    // lines still run.
    ASSERT_EQ(call_as(learner.access_token, "PATCH", "/v1/preferences", members.dump()).status, 200);
  }

  signed_in learner;
};

TEST_F(analysis_routes_test, streams_the_first_look_and_then_the_whole_analysis_of_a_word) {
  auto answer = post("/v1/lexicons/analyze/stream",
                     {{"word", "running"}, {"selectedText", "She was running to the station."}});
  ASSERT_EQ(answer.status, 200);
  EXPECT_EQ(answer.content_type, "text/event-stream");
  auto events = events_of(answer);
  // Fatal, because the lines below index both events.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "partial");
  EXPECT_EQ(events[0].data["lemma"], "run");
  EXPECT_EQ(events[0].data["partOfSpeech"], "verb");
  EXPECT_EQ(events[0].data["ipa"], "ɹˈʌn");
  // The missing definition is what tells the first look from the whole analysis.
  EXPECT_FALSE(events[0].data.contains("definition"));
  EXPECT_EQ(events[1].name, "final");
  EXPECT_EQ(events[1].data["lemma"], "run");
  EXPECT_FALSE(events[1].data["definition"].get<std::string>().empty());

  // A repeat answers from what was kept: the whole analysis at once.
  auto repeat = events_of(post("/v1/lexicons/analyze/stream",
                               {{"word", "running"}, {"selectedText", "She was running to the station."}}));
  ASSERT_EQ(repeat.size(), 1u);
  EXPECT_EQ(repeat[0].name, "final");
  // Compares the whole JSON value, so a kept analysis that lost or changed any member fails here.
  EXPECT_EQ(repeat[0].data, events[1].data);
}

TEST_F(analysis_routes_test, answers_the_plain_call_with_the_same_analysis_in_the_learners_languages) {
  set_preferences({{"targetLanguage", "en"}, {"nativeLanguage", "de"}});
  // "p1" is made up here, unlike the profile ids read from the service further down; the call must
  // still succeed, in the active profile's languages.
  auto answer = post("/v1/lexicons/analyze",
                     {{"word", "house"}, {"selectedText", "An old house."}, {"profileId", "p1"}});
  ASSERT_EQ(answer.status, 200);
  auto data = json_of(answer)["data"];
  EXPECT_EQ(data["lemma"], "house");
  EXPECT_FALSE(data["examples"].empty());
  EXPECT_EQ(data["translations"]["de"]["translation"], "Haus");
  EXPECT_FALSE(data["translations"].contains("en"));

  // A text in the learner's target language is read from its dictionary.
  set_preferences({{"targetLanguage", "fr"}, {"nativeLanguage", "en"}});
  auto french =
      json_of(post("/v1/lexicons/analyze", {{"word", "maison"}, {"selectedText", "La maison."}}))["data"];
  EXPECT_EQ(french["language"], "fr");
  EXPECT_EQ(french["translations"]["en"]["translation"], "house");

  // The profile the capture view names decides over the active one; one of another learner
  // or none at all leaves the active one.
  auto profiles = json_of(call_as(learner.access_token, "GET", "/v1/preferences/profiles", ""))["data"];
  // The two preference changes above should have left one profile for each target language; their
  // ids are picked out by language, and the fatal checks below stop the test if either is missing.
  std::string english_profile, french_profile;
  for (const auto& profile : profiles) {
    if (profile["targetLanguage"] == "en") english_profile = profile["id"];
    if (profile["targetLanguage"] == "fr") french_profile = profile["id"];
  }
  ASSERT_FALSE(english_profile.empty());
  ASSERT_FALSE(french_profile.empty());
  // French is the active language by now, so an English answer can only come from the profile
  // named in the body.
  auto named =
      json_of(post("/v1/lexicons/analyze",
                   {{"word", "houses"}, {"selectedText", "Old houses."}, {"profileId", english_profile}}));
  EXPECT_EQ(named["data"]["language"], "en");
  EXPECT_EQ(named["data"]["lemma"], "house");
  auto other = new_learner("someone-else");
  auto foreign = json_of(
      call_as(other.access_token, "POST", "/v1/lexicons/analyze",
              json{{"word", "house"}, {"selectedText", "A house."}, {"profileId", french_profile}}.dump()));
  EXPECT_EQ(foreign["data"]["language"], "en");  // their own active language, not this learner's French
}

TEST_F(analysis_routes_test, an_unknown_word_is_an_error_event_or_an_error_answer) {
  auto events =
      events_of(post("/v1/lexicons/analyze/stream", {{"word", "qwxzzy"}, {"selectedText", "qwxzzy"}}));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "error");
  EXPECT_EQ(events[0].data["errorCode"], "analysis.word.unknown");
  // The stream carries the status inside the event's data, where the plain call below has it as
  // the answer's own status.
  EXPECT_EQ(events[0].data["code"], 422);

  // The empty selectedText passes the body check: the answer is 422 for the word, not 400 for the
  // body.
  EXPECT_TRUE(is_error_body(post("/v1/lexicons/analyze", {{"word", "qwxzzy"}, {"selectedText", ""}}), 422,
                            "analysis.word.unknown"));
}

TEST_F(analysis_routes_test, refuses_bad_bodies_before_any_stream_begins) {
  // In order: no members, an empty word, no selectedText, a word that is a number, and a
  // selectedText of 501 characters.
  const json bodies[] = {
      json::object(),
      {{"word", ""}, {"selectedText", "x"}},
      {{"word", "house"}},
      {{"word", 7}, {"selectedText", "x"}},
      {{"word", "house"}, {"selectedText", std::string(501, 'a')}},
  };
  for (const auto& body : bodies) {
    for (const char* path : {"/v1/lexicons/analyze/stream", "/v1/lexicons/analyze"}) {
      auto answer = post(path, body);
      EXPECT_TRUE(is_error_body(answer, 400)) << path << " " << body.dump();
      // The status goes out ahead of a stream's content, so a 400 is only possible while no stream
      // is attached.
      EXPECT_FALSE(answer.stream) << path;
    }
  }
  EXPECT_TRUE(is_error_body(post("/v1/phrases/analyze/stream", {{"sourceText", "  "}}), 400));
  // Sent without a token; the body itself is well formed, so the 401 is about the missing sign-in.
  EXPECT_EQ(call("POST", "/v1/lexicons/analyze/stream", R"({"word":"house","selectedText":""})").status, 401);
}

TEST_F(analysis_routes_test, renders_a_phrase_in_the_target_language) {
  // The phrase goes into the active profile's language.
  ASSERT_EQ(call_as(learner.access_token, "PATCH", "/v1/preferences",
                    json{{"targetLanguage", "de"}, {"nativeLanguage", "en"}}.dump())
                .status,
            200);
  auto events = events_of(post("/v1/phrases/analyze/stream", {{"sourceText", "give up"}}));
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "partial");
  EXPECT_EQ(events[1].name, "final");
  EXPECT_EQ(events[1].data["sourceText"], "give up");
  EXPECT_FALSE(events[1].data["function"].get<std::string>().empty());
  ASSERT_FALSE(events[1].data["renderings"].empty());
  // The dictionary's rendering of the whole expression, not a word-by-word one.
  EXPECT_EQ(events[1].data["renderings"][0]["literalness"], "idiom_equivalent");
  EXPECT_FALSE(events[1].data["renderings"][0]["text"].get<std::string>().empty());

  auto plain = post("/v1/phrases/analyze", {{"sourceText", "give up"}});
  ASSERT_EQ(plain.status, 200);
  // The plain answer must equal the data of the stream's final event, member for member.
  EXPECT_EQ(json_of(plain)["data"], events[1].data);
}

}  // namespace
}  // namespace korvel::service::testing
