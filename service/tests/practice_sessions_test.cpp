/*
 * Exercises the life of a practice session over HTTP: it is built from due words and phrases,
 * answered item by item, completed, listed, expired or deleted. Small helpers save the material
 * and check prompts, while the fixture starts sessions and looks up answer keys so that a test can
 * answer right or wrong on purpose. The first answer to an item fixes its grade and a session
 * completes once all its items are answered, so many tests depend on that order. Items are written
 * in the background, which takes real time, while due dates and expiry follow the fixture's clock.
 * Some tests also reach into the database or run the daily job directly.
 */
#include <functional>
#include <map>
#include <set>

#include "practice_test_kit.hpp"
#include "resources/practice/sentences.hpp"
#include "resources/practice/session_builder.hpp"
#include "resources/practice/sessions_model.hpp"

namespace korvel::service::testing {
namespace {

using nlohmann::json;

// The order of the checks matters: reading a missing member of a const json object is undefined,
// so contains comes first, and the string type is settled before get.
bool is_text(const json& prompt, const char* member) {
  return prompt.contains(member) && prompt[member].is_string() && !prompt[member].get<std::string>().empty();
}

// The program's check of whether an item's prompt can be shown at all.
bool passes_prompt_check(const json& item) {
  static const std::set<std::string> choices = {"MultipleChoice", "Collocation",    "Register",
                                                "OddOneOut",      "ParaphrasePick", "PhraseRecognition"};
  // One arm is a stored value and the other a new object, so the expression makes a temporary
  // copy; binding it to a const reference keeps it alive to the end of the function.
  const auto& prompt = item.contains("prompt") ? item["prompt"] : json::object();
  std::string type = item["type"];
  if (choices.contains(type)) {
    if (!prompt.contains("options") || !prompt["options"].is_array() || prompt["options"].empty())
      return false;
    for (const auto& option : prompt["options"]) {
      // An answer to a choice names the option by its id, so one option without a text id makes
      // the whole item unusable.
      if (!option.is_object() || !option.contains("id") || !option["id"].is_string()) return false;
    }
    return true;
  }
  if (type == "Cloze" || type == "WordFamily") return is_text(prompt, "sentence");
  if (type == "Matching" || type == "SynonymOppositeMatch")
    return prompt.contains("pairs") && prompt["pairs"].is_array() && !prompt["pairs"].empty();
  if (type == "SentenceBuilder" || type == "PhraseOrder")
    return prompt.contains("chunks") && prompt["chunks"].is_array() && !prompt["chunks"].empty();
  // One hint of the three is enough for the letter games: a definition, a sentence or a question.
  if (type == "Hangman" || type == "LetterGrid")
    return is_text(prompt, "definition") || is_text(prompt, "sentence") || is_text(prompt, "question");
  // Types not named above pass without a look at their prompt, so a new type needs its own rule
  // here to be checked at all.
  return true;
}

json phrase_rendering(const std::string& text, const std::string& kind = "fixed") {
  json rendering = {
      {"text", text}, {"kind", kind}, {"register", "neutral"}, {"literalness", "natural_paraphrase"}};
  if (kind == "frame") rendering["frame"] = text;
  return rendering;
}

class practice_sessions_test : public practice_fixture {
 public:
  // Saves the first words of the shared list in their order. A count beyond the list saves the
  // whole list and reports nothing, so a test that needs more words must extend the list.
  void save_words(std::size_t count) {
    for (std::size_t i = 0; i < count && i < std::size(practice_words); ++i)
      save_analysed(practice_words[i].first, practice_words[i].second);
  }
  std::string save_phrase(const std::string& source, const std::vector<json>& renderings) {
    auto saved = post("/v1/user-phrases", {{"sourceText", source}, {"renderings", renderings}});
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(saved.status, 201) << saved.body;
    return json_of(saved)["data"]["id"];
  }
  json phrase_log(const std::string& id) { return get("/v1/practice/phrases/" + id + "/log"); }
};

TEST_F(practice_sessions_test,
       a_session_of_analysed_words_covers_the_types_they_allow_and_every_item_is_answerable) {
  save_words(12);
  auto started = get("/v1/exercises/sessions/current");
  // The items are written after the request returns, so either early state may be seen here. The
  // checks below need the finished session that ready_session hands back.
  EXPECT_TRUE(started["status"] == "Pending" || started["status"] == "Generating") << started["status"];
  EXPECT_EQ(started["source"], "AppLaunch");
  auto session = ready_session(started["id"]);
  ASSERT_EQ(session["status"], "Ready");
  // Up to twenty: a session asks nothing that an item before it showed.
  auto item_count = session["items"].size();
  ASSERT_GE(item_count, 12u);
  ASSERT_LE(item_count, 20u);
  // The count in the session must agree with the list itself, since other answers give the count
  // without the items.
  EXPECT_EQ(session["itemCount"], item_count);

  std::set<std::string> types;
  for (const auto& item : session["items"]) {
    std::string type = item["type"];
    types.insert(type);
    SCOPED_TRACE(item.dump());
    EXPECT_TRUE(passes_prompt_check(item));
    auto key = answer_key(item["id"]);
    const auto& prompt = item["prompt"];
    if (type == "Cloze" || type == "WordFamily") {
      EXPECT_NE(prompt["sentence"].get<std::string>().find("___"), std::string::npos);
    }
    if (prompt.contains("options")) {
      std::set<std::string> ids, texts;
      for (const auto& option : prompt["options"]) {
        ids.insert(option["id"].get<std::string>());
        texts.insert(option["text"].get<std::string>());
      }
      // A set drops duplicates, so equal sizes mean that no two options share an id, and likewise
      // no two share a text.
      EXPECT_EQ(ids.size(), prompt["options"].size());
      EXPECT_EQ(texts.size(), prompt["options"].size());
      EXPECT_TRUE(ids.contains(key["correctOptionId"].get<std::string>()));
    }
    if (type == "Hangman" || type == "LetterGrid") {
      // These two types carry the answer in the item itself; for every other type the branch below
      // makes sure that it is not sent.
      EXPECT_EQ(item["answerKey"]["correctAnswer"], key["correctAnswer"]);
      // size() counts bytes, which is the number of letters as long as the word is plain ASCII.
      // The split into single letters for the grid below rests on the same condition.
      EXPECT_EQ(prompt["letterCount"], key["correctAnswer"].get<std::string>().size());
    } else {
      EXPECT_FALSE(item.contains("answerKey") && item["answerKey"].contains("correctAnswer"));
    }
    if (type == "LetterGrid") {
      int size = prompt["size"];
      auto cells = prompt["cells"].get<std::vector<std::string>>();
      // The grid is one flat list, so a size of 4 needs 16 cells. This is an ASSERT because
      // traceable is given both the cells and the size.
      ASSERT_EQ(cells.size(), static_cast<std::size_t>(size * size));
      std::vector<std::string> letters;
      for (char c : key["correctAnswer"].get<std::string>()) letters.emplace_back(1, c);
      // The letters of the answer must form a path through the grid, or the learner could not
      // enter the right word.
      EXPECT_TRUE(traceable(cells, size, letters));
    }
    if (type == "SentenceBuilder") {
      auto chunks = prompt["chunks"].get<std::vector<std::string>>();
      std::string joined;
      for (const auto& chunk : chunks) joined += (joined.empty() ? "" : " ") + chunk;
      EXPECT_NE(joined, key["correctAnswer"]) << "the chunks came in their right order";
      // Together with the check above this shows a reordering: "along the river We walked" differs
      // from "We walked along the river", yet both have 25 characters, so no chunk was lost or
      // added.
      EXPECT_EQ(joined.size(), key["correctAnswer"].get<std::string>().size());
    }
  }
  // These words support many word types (the property test reads every type over many
  // sessions); the phrase types wait for saved phrases and the crossword is never made.
  EXPECT_TRUE(types.contains("Matching"));
  EXPECT_GE(types.size(), 7u) << json(types).dump();
  for (const char* type : {"Puzzle", "PhraseRecognition", "PhraseOrder", "PhraseVanishingCue",
                           "PhraseProduction", "PhraseSlotSwap"}) {
    EXPECT_FALSE(types.contains(type)) << type;
  }

  // Answering waits until all items have been inspected, so the checks above see the session as it
  // was before any grade.
  for (const auto& item : session["items"]) {
    auto graded = answer(session["id"], item, true);
    EXPECT_TRUE(graded["isCorrect"]) << item.dump();
    // The forms also taken as right, and the word they are forms of, stay with the service.
    auto key = answer_key(item["id"]);
    // The service keeps these two members to itself, so they are taken out of the stored key
    // before it is compared with what the learner gets back.
    key.erase("acceptedAnswers");
    key.erase("wordOf");
    EXPECT_EQ(graded["correctAnswer"], key);
  }
  auto done = post("/v1/exercises/sessions/" + session["id"].get<std::string>() + "/complete");
  ASSERT_EQ(done.status, 200) << done.body;
  auto completion = json_of(done)["data"];
  EXPECT_EQ(completion["score"], 100);
  // The time is the sum over the answers, each reported as 1500 ms: 14 items make 21000.
  EXPECT_EQ(completion["completionTimeMs"], static_cast<int>(item_count) * 1500);
  EXPECT_EQ(completion["streakCredited"], true);
  EXPECT_EQ(completion["currentStreak"], 1);
  EXPECT_EQ(completion["countsTowardLeaderboard"], true);
  EXPECT_EQ(get("/v1/exercises/sessions/" + session["id"].get<std::string>())["totalScore"], 100);
}

TEST_F(practice_sessions_test, answers_and_completions_sent_twice_count_once) {
  save_words(3);
  auto session = start_session();
  std::string id = session["id"];
  ASSERT_FALSE(session["items"].empty());
  const auto& first = session["items"][0];
  // The first answer is wrong on purpose. When the right one follows, a service that overwrote
  // grades would show it at once.
  EXPECT_FALSE(answer(id, first, false)["isCorrect"]);
  EXPECT_FALSE(answer(id, first, true)["isCorrect"]) << "a second answer of the same item changed its grade";
  EXPECT_EQ(get("/v1/exercises/sessions/" + id)["status"], "InProgress");

  auto early = post("/v1/exercises/sessions/" + id + "/complete");
  EXPECT_TRUE(is_error_body(early, 409, "exercises.session.incomplete_pass"));
  // One item has been answered, so a session of eight would report seven open ones. The refusal
  // leaves the session usable, as the rest of the test shows.
  EXPECT_EQ(json_of(early)["params"]["unanswered"], session["items"].size() - 1);

  for (std::size_t i = 1; i < session["items"].size(); ++i) answer(id, session["items"][i], true);
  auto done = post("/v1/exercises/sessions/" + id + "/complete");
  ASSERT_EQ(done.status, 200) << done.body;
  // The clock moves on so that a completion worked out afresh could differ from the first; the
  // repeat must return the same data.
  later(60);
  auto again = post("/v1/exercises/sessions/" + id + "/complete");
  ASSERT_EQ(again.status, 200) << again.body;
  EXPECT_EQ(json_of(again)["data"], json_of(done)["data"]);

  auto result = get("/v1/exercises/sessions/" + id + "/result");
  ASSERT_EQ(result["attempts"].size(), session["items"].size());
  EXPECT_EQ(result["attempts"][0]["exerciseItemId"], first["id"]);
  EXPECT_FALSE(result["attempts"][0]["isCorrect"]);

  // Reviews were written once: each word of the session has one.
  auto db = app().database().acquire();
  auto reviews = db->prepare("SELECT COUNT(*), COUNT(DISTINCT user_vocabulary_id) FROM practice_review");
  reviews->step();
  // Several items may ask about one word, yet they make one review. The two counts are equal
  // exactly when no word appears in two rows.
  EXPECT_EQ(reviews->integer(0), reviews->integer(1));
}

TEST_F(practice_sessions_test, sessions_that_cannot_be_answered_say_so) {
  save_words(2);
  auto session = start_session();
  std::string id = session["id"];
  const auto& item = session["items"][0];
  auto attempt_path =
      "/v1/exercises/sessions/" + id + "/items/" + item["id"].get<std::string>() + "/attempts";

  // A submitted answer must be a JSON object; plain text is refused as an invalid field before any
  // grading.
  auto bad = post(attempt_path, {{"submittedAnswer", "text"}, {"responseTimeMs", 10}});
  EXPECT_TRUE(is_error_body(bad, 400, "common.invalid_field"));
  auto unknown_item = post("/v1/exercises/sessions/" + id + "/items/nope/attempts",
                           {{"submittedAnswer", json::object()}, {"responseTimeMs", 10}});
  EXPECT_TRUE(is_error_body(unknown_item, 404));

  // An unanswered session expires after a week, and is then neither answered nor completed.
  later(7 * practice_day);
  // The seven days pass with no answer given, so the session is still unanswered when it expires.
  EXPECT_EQ(get("/v1/exercises/sessions/" + id)["status"], "Expired");
  auto late = post(attempt_path, {{"submittedAnswer", json::object()}, {"responseTimeMs", 10}});
  EXPECT_TRUE(is_error_body(late, 409, "exercises.session.not_in_progress"));
  EXPECT_TRUE(is_error_body(post("/v1/exercises/sessions/" + id + "/complete"), 409,
                            "exercises.session.not_in_progress"));
  // Another learner sees none of it.
  auto bob = new_learner("bob");
  EXPECT_TRUE(is_error_body(call_as(bob.access_token, "GET", "/v1/exercises/sessions/" + id), 404));
  // The other learner's attempt has to come before the owner's own delete, because afterwards a
  // 404 would prove nothing. An expired session can still be deleted by its owner.
  EXPECT_TRUE(is_error_body(call_as(bob.access_token, "DELETE", "/v1/exercises/sessions/" + id), 404));
  EXPECT_EQ(call_as(ada.access_token, "DELETE", "/v1/exercises/sessions/" + id).status, 204);
  EXPECT_TRUE(is_error_body(call_as(ada.access_token, "GET", "/v1/exercises/sessions/" + id), 404));
}

// An answer time is whole milliseconds, no longer than a session lives. A time read as a
// double and cast, or summed without bound, made a completion report a negative time or fail
// with an overflow, which left the session the learner's current one for good.
TEST_F(practice_sessions_test, answer_times_out_of_range_are_refused_and_never_block_the_completion) {
  save_words(2);
  auto session = start_session();
  std::string id = session["id"];
  auto attempt_path = [&](const json& item) {
    return "/v1/exercises/sessions/" + id + "/items/" + item["id"].get<std::string>() + "/attempts";
  };
  const auto& first = session["items"][0];
  // The list walks the edges: the largest signed and unsigned 64-bit numbers, the first integer
  // beyond them, which the parser turns into a double, then a fraction, a negative, one
  // millisecond more than a week, and values that are not numbers.
  for (const char* time : {"9223372036854775807", "18446744073709551615", "18446744073709551616", "1e19",
                           "1.5", "-1", "604800001", "\"900\"", "null", "true"}) {
    // The body is put together as text so that the digits arrive as written; 18446744073709551616
    // fits no standard 64-bit integer and could not be passed as one.
    auto refused = call_as(ada.access_token, "POST", attempt_path(first),
                           std::string(R"({"submittedAnswer":{},"responseTimeMs":)") + time + "}");
    EXPECT_TRUE(is_error_body(refused, 400, "common.invalid_field")) << time << ": " << refused.body;
    EXPECT_EQ(json_of(refused)["params"]["field"], "responseTimeMs") << time;
  }
  // The longest time itself is accepted, so the limit is inclusive. The item refused ten times is
  // still open to an answer.
  auto longest =
      post(attempt_path(first), {{"submittedAnswer", answer_from_key(answer_key(first["id"]), true)},
                                 {"responseTimeMs", max_response_time_ms}});
  EXPECT_EQ(longest.status, 200) << longest.body;
  for (std::size_t i = 1; i < session["items"].size(); ++i) answer(id, session["items"][i], true);

  // Times an earlier version stored unchecked count for at most the longest answer.
  {
    // The update has no condition and so hits every attempt. The enclosing block gives the
    // connection back before the completion is asked for.
    auto db = app().database().acquire();
    db->prepare("UPDATE exercise_attempt SET response_time_ms = 9223372036854775807")->run();
  }
  auto done = post("/v1/exercises/sessions/" + id + "/complete");
  ASSERT_EQ(done.status, 200) << done.body;
  // The sum needs 64 bits: four weeks are already 2419200000 ms, more than a signed 32-bit number
  // can hold. Each stored time is cut to the limit before adding, so the total is the item count
  // times that limit.
  auto items = static_cast<std::int64_t>(session["items"].size());
  EXPECT_EQ(json_of(done)["data"]["completionTimeMs"], items * max_response_time_ms);
  EXPECT_EQ(get("/v1/exercises/sessions/" + id)["status"], "Completed");
}

TEST_F(practice_sessions_test, the_session_list_filters_by_status_type_and_time) {
  save_words(4);
  take_session(true);
  later(2 * practice_day);
  // Taken after the wait and before the second session. The clock does not move in between, so the
  // filter must also accept a session created at exactly this moment.
  auto since = iso8601(now());
  // The four words were answered right two days ago and are due after three, so this session is
  // made of words practised early.
  auto open = start_session();

  auto ids = [&](const param_list& query) {
    std::vector<std::string> found;
    auto answer =
        call("GET", "/v1/exercises/sessions", "", {{"Authorization", "Bearer " + ada.access_token}}, query);
    EXPECT_EQ(answer.status, 200) << answer.body;
    auto page = json_of(answer);
    for (const auto& s : page["data"]) found.push_back(s["id"]);
    return found;
  };
  EXPECT_EQ(ids({}).size(), 2u);
  // Repeating a parameter widens the filter: a session matches if it has either status.
  EXPECT_EQ(ids({{"status", "Ready"}, {"status", "InProgress"}}), std::vector<std::string>{open["id"]});
  EXPECT_EQ(ids({{"createdAt[gte]", since}}), std::vector<std::string>{open["id"]});
  EXPECT_EQ(ids({{"type", "Puzzle"}}).size(), 0u);
  // The completed session may contain the same type too, so the check looks at the first row
  // alone, which must be the newest session.
  EXPECT_EQ(ids({{"type", open["items"][0]["type"]}}).front(), open["id"]);
  // Two sessions at one a page leave exactly one for page 2.
  EXPECT_EQ(ids({{"limit", "1"}, {"page", "2"}}).size(), 1u);
  auto bad = call("GET", "/v1/exercises/sessions", "", {{"Authorization", "Bearer " + ada.access_token}},
                  {{"status", "Sleeping"}});
  EXPECT_TRUE(is_error_body(bad, 400, "common.bad_request"));
}

TEST_F(practice_sessions_test, due_words_get_their_questions_written_while_the_queue_is_polled) {
  // A learner with nothing saved gets an empty queue and a null due time, not an error.
  auto empty = get("/v1/practice/queue");
  EXPECT_EQ(empty["dueWordCount"], 0);
  EXPECT_TRUE(empty["items"].empty());
  EXPECT_TRUE(empty["nextDueAt"].is_null());

  save_words(3);
  // A real clock is used here because the questions are written by work that takes real time,
  // whereas the fixture's clock would never reach a deadline by itself.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  json queue;
  do {
    queue = get("/v1/practice/queue");
    // The number of due words must be right from the first poll, even while the list of questions
    // is still empty.
    ASSERT_EQ(queue["dueWordCount"], 3);
    if (!queue["items"].empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  ASSERT_FALSE(queue["items"].empty());
  // The questions are those of the session the learner starts.
  auto session = get("/v1/exercises/sessions/current");
  EXPECT_EQ(session["items"], queue["items"]);
}

TEST_F(practice_sessions_test, a_word_no_item_can_ask_about_takes_no_place_in_a_session) {
  // Saved first, so first due: no meaning, no example, no passage.
  auto bare = shared_lexicon_analyzer().analyze({"zebra", "", "en", {}});
  // The word is analysed as usual and then stripped, so what remains is a well-formed entry with
  // nothing a question could be made from.
  for (const char* member : {"definition", "examples", "synonyms", "opposites", "context"})
    bare.erase(member);
  bare["language"] = "en";
  bare["sourceText"] = "";
  ASSERT_EQ(post("/v1/vocabularies", bare).status / 100, 2);
  // The wait makes the bare word due a minute before the others, so it would be picked first if it
  // could take a place.
  later(60);
  save_words(10);
  auto session = start_session();
  auto words = session["words"].get<std::vector<std::string>>();
  // A session holds ten words. Had the bare word used up one place, just nine of the others would
  // be left.
  EXPECT_EQ(words.size(), 10u) << session["words"];
  EXPECT_EQ(std::count(words.begin(), words.end(), "zebra"), 0);
}

TEST_F(practice_sessions_test, a_gap_for_a_word_without_a_meaning_is_pointed_to_by_its_translation) {
  ASSERT_EQ(call_as(ada.access_token, "PATCH", "/v1/preferences",
                    json{{"targetLanguage", "en"}, {"nativeLanguage", "es"}}.dump())
                .status,
            200);
  auto bare = shared_lexicon_analyzer().analyze({"zebra", "", "en", {}});
  // The examples stay, unlike in the test before, so a sentence with a gap can still be made.
  for (const char* member : {"definition", "synonyms", "opposites", "context"}) bare.erase(member);
  bare["language"] = "en";
  bare["sourceText"] = "A zebra stood by the river.";
  // Two translations are given so that the cue has to be chosen by the learner's native language:
  // Spanish is set, so "cebra" is right and the French word would be wrong.
  bare["translations"] = {{"es", {{"translation", "cebra"}}}, {"fr", {{"translation", "zèbre"}}}};
  ASSERT_EQ(post("/v1/vocabularies", bare).status / 100, 2);
  auto session = start_session();
  std::vector<std::string> cues;
  for (const auto& item : session["items"]) {
    // A missing instruction becomes an empty string and fails the comparison below instead of
    // throwing. That comparison also demands exactly one Cloze item.
    if (item["type"] == "Cloze") cues.push_back(item["prompt"].value("instruction", ""));
  }
  EXPECT_EQ(cues, std::vector<std::string>{"Fill in the blank with the word for \"cebra\"."})
      << session.dump();
}

TEST_F(practice_sessions_test, a_word_saved_while_a_session_waits_joins_it_before_it_is_started) {
  save_words(3);
  auto waiting = start_session();
  later(60);
  save_analysed("village", "The village was quiet during the long winter.");
  // Asking again before any answer was given refreshes the waiting session in place: the id stays
  // and the new word is taken in.
  auto renewed = start_session();
  EXPECT_EQ(renewed["id"], waiting["id"]) << "the session keeps its place";
  auto words = renewed["words"].get<std::vector<std::string>>();
  EXPECT_EQ(std::count(words.begin(), words.end(), "village"), 1) << renewed["words"];
  // Once answered, a session keeps its items whatever is saved meanwhile.
  answer(renewed["id"], renewed["items"][0], true);
  later(60);
  save_analysed("festival", "The music festival attracted thousands of visitors.");
  // One answer was enough to freeze the items. The comparison covers the whole list, so even a
  // changed order would fail.
  auto started = start_session();
  EXPECT_EQ(started["items"], renewed["items"]);
}

TEST_F(practice_sessions_test, the_service_prepares_one_daily_session_for_learners_with_due_words) {
  save_words(3);
  auto bob = new_learner("bob");  // active, but nothing due
  auto db = app().database().acquire();
  // The result is the number of sessions made. Two learners exist, but just one has due words.
  EXPECT_EQ(prepare_daily_sessions(*db, now()), 1);
  EXPECT_EQ(prepare_daily_sessions(*db, now()), 0) << "a second daily session while one is open";
  auto session = get("/v1/exercises/sessions/current");
  EXPECT_EQ(session["source"], "Cron");
  EXPECT_EQ(session["status"], "Ready");
  EXPECT_FALSE(session["items"].empty());
}

// After a restart under load the database may still be busy when the daily job runs: it
// tries again within a minute, not an hour later, and gives up after a few tries.
TEST_F(practice_sessions_test, the_daily_job_tries_a_busy_database_again_soon_and_boundedly) {
  save_words(3);
  const auto path = app().config().database_path;
  auto blocker = std::make_unique<connection>(path);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, so the job's first attempt to write finds
  // the database busy.
  blocker->exec("BEGIN IMMEDIATE");
  std::vector<std::chrono::seconds> waits;
  auto clock = [this] { return now(); };
  // The job is handed its way of waiting, so the test records the delay instead of sleeping. The
  // first wait also commits and closes the blocking connection, which lets the second try succeed;
  // the null check covers any later call.
  EXPECT_TRUE(run_daily_sessions(path, clock, [&](std::chrono::seconds delay) {
    waits.push_back(delay);
    if (blocker) blocker->exec("COMMIT");
    blocker.reset();
  }));
  ASSERT_EQ(waits.size(), 1u) << "the first try met the busy database";
  EXPECT_LE(waits[0], std::chrono::seconds(60));
  EXPECT_EQ(get("/v1/exercises/sessions/current")["source"], "Cron");

  waits.clear();
  // A folder that does not exist makes each try fail, so the job has to use up its retries and
  // report false.
  EXPECT_FALSE(run_daily_sessions("/nonexistent-folder/korvel.db", clock,
                                  [&](std::chrono::seconds delay) { waits.push_back(delay); }));
  // There is one wait for each retry and none after the last failure, and all of them together
  // stay within a minute.
  EXPECT_EQ(waits.size(), std::size_t(daily_session_retries));
  std::chrono::seconds total{0};
  for (auto wait : waits) total += wait;
  EXPECT_LE(total, std::chrono::seconds(60));
}

TEST_F(practice_sessions_test, saved_phrases_are_practised_in_every_phrase_type_they_allow_and_logged) {
  save_words(12);
  std::vector<std::string> phrase_ids = {
      save_phrase("Guten Morgen", {phrase_rendering("Good morning!")}),
      save_phrase("Wie geht es dir?",
                  {phrase_rendering("How are you doing?"), phrase_rendering("How are things?")}),
      save_phrase("Ich hätte gern …", {phrase_rendering("I would like …", "frame")}),
      save_phrase("Vielen Dank für Ihre Hilfe", {phrase_rendering("Thank you very much for your help.")}),
      save_phrase("Bis später", {phrase_rendering("See you later")}),
  };
  // The first rendering of each phrase. The second one of "Wie geht es dir?" is left out on
  // purpose, so its appearance as an option or answer would fail below.
  const std::set<std::string> chosen_renderings = {"Good morning!", "How are you doing?", "I would like …",
                                                   "Thank you very much for your help.", "See you later"};

  auto session = start_session();
  ASSERT_EQ(session["status"], "Ready");
  ASSERT_GE(session["items"].size(), 12u);
  ASSERT_LE(session["items"].size(), 20u);
  std::map<std::string, json> phrase_items;
  std::vector<std::size_t> positions;
  for (const auto& item : session["items"]) {
    std::string type = item["type"];
    if (!type.starts_with("Phrase")) continue;
    SCOPED_TRACE(item.dump());
    positions.push_back(item["position"]);
    EXPECT_TRUE(passes_prompt_check(item));
    EXPECT_FALSE(item.contains("answerKey")) << "the program would see the answer";
    // emplace reports false if the type is already there. Five phrases and five phrase types leave
    // room for one item of each.
    EXPECT_TRUE(phrase_items.emplace(type, item).second) << "two items of one type for five phrases";
    const auto& prompt = item["prompt"];
    auto key = answer_key(item["id"]);
    if (type == "PhraseRecognition") {
      std::set<std::string> texts;
      for (const auto& option : prompt["options"]) texts.insert(option["text"].get<std::string>());
      EXPECT_EQ(texts.size(), prompt["options"].size());
      EXPECT_EQ(texts.size(), 4u);
      // Every option is one of the learner's renderings; the other rendering of the asked
      // phrase ("How are things?") never stands as a wrong one.
      for (const auto& text : texts) EXPECT_TRUE(chosen_renderings.contains(text)) << text;
      continue;
    }
    auto answer = key["correctAnswer"].get<std::string>();
    // A slot swap is exempt because its answer is the frame with a word filled in, which is no
    // saved rendering.
    EXPECT_TRUE(chosen_renderings.contains(answer) || type == "PhraseSlotSwap") << answer;
    EXPECT_FALSE(prompt.value("sourceText", "").empty());
    if (type == "PhraseOrder") {
      std::string joined;
      for (const auto& chunk : prompt["chunks"])
        joined += (joined.empty() ? "" : " ") + chunk.get<std::string>();
      EXPECT_NE(joined, answer) << "the pieces came in their right order";
      // The pieces are joined with single spaces, so the same length as the answer shows that none
      // was dropped or doubled.
      EXPECT_EQ(joined.size(), answer.size());
    }
    if (type == "PhraseVanishingCue") {
      auto skeleton = prompt["skeleton"].get<std::string>();
      EXPECT_NE(skeleton, answer);
      // The cue must have one character for each character of the answer. Code points are compared
      // because a character outside ASCII takes several bytes, and byte lengths could differ.
      EXPECT_EQ(code_points(skeleton), code_points(answer));
      EXPECT_EQ(skeleton.front(), answer.front()) << "a new phrase shows the start of each word";
    }
    if (type == "PhraseSlotSwap") {
      EXPECT_EQ(prompt["frame"], "I would like …");
      // Of the saved nouns only "apple" names a thing one would like.
      EXPECT_EQ(prompt["sourceText"], "apple");
      // The filled frame also gets the article that the noun needs: "an" before "apple".
      EXPECT_EQ(answer, "I would like an apple");
    }
  }
  for (const char* type :
       {"PhraseRecognition", "PhraseOrder", "PhraseVanishingCue", "PhraseProduction", "PhraseSlotSwap"}) {
    EXPECT_TRUE(phrase_items.contains(type)) << type;
  }
  ASSERT_EQ(positions.size(), 5u);
  EXPECT_LT(positions.front(), 10u) << "the phrase items wait at the end of the session";

  for (const auto& item : session["items"]) {
    auto graded = answer(session["id"], item, true);
    EXPECT_TRUE(graded["isCorrect"]) << item.dump();
  }
  // Each phrase was practised once, right: one review, one box up, due again in three days.
  for (const auto& id : phrase_ids) {
    // The logs are read before the session is completed, so the reviews must already have been
    // written when the answers came in.
    auto log = phrase_log(id);
    ASSERT_EQ(log["reviews"].size(), 1u) << id;
    EXPECT_EQ(log["reviews"][0]["isCorrect"], true);
    EXPECT_EQ(log["reviews"][0]["leitnerBox"], 2);
    EXPECT_EQ(log["currentBox"], 2);
    EXPECT_EQ(log["nextDueAt"], iso8601(now() + 3 * practice_day));
  }
  auto done = post("/v1/exercises/sessions/" + session["id"].get<std::string>() + "/complete");
  ASSERT_EQ(done.status, 200) << done.body;
  EXPECT_EQ(json_of(done)["data"]["score"], 100);
}

TEST_F(practice_sessions_test, a_phrase_answer_counts_any_saved_rendering_and_a_miss_sends_the_phrase_back) {
  // A pattern of one word and its gap, and no saved word for its slot: only producing it is left.
  auto id = save_phrase(
      "Danke für …", {phrase_rendering("Thanks …", "frame"), phrase_rendering("Thank you for …", "frame")});
  // With one phrase and no words saved, the session has a single item, which makes the type check
  // below exact.
  auto first = start_session();
  ASSERT_EQ(first["items"].size(), 1u) << first.dump();
  const auto& item = first["items"][0];
  EXPECT_EQ(item["type"], "PhraseProduction");
  EXPECT_EQ(item["prompt"]["sourceText"], "Danke für …");
  std::string path = "/v1/exercises/sessions/" + first["id"].get<std::string>();
  // The other saved rendering, without its closing mark, is right too.
  auto graded = post(path + "/items/" + item["id"].get<std::string>() + "/attempts",
                     {{"submittedAnswer", {{"answer", "thank you for"}}}, {"responseTimeMs", 900}});
  ASSERT_EQ(graded.status, 200) << graded.body;
  // The key shown is the first saved rendering even though the learner gave the second. Capital
  // letters are ignored as well, since "thank you for" was accepted.
  EXPECT_EQ(json_of(graded)["data"],
            (json{{"isCorrect", true}, {"correctAnswer", {{"correctAnswer", "Thanks …"}}}}));
  ASSERT_EQ(post(path + "/complete").status, 200);
  EXPECT_EQ(phrase_log(id)["currentBox"], 2);

  // Box 2 lasts three days, so the phrase is due again at exactly this moment.
  later(3 * practice_day);
  auto second = start_session();
  ASSERT_EQ(second["items"].size(), 1u);
  answer(second["id"], second["items"][0], false);
  // A repeat of the same answer is not a second review.
  answer(second["id"], second["items"][0], false);
  auto log = phrase_log(id);
  // One review comes from each session. The repeated wrong answer adds neither a row nor a second
  // miss, and the drop to box 1 makes the phrase due in a day.
  ASSERT_EQ(log["reviews"].size(), 2u);
  EXPECT_EQ(log["reviews"][1]["isCorrect"], false);
  EXPECT_EQ(log["missCount"], 1);
  EXPECT_EQ(log["currentBox"], 1);
  EXPECT_EQ(log["nextDueAt"], iso8601(now() + practice_day));
}

}  // namespace
}  // namespace korvel::service::testing
