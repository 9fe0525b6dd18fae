/*
 * Drives the saved-phrase endpoints through service calls and checks statuses, error bodies and
 * what is stored afterwards. The fixture's helpers send a request as a signed-in learner, check
 * the status and unwrap the data member, so a test reads as a run of learner actions. The
 * learner's language preferences decide which profile a phrase is saved to and listed from, so a
 * language switch has to come before the saves and lists it is meant to affect.
 */
#include <string>
#include <vector>

#include "service_fixture.hpp"

namespace korvel::service::testing {
namespace {

using nlohmann::json;

// The defaults make a rendering the service accepts, so a test names only the member it varies;
// the refusal test passes a bad kind or register through the same parameters.
json rendering_body(const std::string& text, const std::string& kind = "fixed",
                    const std::string& register_name = "neutral") {
  return {{"text", text}, {"kind", kind}, {"register", register_name}, {"literalness", "natural_paraphrase"}};
}

class phrases_test : public service_fixture {
 public:
  // Runs after the base fixture is constructed, so new_learner can rely on it. GoogleTest builds a
  // new fixture object for each test, and ada is created anew with it.
  signed_in ada = new_learner("ada");

  // A null body goes out as an empty string, because dump would turn it into the text "null". An
  // empty object is not null and is still sent as {}.
  http_response as(const signed_in& who, const std::string& method, const std::string& path,
                   const json& body = nullptr) {
    return call_as(who.access_token, method, path, body.is_null() ? "" : body.dump());
  }
  void learn(const signed_in& who, const std::string& target, const std::string& native) {
    auto answer =
        as(who, "PATCH", "/v1/preferences", {{"targetLanguage", target}, {"nativeLanguage", native}});
    // A fatal assertion leaves only this helper; the calling test goes on and fails again further
    // down.
    ASSERT_EQ(answer.status, 200) << answer.body;
  }
  // The body names no languages: they come from the learner's preferences. A null who means ada.
  // The status check is EXPECT because ASSERT cannot be used in a function that returns a value.
  json save(const std::string& source, const std::vector<json>& renderings, const signed_in* who = nullptr) {
    auto answer = as(who ? *who : ada, "POST", "/v1/user-phrases",
                     {{"sourceText", source}, {"function", "greeting"}, {"renderings", renderings}});
    EXPECT_EQ(answer.status, 201) << answer.body;
    return json_of(answer)["data"];
  }
  // Uses call directly because as() takes no query parameters. The texts keep the order of the
  // response, so callers can compare order as well as content.
  std::vector<std::string> listed(const param_list& query, const signed_in* who = nullptr) {
    auto answer = call("GET", "/v1/user-phrases", "",
                       {{"Authorization", "Bearer " + (who ? *who : ada).access_token}}, query);
    EXPECT_EQ(answer.status, 200) << answer.body;
    std::vector<std::string> texts;
    auto body = json_of(answer);  // kept: the loop below walks a part of it
    for (const auto& phrase : body["data"]) texts.push_back(phrase["sourceText"]);
    return texts;
  }
};

TEST_F(phrases_test, a_saved_phrase_reads_back_and_its_rendering_in_use_can_change) {
  learn(ada, "de", "en");
  auto saved =
      save("Good morning", {rendering_body("Guten Morgen!"), rendering_body("Morgen!", "fixed", "informal")});
  EXPECT_EQ(saved["sourceLanguage"], "en");
  EXPECT_EQ(saved["targetLanguage"], "de");
  EXPECT_EQ(saved["selectedIndex"], 0);
  auto id = saved["id"].get<std::string>();

  auto read = as(ada, "GET", "/v1/user-phrases/" + id);
  ASSERT_EQ(read.status, 200);
  // Compares the whole object, so the reply to the save and a later read must agree in every
  // member.
  EXPECT_EQ(json_of(read)["data"], saved);

  auto chosen = as(ada, "PATCH", "/v1/user-phrases/" + id + "/selection", {{"selectedIndex", 1}});
  ASSERT_EQ(chosen.status, 200) << chosen.body;
  EXPECT_EQ(json_of(chosen)["data"]["selectedIndex"], 1);
  // Reads the phrase again, since the reply to the PATCH alone would not show that the choice was
  // stored.
  EXPECT_EQ(json_of(as(ada, "GET", "/v1/user-phrases/" + id))["data"]["selectedIndex"], 1);
  // The filters look at the rendering in use.
  EXPECT_EQ(listed({{"register", "informal"}}), std::vector<std::string>{"Good morning"});

  // With two renderings the valid indexes are 0 and 1, so 2 is one past the end. The string "1" is
  // refused although its number would be in range, and an empty object lacks the member.
  for (const auto& bad : {json{{"selectedIndex", 2}}, json{{"selectedIndex", -1}},
                          json{{"selectedIndex", "1"}}, json::object()}) {
    EXPECT_TRUE(is_error_body(as(ada, "PATCH", "/v1/user-phrases/" + id + "/selection", bad), 400))
        << bad.dump();
  }
  // Still 1 after four refusals: a refused change leaves the earlier choice in place.
  EXPECT_EQ(json_of(as(ada, "GET", "/v1/user-phrases/" + id))["data"]["selectedIndex"], 1);

  // A new phrase has no history yet.
  auto log = as(ada, "GET", "/v1/practice/phrases/" + id + "/log");
  ASSERT_EQ(log.status, 200) << log.body;
  // The extra parentheses keep the preprocessor from splitting the braced list at its commas into
  // several macro arguments.
  EXPECT_EQ(json_of(log)["data"],
            (json{{"reviews", json::array()}, {"nextDueAt", nullptr}, {"missCount", 0}, {"currentBox", 1}}));

  ASSERT_EQ(as(ada, "DELETE", "/v1/user-phrases/" + id).status, 204);
  EXPECT_TRUE(is_error_body(as(ada, "GET", "/v1/user-phrases/" + id), 404, "phrasebook.phrase.not_found"));
  EXPECT_TRUE(is_error_body(as(ada, "GET", "/v1/practice/phrases/" + id + "/log"), 404));
  // A second delete is answered with 404, not with 204 again.
  EXPECT_TRUE(is_error_body(as(ada, "DELETE", "/v1/user-phrases/" + id), 404));
}

// Another learner's phrase gives 404, the same status as an id that is not a number, so the status
// does not tell bob that the phrase exists.
TEST_F(phrases_test, a_phrase_is_its_learners_alone) {
  auto id = save("Thank you", {rendering_body("Danke")})["id"].get<std::string>();
  auto bob = new_learner("bob");
  for (const auto& [method, path] :
       std::vector<std::pair<std::string, std::string>>{{"GET", "/v1/user-phrases/" + id},
                                                        {"DELETE", "/v1/user-phrases/" + id},
                                                        {"GET", "/v1/practice/phrases/" + id + "/log"},
                                                        {"GET", "/v1/user-phrases/not-a-number"}}) {
    EXPECT_TRUE(is_error_body(as(bob, method, path), 404)) << method << " " << path;
  }
  // Index 0 is valid for this phrase, so the range check cannot be what refuses the request.
  EXPECT_TRUE(
      is_error_body(as(bob, "PATCH", "/v1/user-phrases/" + id + "/selection", {{"selectedIndex", 0}}), 404));
  EXPECT_TRUE(listed({}, &bob).empty());
  // Also shows that bob's DELETE above removed nothing.
  EXPECT_EQ(listed({}), std::vector<std::string>{"Thank you"});
}

TEST_F(phrases_test, the_list_follows_the_active_profile_filters_and_pages) {
  learn(ada, "de", "en");
  save("See you", {rendering_body("Bis dann", "fixed", "informal")});
  save("I would be grateful if", {rendering_body("Ich wäre Ihnen dankbar, wenn …", "frame", "formal")});
  save("Good evening", {rendering_body("Guten Abend!")});
  // The French phrase has the same source text as a German one. While French is active only that
  // one is listed; after the switch back the three German ones return without it.
  learn(ada, "fr", "en");
  save("Good evening", {rendering_body("Bonsoir !")});
  EXPECT_EQ(listed({}), std::vector<std::string>{"Good evening"});
  learn(ada, "de", "en");

  EXPECT_EQ(listed({}), (std::vector<std::string>{"Good evening", "I would be grateful if", "See you"}));
  EXPECT_EQ(listed({{"kind", "frame"}}), std::vector<std::string>{"I would be grateful if"});
  EXPECT_EQ(listed({{"register", "informal"}}), std::vector<std::string>{"See you"});
  EXPECT_EQ(listed({{"search", "ABEND"}}),
            std::vector<std::string>{"Good evening"});  // a rendering, any case
  EXPECT_EQ(listed({{"search", "grateful"}}), std::vector<std::string>{"I would be grateful if"});
  // save sends "greeting" for each phrase, so this filter matches all three.
  EXPECT_EQ(listed({{"function", "greeting"}}).size(), 3u);
  EXPECT_TRUE(listed({{"function", "farewell"}}).empty());
  EXPECT_EQ(listed({{"search", "%"}}), std::vector<std::string>{});  // no pattern characters

  auto page = call("GET", "/v1/user-phrases", "", {{"Authorization", "Bearer " + ada.access_token}},
                   {{"page", "2"}, {"limit", "2"}});
  ASSERT_EQ(page.status, 200);
  // Three phrases at two a page leave one for page 2. The total counts the matches over all pages,
  // not those on this page.
  EXPECT_EQ(json_of(page)["pagination"], (json{{"page", 2}, {"limit", 2}, {"total", 3}}));
  EXPECT_EQ(json_of(page)["data"].size(), 1u);

  // An unknown kind is an error, not a filter that matches nothing.
  EXPECT_TRUE(is_error_body(call("GET", "/v1/user-phrases", "",
                                 {{"Authorization", "Bearer " + ada.access_token}}, {{"kind", "idiom"}}),
                            400));
}

TEST_F(phrases_test, save_bodies_that_are_refused) {
  const json good = rendering_body("Hallo");
  for (const auto& body : {
           json{{"function", ""}, {"renderings", {good}}},                // no source text
           json{{"sourceText", "  "}, {"renderings", {good}}},            // blank
           json{{"sourceText", "Hello"}},                                 // no renderings
           json{{"sourceText", "Hello"}, {"renderings", json::array()}},  // none chosen
           json{{"sourceText", "Hello"}, {"renderings", {rendering_body("Hallo", "idiom")}}},  // unknown kind
           json{{"sourceText", "Hello"}, {"renderings", {rendering_body("Hallo", "fixed", "rude")}}},
           json{{"sourceText", "Hello"}, {"renderings", {json{{"text", "Hallo"}}}}},  // members missing
           json{{"sourceText", "Hello"}, {"renderings", {"Hallo"}}},
           json{{"sourceText", "Hello"}, {"function", 3}, {"renderings", {good}}},
       }) {
    EXPECT_TRUE(is_error_body(as(ada, "POST", "/v1/user-phrases", body), 400)) << body.dump();
  }
  // None of the nine refused bodies left a phrase behind.
  EXPECT_TRUE(listed({}).empty());
  // Optional members are kept; members a rendering does not have are not.
  auto extra = good;
  extra["backTranslation"] = "hello";
  extra["whenToUse"] = "any time of day";
  extra["secret"] = "dropped";
  // save expects 201, so an unknown member is dropped without the request being refused.
  auto saved = save("Hello", {extra});
  EXPECT_EQ(saved["renderings"][0]["backTranslation"], "hello");
  EXPECT_FALSE(saved["renderings"][0].contains("secret"));
}

}  // namespace
}  // namespace korvel::service::testing
