/*
 * Checks saved words from end to end: requests go through the service's HTTP interface, and the
 * answers are compared with what was sent. A payload built by word is posted by save or save_word,
 * then read back through the list, the entries or the statistics, and lemmas_of cuts a page down
 * to its lemmas in order. The tokens inside ada are shared state, which later replaces after each
 * jump of the clock. Two tests work below HTTP instead: they migrate an in-memory database part of
 * the way, insert rows in the older shape and then run the remaining steps. The last test calls
 * the time parser directly.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "db/migrations.hpp"
#include "db/sqlite.hpp"
#include "resources/words/words_model.hpp"
#include "service_fixture.hpp"

namespace korvel::service::testing {
namespace {

using nlohmann::json;

constexpr unix_seconds day = 86'400;

// GoogleTest builds a new object for each test, so ada is signed up anew and token changes made by
// one test do not reach the next.
class words_test : public service_fixture {
 public:
  // This runs while the object is being constructed, before SetUp, so the base class must be able
  // to create learners as soon as its own constructor is done.
  signed_in ada = new_learner("ada");

  // Saves a word for a learner; gives the answer.
  http_response save(const signed_in& who, const json& payload) {
    return call_as(who.access_token, "POST", "/v1/vocabularies", payload.dump());
  }
  // Saves a word and gives its id, failing the test when the save is refused.
  std::string save_word(const json& payload, const signed_in* who = nullptr) {
    // A null pointer stands for ada. A default argument cannot name a non-static member, so ada
    // cannot be the default herself.
    auto answer = save(who ? *who : ada, payload);
    // 201 means a new copy and 200 a repeated save. ASSERT macros need a void function, so a
    // refusal is recorded here and the id is still read afterwards.
    EXPECT_TRUE(answer.status == 201 || answer.status == 200) << answer.body;
    return json_of(answer)["data"]["id"];
  }
  // Returns the whole answer, so callers can look at the pagination as well as the data. The query
  // is a list of pairs rather than a map because a name may appear twice, as with two cefrLevel
  // values.
  json list(const param_list& query, const signed_in* who = nullptr) {
    auto answer = call("GET", "/v1/user-vocabularies", "",
                       {{"Authorization", "Bearer " + (who ? *who : ada).access_token}}, query);
    EXPECT_EQ(answer.status, 200) << answer.body;
    return json_of(answer);
  }
  std::vector<std::string> lemmas_of(const json& page) {
    std::vector<std::string> lemmas;
    // The order of the page is kept, so comparing the result also checks sorting.
    for (const auto& word : page["data"]) lemmas.push_back(word["vocabulary"]["lemma"]);
    return lemmas;
  }
  // Moves the clock on; the learner's access token would have run out, so it is refreshed.
  void later(unix_seconds seconds) {
    // The clock moves first, so the new tokens are issued at the new time and their lifetime
    // starts after the jump.
    advance_clock(seconds);
    auto tokens = json_of(refresh(ada.refresh_token));
    ada.access_token = tokens.value("access_token", "");
    // The refresh token is replaced too, because the next call of later must present the one from
    // this answer. A missing token becomes empty text, and the requests that follow then fail.
    ada.refresh_token = tokens.value("refresh_token", "");
  }
  void set_target_language(const signed_in& who, const std::string& language) {
    auto answer =
        call("PATCH", "/v1/preferences", json{{"targetLanguage", language}}.dump(),
             {{"Authorization", "Bearer " + who.access_token}, {"Content-Type", "application/json"}});
    // Integer division accepts each 2xx status. A failed ASSERT leaves this helper only; the
    // calling test goes on.
    ASSERT_EQ(answer.status / 100, 2) << answer.body;
  }
  // The id of the learner's profile for `language`, made the active one.
  std::string profile_id(const signed_in& who, const std::string& language) {
    // This changes more than the profile: the learner's list, entries and statistics are limited
    // to this language from here on.
    set_target_language(who, language);
    auto profiles = json_of(call_as(who.access_token, "GET", "/v1/preferences/profiles"))["data"];
    for (const auto& profile : profiles) {
      if (profile["targetLanguage"] == language) return profile["id"];
    }
    // The failure is recorded and an empty id is returned, so the caller still runs to its end.
    ADD_FAILURE() << "no profile for " << language;
    return {};
  }
};

// Builds a German noun. Members in more are added or replace the defaults at the top level, so a
// test spells out just what matters to it; French words are written out in full instead.
json word(const std::string& lemma, json more = json::object()) {
  json payload = {{"language", "de"}, {"lemma", lemma}, {"partOfSpeech", "noun"}};
  payload.update(more);
  return payload;
}

TEST_F(words_test, a_saved_word_reads_back_with_its_analysis_and_capture) {
  // Several values are sent in a loose form on purpose: "A1" must come back as "a1", " Food " as
  // "food", and the text "true" as a real flag.
  json payload = word("Hund", {{"profileId", profile_id(ada, "de")},
                               {"cefrLevel", "A1"},
                               {"context", " Food "},
                               {"informal", "true"},
                               {"translations", {{"en", {{"translation", "dog"}}}}},
                               {"pronunciations", json::array({{{"ipa", "hʊnt"}}})},
                               {"sourceText", "Der Hund schläft."},
                               {"captureSource",
                                {{"captureSurface", "desktop"},
                                 {"sourceUrl", "https://www.youtube.com/watch?v=1"},
                                 {"sourceHost", "www.youtube.com"},
                                 {"sourcePlatform", "youtube"}}}});
  auto answer = save(ada, payload);
  ASSERT_EQ(answer.status, 201) << answer.body;
  auto saved = json_of(answer)["data"];
  // An exact match holds only while the test clock stands still between the save and this check.
  EXPECT_EQ(saved["createdAt"], iso8601(now()));
  EXPECT_EQ(saved["sourcePlatform"], "youtube");
  EXPECT_EQ(saved["sourceUrl"], "https://www.youtube.com/watch?v=1");
  EXPECT_EQ(saved["vocabulary"]["lemma"], "Hund");
  EXPECT_EQ(saved["vocabulary"]["cefrLevel"], "a1");
  EXPECT_EQ(saved["vocabulary"]["context"], "food");
  EXPECT_EQ(saved["vocabulary"]["informal"], true);
  EXPECT_EQ(saved["vocabulary"]["translations"]["en"]["translation"], "dog");
  EXPECT_EQ(saved["vocabulary"]["sourceText"], "Der Hund schläft.");
  // Two ids are in play: the learner's copy has one, and the entry it points to has another. The
  // entry's id appears both beside and inside the vocabulary object, and the two must agree.
  EXPECT_EQ(saved["vocabularyId"], saved["vocabulary"]["id"]);

  // The copy's own id is used in the path. The whole object is compared, so saving and reading
  // must build the same shape.
  auto read = call_as(ada.access_token, "GET", "/v1/user-vocabularies/" + saved["id"].get<std::string>());
  ASSERT_EQ(read.status, 200);
  EXPECT_EQ(json_of(read)["data"], saved);
}

TEST_F(words_test, saving_the_same_word_again_keeps_one_copy) {
  auto first = save(ada, word("Hund", {{"sourceText", "Der Hund."}}));
  // A minute is short enough for the access token to stay valid, so the clock is moved without a
  // refresh.
  advance_clock(60);
  auto again = save(ada, word("Hund", {{"sourceText", "Ein anderer Satz."}, {"definition", "a dog"}}));
  ASSERT_EQ(first.status, 201);
  ASSERT_EQ(again.status, 200) << again.body;
  EXPECT_EQ(json_of(again)["data"]["id"], json_of(first)["data"]["id"]);
  EXPECT_EQ(list({})["pagination"]["total"], 1);
  // The learner's entry gains what it lacked; their passage stays the first one.
  EXPECT_EQ(json_of(again)["data"]["vocabulary"]["definition"], "a dog");
  EXPECT_EQ(json_of(again)["data"]["vocabulary"]["sourceText"], "Der Hund.");

  // Another learner saving the same word shares the entry but has a copy of their own.
  auto bea = new_learner("bea");
  auto theirs = json_of(save(bea, word("Hund")))["data"];
  // The entry is matched across learners while the copy is not: same vocabularyId, different id.
  EXPECT_EQ(theirs["vocabularyId"], json_of(first)["data"]["vocabularyId"]);
  EXPECT_NE(theirs["id"], json_of(first)["data"]["id"]);
  EXPECT_FALSE(theirs["vocabulary"].contains("sourceText"));
}

// Two learners share the entry that names a word, never what they say about it.
TEST_F(words_test, what_a_learner_says_about_a_word_is_their_own) {
  auto bea = new_learner("bea");
  // Both learners save the same lemma with different details, so a value leaking through the
  // shared entry would show up in the other's answer.
  auto mine =
      json_of(save(ada, word("Hund", {{"definition", "a dog"}, {"cefrLevel", "a1"}, {"context", "home"}})));
  auto theirs = json_of(
      save(bea, word("Hund", {{"definition", "my own text"}, {"cefrLevel", "b2"}, {"examples", {"Wuff."}}})));
  EXPECT_EQ(theirs["data"]["vocabularyId"], mine["data"]["vocabularyId"]);
  EXPECT_EQ(theirs["data"]["vocabulary"]["definition"], "my own text");
  EXPECT_FALSE(theirs["data"]["vocabulary"].contains("context")) << "nothing of ada's reaches bea";
  // A second word for bea alone gives the two learners entries lists of different lengths, 1 and
  // 2, which are checked below.
  save_word(word("Katze", {{"definition", "a cat"}}), &bea);

  auto ada_word = list({})["data"][0]["vocabulary"];
  EXPECT_EQ(ada_word["definition"], "a dog");
  EXPECT_EQ(ada_word["cefrLevel"], "a1");
  EXPECT_FALSE(ada_word.contains("examples"));

  // Filters and statistics read each learner's own level.
  EXPECT_EQ(lemmas_of(list({{"cefrLevel", "b2"}})), std::vector<std::string>{});
  // Both learners point to the same entry, yet b2 finds Hund for bea and nothing for ada, so the
  // filter must look at the copy and not at the entry.
  EXPECT_EQ(lemmas_of(list({{"cefrLevel", "b2"}}, &bea)), std::vector<std::string>{"Hund"});
  EXPECT_EQ(lemmas_of(list({{"context", "home"}}, &bea)), std::vector<std::string>{});

  // The entries list holds the learner's own words only, as they saved them.
  auto entries = json_of(call_as(ada.access_token, "GET", "/v1/vocabularies"));
  ASSERT_EQ(entries["data"].size(), 1u) << entries.dump();
  EXPECT_EQ(entries["data"][0]["lemma"], "Hund");
  EXPECT_EQ(entries["data"][0]["definition"], "a dog");
  EXPECT_EQ(entries["pagination"]["total"], 1);
  auto bea_entries = json_of(call_as(bea.access_token, "GET", "/v1/vocabularies"))["data"];
  ASSERT_EQ(bea_entries.size(), 2u);
  // Hund was saved before Katze, and is expected first here.
  EXPECT_EQ(bea_entries[0]["definition"], "my own text");
}

// Databases from before kept what a learner sent in the shared entry: each saved word keeps
// showing what it showed.
TEST(word_entries_migration, saved_words_keep_the_entry_they_showed) {
  connection db(":memory:");
  // The rows below name learners l1 and l2, which are not inserted, so enforced foreign keys could
  // refuse them.
  db.exec("PRAGMA foreign_keys = OFF");
  auto steps = schema_migrations();
  // Stops after six steps, where what was saved still sits in the vocabulary row. The number is a
  // position in the list, so a step put in before that point would shift what this test covers.
  migrate(db, steps.first(6));
  db.exec(
      "INSERT INTO vocabulary (id, language, lemma, part_of_speech, cefr_level, context, entry, created_at) "
      "VALUES (7, 'de', 'Hund', 'noun', 'a1', 'home', '{\"definition\":\"a dog\",\"cefrLevel\":\"a1\"}', 1)");
  // Two learners point to entry 7, so the migration has to copy its content twice rather than move
  // it once.
  db.exec(
      "INSERT INTO user_vocabulary (id, learner_id, vocabulary_id, created_at) VALUES (1, 'l1', 7, 1), "
      "(2, 'l2', 7, 2)");
  // Runs the steps that are left, on top of the rows just inserted.
  migrate(db);
  auto q = db.prepare("SELECT entry, cefr_level, context FROM user_vocabulary ORDER BY id");
  for (int row = 0; row < 2; ++row) {
    ASSERT_TRUE(q->step());
    // Both rows must show the entry's values: the definition inside the JSON, and the level and
    // context in columns of their own, where filters can reach them.
    EXPECT_EQ(json::parse(q->text(0))["definition"], "a dog");
    EXPECT_EQ(q->text(1), "a1");
    EXPECT_EQ(q->text(2), "home");
  }
}

TEST_F(words_test, save_bodies_that_are_refused) {
  struct refused {
    const char* name;
    json body;
    // The path of the refused member as the answer names it: dots lead into objects and brackets
    // give a list position counted from zero, as in pronunciations[0].ipa.
    const char* member;
  };
  // Each body has a single fault, so there is no doubt which member the answer must name. The JSON
  // library turns a brace list made wholly of pairs that start with text into an object and other
  // lists into arrays, which is why the pronunciation case needs one more pair of braces: it is an
  // array holding one object.
  const refused cases[] = {
      {"no lemma", {{"language", "de"}}, "lemma"},
      {"blank lemma", {{"language", "de"}, {"lemma", "  "}}, "lemma"},
      {"no language", {{"lemma", "Hund"}}, "language"},
      {"lemma not text", {{"language", "de"}, {"lemma", 5}}, "lemma"},
      {"lemma too long", {{"language", "de"}, {"lemma", std::string(201, 'a')}}, "lemma"},
      {"unknown level", word("Hund", {{"cefrLevel", "d1"}}), "cefrLevel"},
      {"formal not a flag", word("Hund", {{"formal", "yes"}}), "formal"},
      {"profile id not text", word("Hund", {{"profileId", 7}}), "profileId"},
      {"synonyms not text", word("Hund", {{"synonyms", {1, 2}}}), "synonyms[0]"},
      {"translation not an object", word("Hund", {{"translations", {{"en", "dog"}}}}), "translations.en"},
      {"pronunciation without ipa", word("Hund", {{"pronunciations", {{{"accent", "de"}}}}}),
       "pronunciations[0].ipa"},
      {"unknown capture surface", word("Hund", {{"captureSource", {{"captureSurface", "phone"}}}}),
       "captureSource.captureSurface"},
  };
  for (const auto& c : cases) {
    auto answer = save(ada, c.body);
    EXPECT_TRUE(is_error_body(answer, 400, "common.invalid_field")) << c.name;
    EXPECT_EQ(json_of(answer)["params"]["field"], c.member) << c.name << ": " << answer.body;
  }
  // A word is kept with one of the learner's own profiles, never with another learner's.
  auto bea = new_learner("bea");
  // A profile that belongs to bea and one that does not exist must get the same answer, so the
  // answer does not tell them apart. The status is 404 here, not 400, because the id is well
  // formed.
  for (const auto& other : {profile_id(bea, "de"), std::string("no-such-profile")}) {
    auto answer = save(ada, word("Hund", {{"profileId", other}}));
    EXPECT_TRUE(is_error_body(answer, 404, "preferences.profile.not_found")) << other << ": " << answer.body;
  }
  // Shows that no refused save left a row behind. Ada has no active profile in this test, so the
  // total covers each language.
  EXPECT_EQ(list({})["pagination"]["total"], 0);
  EXPECT_TRUE(is_error_body(call_as(ada.access_token, "POST", "/v1/vocabularies", "[1]"), 400))
      << "not an object";
  EXPECT_EQ(list({})["pagination"]["total"], 0);
  // The body is a valid word, so the missing token is the sole reason for the refusal.
  EXPECT_TRUE(is_error_body(call("POST", "/v1/vocabularies", word("Hund").dump()), 401)) << "no token";
}

TEST_F(words_test, the_list_filters_pages_and_orders) {
  // The three words are saved a day apart, Hund, then Reise, then Vertrag, so their order by time
  // is never a tie.
  const auto hund = save_word(word("Hund", {{"cefrLevel", "a1"}, {"context", "food"}}));
  later(day);
  save_word(word("Reise", {{"cefrLevel", "b1"},
                           {"context", "motion"},
                           {"captureSource", {{"captureSurface", "web"}, {"sourcePlatform", "youtube"}}}}));
  later(day);
  save_word(word("Vertrag", {{"cefrLevel", "c1"}, {"context", "possession"}}));
  // This is read with the id of Hund, so reise_entry holds the saved Hund word, and the filter on
  // its vocabularyId below expects Hund.
  const auto reise_entry = json_of(call_as(ada.access_token, "GET", "/v1/user-vocabularies/" + hund))["data"];
  // Exactly one day back is the moment Reise was saved, so the case using it also shows that the
  // lower bound is inclusive.
  const std::string since_yesterday = iso8601(now() - day);

  struct filter_case {
    const char* name;
    param_list query;
    std::vector<std::string> lemmas;
  };
  // Values of one repeated name are alternatives, while different names must match together: a1
  // with motion finds nothing, since Hund is about food. An unknown entry id is ignored beside a
  // known one. The case with an offset means 07:30 UTC and must fall between the saves of Reise
  // and Vertrag, so it depends on the date at which the fixture's clock starts. With two words a
  // page, newest first, page 1 holds Vertrag and Reise, leaving Hund for page 2.
  const filter_case cases[] = {
      {"newest first by default", {}, {"Vertrag", "Reise", "Hund"}},
      {"oldest first", {{"orderBy", "createdAt"}, {"direction", "asc"}}, {"Hund", "Reise", "Vertrag"}},
      {"any of two levels", {{"cefrLevel", "a1"}, {"cefrLevel", "c1"}}, {"Vertrag", "Hund"}},
      {"context", {{"context", "motion"}}, {"Reise"}},
      {"level and context together", {{"cefrLevel", "a1"}, {"context", "motion"}}, {}},
      {"saved since a time", {{"createdAt[gte]", since_yesterday}}, {"Vertrag", "Reise"}},
      {"since, written with a zone offset",
       {{"createdAt[gte]", "2027-01-17T08:30:00.000+01:00"}},
       {"Vertrag"}},
      {"source platform", {{"sourcePlatform", "youtube"}}, {"Reise"}},
      {"source title nobody has", {{"sourceTitle", "Tagesschau"}}, {}},
      {"shared entry ids",
       {{"vocabularyId", reise_entry["vocabularyId"]}, {"vocabularyId", "nope"}},
       {"Hund"}},
      {"page 2 of 2 a page", {{"page", "2"}, {"limit", "2"}}, {"Hund"}},
  };
  for (const auto& c : cases) EXPECT_EQ(lemmas_of(list(c.query)), c.lemmas) << c.name;
  // The total counts the matching words, 3, and not the 2 on this page; the page number is 1 when
  // none is given.
  EXPECT_EQ(list({{"limit", "2"}})["pagination"], json({{"page", 1}, {"limit", 2}, {"total", 3}}));

  const std::pair<const char*, param_list> bad[] = {
      {"time without a zone", {{"createdAt[gte]", "2026-01-01T00:00:00"}}},
      {"not a time", {{"createdAt[gte]", "yesterday"}}},
      {"unknown order", {{"orderBy", "lemma"}}},
      {"unknown direction", {{"direction", "up"}}},
  };
  // Bad query values answer common.bad_request, a different code from the common.invalid_field
  // used for request bodies.
  for (const auto& [name, query] : bad) {
    auto answer =
        call("GET", "/v1/user-vocabularies", "", {{"Authorization", "Bearer " + ada.access_token}}, query);
    EXPECT_TRUE(is_error_body(answer, 400, "common.bad_request")) << name;
  }
}

TEST_F(words_test, words_of_another_learner_are_out_of_reach) {
  auto bea = new_learner("bea");
  const auto theirs = save_word(word("Katze"), &bea);
  const auto mine = save_word(word("Hund"));

  EXPECT_EQ(lemmas_of(list({})), std::vector<std::string>{"Hund"});
  // Another learner's word answers exactly like one that does not exist, for reading and for
  // deleting.
  EXPECT_TRUE(is_error_body(call_as(ada.access_token, "GET", "/v1/user-vocabularies/" + theirs), 404,
                            "vocabulary.vocabulary.not_found"));
  EXPECT_TRUE(is_error_body(call_as(ada.access_token, "DELETE", "/v1/user-vocabularies/" + theirs), 404,
                            "vocabulary.vocabulary.not_found"));
  // Ids that are foreign, not numeric or negative are skipped without failing the request. Of
  // these four, mine alone is removed, so the count is 1.
  auto bulk = call_as(ada.access_token, "POST", "/v1/user-vocabularies/bulk-delete",
                      json{{"ids", {theirs, mine, "x", "-1"}}}.dump());
  ASSERT_EQ(bulk.status, 200) << bulk.body;
  EXPECT_EQ(json_of(bulk)["data"]["deleted"], 1);
  EXPECT_EQ(lemmas_of(list({}, &bea)), std::vector<std::string>{"Katze"});
  EXPECT_EQ(list({})["pagination"]["total"], 0);
}

TEST_F(words_test, deleting_words) {
  const auto hund = save_word(word("Hund"));
  const auto katze = save_word(word("Katze"));
  const auto maus = save_word(word("Maus"));

  EXPECT_EQ(call_as(ada.access_token, "DELETE", "/v1/user-vocabularies/" + hund).status, 204);
  // Deleting is not repeatable with the same answer: the second attempt finds nothing and gets
  // 404.
  EXPECT_TRUE(is_error_body(call_as(ada.access_token, "DELETE", "/v1/user-vocabularies/" + hund), 404));
  EXPECT_TRUE(is_error_body(call_as(ada.access_token, "GET", "/v1/user-vocabularies/abc"), 404))
      << "not an id";

  auto bulk = call_as(ada.access_token, "POST", "/v1/user-vocabularies/bulk-delete",
                      json{{"ids", {katze, maus, hund}}}.dump());
  // Hund is already gone, so three ids give a count of 2.
  EXPECT_EQ(json_of(bulk)["data"]["deleted"], 2);
  EXPECT_EQ(list({})["pagination"]["total"], 0);

  // Unlike unknown ids, a malformed list refuses the whole request: ids missing, not a list,
  // numbers instead of text, or 1001 of them, which is over the limit.
  for (const auto& body : {json::object(), json{{"ids", "1"}}, json{{"ids", {1, 2}}},
                           json{{"ids", std::vector<std::string>(1001, "1")}}}) {
    auto answer = call_as(ada.access_token, "POST", "/v1/user-vocabularies/bulk-delete", body.dump());
    EXPECT_TRUE(is_error_body(answer, 400, "common.invalid_field")) << body;
  }
  // A deleted word can be saved again.
  EXPECT_EQ(save(ada, word("Hund")).status, 201);
}

TEST_F(words_test, the_active_profile_decides_which_words_are_in_scope) {
  save_word(word("Hund"));
  save_word({{"language", "fr"}, {"lemma", "chien"}});
  EXPECT_EQ(list({})["pagination"]["total"], 2) << "no active profile: every word";

  set_target_language(ada, "fr");
  EXPECT_EQ(lemmas_of(list({})), std::vector<std::string>{"chien"});
  // Statistics and entries must follow the same scope as the list, so each is checked while French
  // is active.
  auto stats = json_of(call_as(ada.access_token, "GET", "/v1/user-vocabularies/stats"))["data"];
  EXPECT_EQ(stats["totalWords"], 1);
  auto entries = json_of(call_as(ada.access_token, "GET", "/v1/vocabularies"));
  ASSERT_EQ(entries["data"].size(), 1u);
  EXPECT_EQ(entries["data"][0]["lemma"], "chien");

  // The German word was only out of scope; a change of profile deletes nothing.
  set_target_language(ada, "de");
  EXPECT_EQ(lemmas_of(list({})), std::vector<std::string>{"Hund"}) << "switching profiles switches the words";
}

TEST_F(words_test, statistics_count_the_words_in_scope) {
  auto empty = json_of(call_as(ada.access_token, "GET", "/v1/user-vocabularies/stats"))["data"];
  // The whole object is compared, so an extra member would fail too. With no words the lists are
  // empty rather than absent, learnerTitle is null and vocabularyLevel is left out.
  EXPECT_EQ(empty, json({{"totalWords", 0},
                         {"addedThisWeek", 0},
                         {"addedThisMonth", 0},
                         {"avgPerDay", 0.0},
                         {"cefrDistribution", json::array()},
                         {"contextDistribution", json::array()},
                         {"sourceDistribution", json::array()},
                         {"learnerTitle", nullptr}}));

  const json youtube = {{"captureSurface", "web"}, {"sourcePlatform", "youtube"}};
  save_word(word("alt", {{"cefrLevel", "a1"}, {"context", "food"}}));
  // By the end, counted from the first save: alt is on day 0, Reise and Flug on day 22, Vertrag
  // and Haus on day 27, and the statistics are read on day 31.
  later(22 * day);
  save_word(word("Reise", {{"cefrLevel", "b1"}, {"context", "motion"}, {"captureSource", youtube}}));
  save_word(word("Flug", {{"cefrLevel", "b1"}, {"context", "motion"}, {"captureSource", youtube}}));
  later(5 * day);
  save_word(word("Vertrag", {{"cefrLevel", "c1"}, {"context", "possession"}}));
  save_word(word("Haus", {{"cefrLevel", "a1"}}));
  later(4 * day);

  auto stats = json_of(call_as(ada.access_token, "GET", "/v1/user-vocabularies/stats"))["data"];
  EXPECT_EQ(stats["totalWords"], 5);
  // Seven days back from day 31 is day 24, which leaves Vertrag and Haus. Thirty days back is day
  // 1, which drops alt alone and leaves four.
  EXPECT_EQ(stats["addedThisWeek"], 2);
  EXPECT_EQ(stats["addedThisMonth"], 4);
  EXPECT_EQ(stats["avgPerDay"], 0.16) << "5 words over the 32 days since the first one was saved";
  EXPECT_EQ(stats["cefrDistribution"],
            json::parse(R"([{"level":"a1","count":2},{"level":"b1","count":2},{"level":"c1","count":1}])"));
  // The most frequent context comes first. Haus has none and adds no group, so four tagged words
  // make three groups.
  EXPECT_EQ(stats["contextDistribution"][0], json({{"context", "motion"}, {"count", 2}}));
  EXPECT_EQ(stats["contextDistribution"].size(), 3u);
  // Words without a platform are left out instead of being counted under a blank one.
  EXPECT_EQ(stats["sourceDistribution"], json::parse(R"([{"platform":"youtube","count":2}])"));
  EXPECT_EQ(stats["vocabularyLevel"], "A1") << "five words at or above A1, three at or above B1";
  // The title carries a level of its own: b1 here, while the level shown is A1.
  EXPECT_EQ(stats["learnerTitle"]["cefrLevel"], "b1");
}

// The level shown is the highest with five or more saved words at or above it, not the most
// frequent one: one hard word does not move it.
TEST_F(words_test, the_level_is_the_highest_with_five_words_at_or_above_it) {
  // Take the case of three a1, two b2, two c1 and one c2: from b2 up there are 2 + 2 + 1 = 5
  // words, but from c1 up just 3, so the answer is B2 although a1 is the most frequent. Four words
  // can never reach five, so the second case has no level.
  const std::vector<std::pair<std::vector<std::string>, std::optional<std::string>>> cases = {
      {{"a1"}, std::nullopt},
      {{"a1", "a2", "b1", "c1"}, std::nullopt},
      {{"a1", "a1", "a1", "a1", "a1", "c2"}, "A1"},
      {{"b1", "b1", "c1", "c1", "c1"}, "B1"},
      {{"b1", "c1", "c1", "c1", "c1", "c1"}, "C1"},
      {{"c1", "c1", "c1", "c1", "c1", "c1"}, "C1"},
      {{"a1", "a1", "a1", "b2", "b2", "c1", "c1", "c2"}, "B2"},
      {{"a2", "a2", "a2", "a2", "a2", "a2", "a2", "c2"}, "A2"},
      {{"c2", "c2", "c2", "c2", "c2"}, "C2"},
  };
  int n = 0;
  for (const auto& [levels, expected] : cases) {
    // A new learner for each case starts from zero words, so the cases cannot add to each other.
    auto learner = new_learner("level" + std::to_string(++n));
    int w = 0;
    for (const auto& level : levels) {
      // The lemmas are numbered because saving the same lemma twice would keep one copy and spoil
      // the count.
      save_word(word("Wort" + std::to_string(++w), {{"cefrLevel", level}}), &learner);
    }
    auto stats = json_of(call_as(learner.access_token, "GET", "/v1/user-vocabularies/stats"))["data"];
    if (expected) {
      EXPECT_EQ(stats.value("vocabularyLevel", ""), *expected) << "case " << n;
    } else {
      // Without a level the member must be absent, not null or empty.
      EXPECT_FALSE(stats.contains("vocabularyLevel")) << "case " << n << ": " << stats.dump();
    }
  }
}

// The statistics and the list totals come from counts kept beside the words; after every kind
// of write they must equal a count of the rows themselves.
TEST_F(words_test, kept_counts_stay_exact_through_every_write) {
  auto bea = new_learner("bea");
  const json youtube = {{"captureSurface", "web"}, {"sourcePlatform", "youtube"}};
  // A platform sent as empty text, to be told apart from no platform at all.
  const json blank_source = {{"captureSurface", "web"}, {"sourcePlatform", ""}};
  // The keys are labels for the steps below: bea-Hund is the lemma Hund saved by bea, and Katze
  // gets a new id when it is saved again after its deletion.
  std::map<std::string, std::string> ids;
  auto keep = [&](const std::string& lemma, const json& payload, const signed_in* who = nullptr) {
    ids[lemma] = save_word(payload, who);
  };
  // Time passes for both learners; their access tokens would have run out.
  auto pass = [&](unix_seconds seconds) {
    // This already moves the clock and renews ada's tokens, so for bea just the refresh is left.
    later(seconds);
    auto tokens = json_of(refresh(bea.refresh_token));
    bea.access_token = tokens.value("access_token", "");
    bea.refresh_token = tokens.value("refresh_token", "");
  };
  auto delete_one = [&](const std::string& lemma) {
    EXPECT_EQ(call_as(ada.access_token, "DELETE", "/v1/user-vocabularies/" + ids[lemma]).status, 204);
  };

  // The rows themselves, counted as the statistics define them.
  auto direct = [&](const std::string& learner, const std::optional<std::string>& language) {
    auto db = app().database().acquire();
    // The language is a column of the shared entry, hence the join. A null :language switches that
    // condition off, so one text serves learners with and without an active profile.
    const std::string scope =
        " FROM user_vocabulary u JOIN vocabulary v ON v.id = u.vocabulary_id WHERE u.learner_id = :learner"
        " AND (:language IS NULL OR v.language = :language)";
    // SUM over no rows is NULL in SQL, so it is turned into 0; a comparison counts as 1 or 0,
    // which lets SUM count the matching rows. MIN stays NULL when there are no words.
    auto totals = db->prepare(
        "SELECT COUNT(*), COALESCE(SUM(u.created_at >= :week), 0),"
        " COALESCE(SUM(u.created_at >= :month), 0), MIN(u.created_at)" +
        scope);
    totals->bind(":learner", learner).bind(":language", language);
    // Week and month are windows of 7 and 30 days that end now, not calendar periods, and a word
    // exactly on the edge is still inside.
    totals->bind(":week", now() - 7 * day).bind(":month", now() - 30 * day);
    totals->step();
    json counted = {{"totalWords", totals->integer(0)},
                    {"addedThisWeek", totals->integer(1)},
                    {"addedThisMonth", totals->integer(2)}};
    // With no words there is no first save, so the present moment is used.
    auto first = totals->optional_text(3) ? totals->integer(3) : now();
    // Whole days since the first save, plus one, so a word saved five hours ago gives 0 + 1 = 1
    // day. Zero words divide by 1, which avoids 0 / 0.
    double days = totals->integer(0) == 0 ? 1 : double(std::max<unix_seconds>(0, now() - first) / day + 1);
    // Rounds to two decimals: at the last step 4 German words over 33 days give 0.1212, which
    // becomes 0.12.
    counted["avgPerDay"] = std::round(double(totals->integer(0)) / days * 100) / 100;
    const std::pair<const char*, const char*> columns[] = {{"cefr_level", "cefrDistribution"},
                                                           {"context", "contextDistribution"},
                                                           {"source_platform", "sourceDistribution"}};
    for (const auto& [column, member] : columns) {
      // A column name cannot be bound as a parameter, so it is joined into the text from the fixed
      // list above. The comparison with empty text also drops NULL, as NULL never compares as
      // true.
      auto groups = db->prepare(std::string("SELECT u.") + column + ", COUNT(*)" + scope + " AND u." +
                                column + " <> '' GROUP BY 1");
      groups->bind(":learner", learner).bind(":language", language);
      // Groups are keyed by value, so the comparison ignores their order in the answer.
      json by_key = json::object();
      while (groups->step()) by_key[groups->text(0)] = groups->integer(1);
      counted[member] = by_key;
    }
    return counted;
  };
  // Brings the service's answer into the shape that direct builds, so the two can be compared as a
  // whole; the level and the title are not part of it.
  auto answered = [&](const signed_in& who) {
    auto stats = json_of(call_as(who.access_token, "GET", "/v1/user-vocabularies/stats"))["data"];
    json seen = {{"totalWords", stats["totalWords"]},
                 {"addedThisWeek", stats["addedThisWeek"]},
                 {"addedThisMonth", stats["addedThisMonth"]},
                 {"avgPerDay", stats["avgPerDay"]}};
    const std::pair<const char*, const char*> members[] = {{"cefrDistribution", "level"},
                                                           {"contextDistribution", "context"},
                                                           {"sourceDistribution", "platform"}};
    for (const auto& [member, key] : members) {
      json by_key = json::object();
      for (const auto& row : stats[member]) by_key[row[key].get<std::string>()] = row["count"];
      seen[member] = by_key;
    }
    return seen;
  };
  // List totals with the filters the kept counts answer, against a count of the rows.
  const std::vector<std::pair<param_list, std::string>> filters = {
      {{}, ""},
      {{{"cefrLevel", "b1"}}, " AND u.cefr_level = 'b1'"},
      {{{"cefrLevel", "A1"}, {"cefrLevel", "b1"}, {"context", "motion"}},
       " AND u.cefr_level IN ('a1', 'b1') AND u.context = 'motion'"},
      {{{"context", "food"}}, " AND u.context = 'food'"},
      {{{"sourcePlatform", "youtube"}}, " AND u.source_platform = 'youtube'"},
      {{{"sourcePlatform", ""}}, " AND u.source_platform = ''"},
      {{{"cefrLevel", ""}}, " AND u.cefr_level = ''"},
  };
  auto check = [&](const std::string& after, const std::optional<std::string>& language) {
    for (const auto* who : {&ada, &bea}) {
      // The language applies to ada alone. Bea has no active profile, so her words are counted in
      // each language.
      EXPECT_EQ(answered(*who), direct(who->learner_id, who == &ada ? language : std::nullopt)) << after;
    }
    // The filter A1 is compared with stored a1, so filters must ignore case. In SQL, equality with
    // empty text does not match NULL, so the blank filters must find rows that hold an empty value
    // and not those without one.
    for (const auto& [query, condition] : filters) {
      auto db = app().database().acquire();
      auto count = db->prepare(
          "SELECT COUNT(*) FROM user_vocabulary u JOIN vocabulary v ON v.id = u.vocabulary_id"
          " WHERE u.learner_id = :learner AND (:language IS NULL OR v.language = :language)" +
          condition);
      count->bind(":learner", ada.learner_id).bind(":language", language);
      count->step();
      auto page = list(query);
      EXPECT_EQ(page["pagination"]["total"], count->integer(0)) << after << condition;
    }
  };

  struct step {
    const char* what;
    std::function<void()> act;
    std::optional<std::string> language;  // of ada's active profile afterwards
    // Written by hand, so a mistake shared by the kept counts and the direct count would still be
    // noticed.
    int total;                            // ada's words in that scope
  };
  // Each step builds on the ones before, and the checks run after each, so the order and the
  // totals belong together.
  const step steps[] = {
      {"nothing saved", [] {}, std::nullopt, 0},
      {"saves",
       [&] {
         // Ada gets four words here. Vogel has no level and a blank platform, chien is French, and
         // the Hund of bea shares ada's entry but must not touch her counts.
         keep("Hund", word("Hund", {{"cefrLevel", "a1"}, {"context", "food"}, {"captureSource", youtube}}));
         keep("Katze", word("Katze", {{"cefrLevel", "b1"}, {"context", "motion"}}));
         keep("Vogel", word("Vogel", {{"captureSource", blank_source}}));
         keep("chien", {{"language", "fr"}, {"lemma", "chien"}, {"cefrLevel", "a2"}});
         keep("bea-Hund", word("Hund", {{"cefrLevel", "c2"}}), &bea);
       },
       std::nullopt, 4},
      {"hours later, more saves",
       [&] {
         // The five hours matter later: they put this pair on the other side of the week's edge
         // from the first saves.
         pass(5 * 3600);
         keep("Maus", word("Maus", {{"cefrLevel", "b1"}, {"context", "motion"}, {"captureSource", youtube}}));
         keep("Reise", word("Reise", {{"cefrLevel", "A1"}, {"context", "motion"}}));
       },
       std::nullopt, 6},
      {"a repeated save fills in the level it lacked",
       [&] {
         // The word is not new, so the total stays 6, but it has to move to the group for b2 and
         // animal.
         save_word(word("Vogel", {{"cefrLevel", "b2"}, {"context", "animal"}}));
       },
       std::nullopt, 6},
      {"the German profile", [&] { set_target_language(ada, "de"); }, "de", 5},
      {"a week and a bit later, across the week's edge", [&] { pass(7 * day - 2 * 3600); }, "de", 5},
      {"a delete", [&] { delete_one("Katze"); }, "de", 4},
      {"a bulk delete, with a word of another learner",
       [&] {
         // Maus and chien go, bea's word stays, so the count is 2. Chien is deleted although the
         // German profile is active, so deleting is not bound to the scope; Hund, Vogel and Reise
         // remain in German.
         auto bulk = call_as(ada.access_token, "POST", "/v1/user-vocabularies/bulk-delete",
                             json{{"ids", {ids["Maus"], ids["chien"], ids["bea-Hund"]}}}.dump());
         EXPECT_EQ(json_of(bulk)["data"]["deleted"], 2);
       },
       "de", 3},
      {"the French profile", [&] { set_target_language(ada, "fr"); }, "fr", 0},
      {"weeks later, across the month's edge, saves again",
       [&] {
         // The clock now stands 32 days and 3 hours after the first saves, so even Reise, saved at
         // hour 5, is outside the 30 days. The month then holds just the words saved here.
         pass(25 * day);
         keep("Katze", word("Katze", {{"cefrLevel", "b1"}, {"context", "motion"}}));
         keep("chat", {{"language", "fr"}, {"lemma", "chat"}, {"context", "animal"}});
       },
       "fr", 1},
      {"back to German", [&] { set_target_language(ada, "de"); }, "de", 4},
  };
  for (const auto& s : steps) {
    // Adds the name of the step to failures raised inside the helpers.
    SCOPED_TRACE(s.what);
    s.act();
    check(s.what, s.language);
    EXPECT_EQ(answered(ada)["totalWords"], s.total) << s.what;
  }

  // Deleting an account takes its counts with it and leaves the others' as they were.
  auto before = answered(ada);
  EXPECT_EQ(call_as(bea.access_token, "DELETE", "/v1/account").status / 100, 2);
  EXPECT_EQ(answered(ada), before);
  auto db = app().database().acquire();
  // Bea can no longer ask for her statistics, so the two tables of kept counts are read directly.
  auto left = db->prepare(
      "SELECT (SELECT COUNT(*) FROM word_count WHERE learner_id = :bea)"
      " + (SELECT COUNT(*) FROM word_day WHERE learner_id = :bea)");
  left->bind(":bea", bea.learner_id);
  left->step();
  EXPECT_EQ(left->integer(0), 0);
}

// Words saved before the counts were kept are counted when the database is brought up to date.
TEST(word_counts_migration, counts_the_words_already_saved) {
  connection db(":memory:");
  db.exec("PRAGMA foreign_keys = OFF");
  auto steps = schema_migrations();
  // The step is found by its text and not by its position, so steps added before it do not disturb
  // this test.
  auto counts_step = std::find_if(steps.begin(), steps.end(), [](std::string_view step) {
    return step.find("CREATE TABLE word_count") != std::string_view::npos;
  });
  // Without this stop, a step that is not found would let the whole list run before the rows are
  // inserted, and nothing would be left to test.
  ASSERT_NE(counts_step, steps.end());
  // The distance from the start is the number of steps before the one that creates the table, so
  // that one is still to run.
  migrate(db, steps.first(static_cast<std::size_t>(counts_step - steps.begin())));
  db.exec(
      "INSERT INTO vocabulary (id, language, lemma, created_at) VALUES (1, 'de', 'Hund', 1), (2, 'fr', "
      "'chien', 1)");
  // The times are chosen for the day they fall on: 100 and 200 seconds are in day 0, while 90000 /
  // 86400 gives day 1.
  db.exec(
      "INSERT INTO user_vocabulary (learner_id, vocabulary_id, cefr_level, source_platform, created_at) "
      "VALUES"
      " ('l1', 1, 'a1', NULL, 100), ('l1', 2, 'a1', NULL, 90000), ('l2', 1, NULL, 'youtube', 200)");
  migrate(db);
  // NULL is shown as a dash, so a missing level or platform can be seen in the compared text.
  auto counts = db.prepare(
      "SELECT learner_id, language, COALESCE(cefr_level, '-'), COALESCE(source_platform, '-'), words"
      " FROM word_count ORDER BY 1, 2");
  std::vector<std::string> rows;
  while (counts->step()) {
    rows.push_back(counts->text(0) + " " + counts->text(1) + " " + counts->text(2) + " " + counts->text(3) +
                   " " + std::to_string(counts->integer(4)));
  }
  // The three words differ in learner or language, so each forms a group of its own with a count
  // of 1.
  EXPECT_EQ(rows, (std::vector<std::string>{"l1 de a1 - 1", "l1 fr a1 - 1", "l2 de - youtube 1"}));
  auto days = db.prepare(
      "SELECT learner_id || ' ' || language || ' ' || day || ' ' || words FROM word_day ORDER BY 1");
  rows.clear();
  while (days->step()) rows.push_back(days->text(0));
  // The last two numbers are the day and the words saved on it: the French word of l1 falls on day
  // 1, the others on day 0.
  EXPECT_EQ(rows, (std::vector<std::string>{"l1 de 0 1", "l1 fr 1 1", "l2 de 0 1"}));
}

TEST_F(words_test, context_tags_have_a_label_in_every_interface_language) {
  auto answer = call_as(ada.access_token, "GET", "/v1/vocabulary-contexts");
  ASSERT_EQ(answer.status, 200);
  const auto contexts = json_of(answer)["data"];
  std::set<std::string> codes;
  for (const auto& context : contexts) {
    codes.insert(context["code"].get<std::string>());
    for (const char* language : {"en", "tr", "de", "es", "fr", "it", "ja", "pt", "ru", "zh"}) {
      // The fallback makes a missing label and an empty one fail alike.
      EXPECT_FALSE(context["labels"].value(language, "").empty()) << context["code"] << " " << language;
    }
  }
  EXPECT_TRUE(codes.contains("food") && codes.contains("motion"));
  // The set drops duplicates, so equal sizes mean that no code appears twice.
  EXPECT_EQ(codes.size(), contexts.size()) << "codes are unique";
}

TEST(iso_time, parses_zoned_times_only) {
  struct time_case {
    const char* text;
    std::optional<std::int64_t> millis;
  };
  // The offset is taken off to reach UTC: midnight at +02:00 and 21:30 at -00:30 are both 22:00 of
  // 14 June. A fraction of .5 adds 500 milliseconds, and six digits come down to 123. Refused are
  // 29 February outside a leap year, hour 24, a blank instead of the T, a dot without digits, and
  // text after the zone.
  const time_case cases[] = {
      {"1970-01-01T00:00:00Z", 0},
      {"2026-06-14T22:00:00.000Z", 1781474400000},
      {"2026-06-15T00:00:00+02:00", 1781474400000},
      {"2026-06-14T21:30:00.5-00:30", 1781474400500},
      {"2024-02-29T12:00:00.123456Z", 1709208000123},
      {"2026-02-29T00:00:00Z", std::nullopt},
      {"2026-06-15T00:00:00", std::nullopt},
      {"2026-06-15 00:00:00Z", std::nullopt},
      {"2026-06-15T24:00:00Z", std::nullopt},
      {"2026-06-15T00:00:00.Z", std::nullopt},
      {"2026-06-15T00:00:00Zjunk", std::nullopt},
      {"", std::nullopt},
  };
  // Optional values are compared, so a refused text is not mistaken for the start of 1970, whose
  // result is 0.
  for (const auto& c : cases) EXPECT_EQ(parse_iso_time_ms(c.text), c.millis) << c.text;
}

}  // namespace
}  // namespace korvel::service::testing
