/*
 * Drives the practice service through its HTTP routes to check when a saved word falls due again
 * and how its answers show in groups, streaks and statistics. The tests save words, take whole
 * sessions right or wrong, then read the logs, groups and stats back, so they judge the outcome
 * rather than the steps inside. Time is the fixture's own clock, which stands still until later()
 * moves it; that is why due times can be compared for equality. The order of saving, waiting and
 * answering therefore decides the expected numbers.
 */
#include "practice_test_kit.hpp"
#include "resources/practice/schedule.hpp"

namespace korvel::service::testing {
namespace {

using nlohmann::json;

class practice_schedule_test : public practice_fixture {
 public:
  json word_log(const std::string& vocabulary_id) {
    return get("/v1/practice/words/" + vocabulary_id + "/log");
  }
  json group(const std::string& name, int limit = 100) {
    return get("/v1/practice/words", {{"group", name}, {"limit", std::to_string(limit)}});
  }
  // The items of the session last taken.
  int answered_items() {
    // With a limit of 1 the answer holds a single row, so this relies on the list putting the
    // newest session first. It gives 0 when no session has been completed.
    auto sessions = get("/v1/exercises/sessions", {{"status", "Completed"}, {"limit", "1"}});
    return sessions.empty() ? 0 : sessions[0]["itemCount"].get<int>();
  }
  void set_time_zone(const std::string& zone) {
    auto answer =
        call("PATCH", "/v1/preferences", json{{"timezone", zone}}.dump(),
             {{"Authorization", "Bearer " + ada.access_token}, {"Content-Type", "application/json"}});
    // ASSERT needs a function that returns void, and a failure here leaves this helper but not the
    // test that called it.
    ASSERT_EQ(answer.status, 200) << answer.body;
  }
};

// The word is due at each answer: it starts due, and every turn of the loop ends by waiting out
// the interval just set. An answer given early would not move a box up, and the table below would
// no longer hold.
TEST_F(practice_schedule_test, each_review_moves_the_box_and_due_time_as_the_table_says) {
  auto id = save_analysed("river", "We walked along the river until the sun went down.");
  auto log = word_log(id);
  EXPECT_EQ(log["currentBox"], 1);
  EXPECT_EQ(log["nextDueAt"], iso8601(now())) << "a new word is due at once";

  // Right, right, right, right, right: up one box each time, box 5 stays; then wrong: box 1.
  struct step {
    bool right;
    int box;
    const char* band;
  };
  // The bands follow the boxes: 1 and 2 are learning, 3 and 4 settling, 5 settled.
  const step steps[] = {{true, 2, "learning"}, {true, 3, "settling"}, {true, 4, "settling"},
                        {true, 5, "settled"},  {true, 5, "settled"},  {false, 1, "learning"}};
  for (const auto& s : steps) {
    SCOPED_TRACE(::testing::Message() << "to box " << s.box);
    // Taken before the session because the new due time is counted from the moment of the answer.
    auto reviewed_at = now();
    take_session(s.right);
    log = word_log(id);
    EXPECT_EQ(log["currentBox"], s.box);
    // Boxes count from 1 and the table of intervals from 0, so box 2 reads index 1, which is three
    // days.
    EXPECT_EQ(log["nextDueAt"], iso8601(reviewed_at + box_intervals[static_cast<std::size_t>(s.box - 1)]));
    EXPECT_EQ(log["reviews"].back()["leitnerBox"], s.box);
    EXPECT_EQ(log["reviews"].back()["isCorrect"], s.right);
    EXPECT_EQ(group(s.band)["total"], 1);
    EXPECT_EQ(get("/v1/practice/words/ids", {{"group", s.band}}), json::array({id}));
    // Due exactly when the interval has passed, not a second before.
    later(box_intervals[static_cast<std::size_t>(s.box - 1)] - 1);
    EXPECT_EQ(group("now")["total"], 0);
    later(1);
    EXPECT_EQ(group("now")["total"], 1);
  }
  EXPECT_EQ(word_log(id)["missCount"], 1);
  EXPECT_EQ(word_log(id)["reviews"].size(), std::size(steps));
}

TEST_F(practice_schedule_test,
       a_right_answer_before_the_word_is_due_keeps_its_box_and_a_wrong_one_still_drops_it) {
  auto id = save_analysed("river", "We walked along the river until the sun went down.");
  // The moment of the first answer is kept because the due time must stay tied to it, whatever
  // early answers follow.
  auto first = now();
  take_session(true);
  ASSERT_EQ(word_log(id)["currentBox"], 2);
  // Right again the same day, and again a day later (due after three): nothing moves.
  for (unix_seconds wait : {unix_seconds{60}, practice_day}) {
    later(wait);
    take_session(true);
    auto log = word_log(id);
    EXPECT_EQ(log["currentBox"], 2);
    // Early right answers are logged but do not push the due time on: it stays three days after
    // the first answer, not after the latest one.
    EXPECT_EQ(log["nextDueAt"], iso8601(first + box_intervals[1]));
    EXPECT_EQ(log["reviews"].back()["leitnerBox"], 2);
  }
  // Once due, a right answer moves it on; a wrong answer before it is due sends it back.
  later(first + box_intervals[1] - now());
  // The wait just above comes to 172740 seconds: three days, less the 60 seconds and the one day
  // already spent in the loop.
  take_session(true);
  EXPECT_EQ(word_log(id)["currentBox"], 3);
  later(60);
  take_session(false);
  EXPECT_EQ(word_log(id)["currentBox"], 1);
}

// A learner saves thirty words and takes three sessions in a week: ten words right on day 0,
// ten wrong on day 1, ten right on day 3 (three days after they fell due, so they are rescued).
TEST_F(practice_schedule_test, a_week_of_practice_moves_boxes_bands_streak_and_stats) {
  set_time_zone("Europe/Berlin");
  std::vector<std::string> ids;
  for (const auto& [word, passage] : practice_words) ids.push_back(save_analysed(word, passage));
  auto start = now();
  auto stats = get("/v1/exercises/stats");
  // A word that was never practised sits in box 1, so all thirty start in the learning band.
  EXPECT_EQ(stats["memoryBands"], json({{"learning", 30}, {"settling", 0}, {"settled", 0}}));
  EXPECT_EQ(stats["quickPracticeWordCount"], 30);
  EXPECT_EQ(stats["currentStreak"], 0);

  // Each session's item count (a session asks nothing twice, so it may have fewer than twenty).
  std::vector<int> items;
  auto first = take_session(true);
  items.push_back(answered_items());
  EXPECT_EQ(first["score"], 100);
  EXPECT_EQ(first["currentStreak"], 1);
  // A session took ten of the thirty due words. The ten answered ones now fall due in three days
  // and count under thisWeek, while the twenty still due are under now and not in both.
  EXPECT_EQ(group("now")["total"], 20);
  EXPECT_EQ(group("thisWeek")["total"], 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(word_log(ids[static_cast<std::size_t>(i)])["currentBox"], 2) << i;
  EXPECT_EQ(group("thisWeek", 3)["words"][0]["dueAt"], iso8601(start + 3 * practice_day));

  later(practice_day);
  auto second = take_session(false);
  items.push_back(answered_items());
  EXPECT_EQ(second["score"], 0);
  EXPECT_EQ(second["streakCredited"], true);
  EXPECT_EQ(second["currentStreak"], 2);
  for (int i = 10; i < 20; ++i) {
    auto log = word_log(ids[static_cast<std::size_t>(i)]);
    EXPECT_EQ(log["currentBox"], 1) << i;
    EXPECT_EQ(log["missCount"], 1) << i;
    // A miss on day 1 sets box 1, whose interval is one day, so these ten are due on day 2.
    EXPECT_EQ(log["nextDueAt"], iso8601(start + 2 * practice_day)) << i;
  }

  later(2 * practice_day);  // day 3: day 2 had no practice
  stats = get("/v1/exercises/stats");
  EXPECT_EQ(stats["currentStreak"], 0) << "yesterday was missed and today is not held yet";
  auto third = take_session(true);
  items.push_back(answered_items());
  EXPECT_EQ(third["currentStreak"], 1);
  for (int i = 20; i < 30; ++i) EXPECT_EQ(word_log(ids[static_cast<std::size_t>(i)])["currentBox"], 2) << i;
  EXPECT_EQ(group("rescued")["total"], 10);

  stats = get("/v1/exercises/stats");
  // Nothing has left the learning band: twenty words are in box 2 and ten in box 1.
  EXPECT_EQ(stats["memoryBands"], json({{"learning", 30}, {"settling", 0}, {"settled", 0}}));
  EXPECT_EQ(stats["rescuedCount"], 10);
  EXPECT_EQ(stats["quickPracticeWordCount"], 20) << "words 1-10 fell due today, 11-20 yesterday";
  EXPECT_EQ(stats["currentStreak"], 1);
  auto all = items[0] + items[1] + items[2];
  // Accuracy is a percentage rounded to one decimal over all items asked. With 15 items in each
  // session it would be 30 of 45: 1000 * 30 / 45 rounds to 667, which gives 66.7.
  EXPECT_EQ(stats["overallAccuracy"], std::round(1000.0 * (items[0] + items[2]) / all) / 10.0);
  EXPECT_EQ(stats["accuracyTrend"].size(), 14u);
  // The trend has one entry a day with today last, so index 13 is day 3, 12 the empty day 2, 11
  // the wrong answers of day 1 and 10 the right ones of day 0.
  EXPECT_EQ(stats["accuracyTrend"][13], json({{"correct", items[2]}, {"total", items[2]}}));
  EXPECT_EQ(stats["accuracyTrend"][12], json({{"correct", 0}, {"total", 0}}));
  EXPECT_EQ(stats["accuracyTrend"][11], json({{"correct", 0}, {"total", items[1]}}));
  EXPECT_EQ(stats["accuracyTrend"][10], json({{"correct", items[0]}, {"total", items[0]}}));
  // Words already due are passed over here; the next to come are the ten just answered, three days
  // after day 3.
  EXPECT_EQ(stats["nextDueAt"], iso8601(start + 6 * practice_day));
  int total = 0;
  // Each item is counted under one type, so the totals by type must add up to all items of the
  // three sessions.
  for (const auto& type : stats["accuracyByType"]) total += type["total"].get<int>();
  EXPECT_EQ(total, all);
  auto queue = get("/v1/practice/queue");
  EXPECT_EQ(queue["reviewedToday"], 10);
}

TEST_F(practice_schedule_test, days_are_counted_in_the_learners_time_zone) {
  // The tests' clock starts at Friday 2027-01-15 00:00 in Los Angeles (08:00 UTC).
  set_time_zone("America/Los_Angeles");
  save_analysed("river", "We walked along the river until the sun went down.");
  save_analysed("apple", "She ate an apple on the way to school.");
  save_analysed("garden", "My grandmother grows tomatoes in her garden.");
  later(practice_day - 1);  // Friday 23:59:59 in Los Angeles, Saturday 07:59:59 UTC
  auto first = take_session(true);
  later(2);  // Saturday 00:00:01 there, the same UTC day
  // The words are not due again yet, but practising them early still earns the day. Counted in UTC
  // both sessions would fall on Saturday and the streak would stay at 1.
  auto second = take_session(true);
  EXPECT_TRUE(second["streakCredited"]) << "a new day in the learner's zone";
  EXPECT_EQ(second["currentStreak"], 2);
  auto stats = get("/v1/exercises/stats");
  // Friday is 5 and Saturday is 6.
  EXPECT_EQ(stats["activeDaysThisWeek"], json::array({5, 6}));
  EXPECT_EQ(stats["weeklyProgress"].size(), 7u);
  EXPECT_GT(stats["weeklyProgress"][6].get<double>(), 0.0);
  // Index 4 stands for Thursday, before the clock started, so it has no practice.
  EXPECT_EQ(stats["weeklyProgress"][4], 0.0);
  (void)first;
}

TEST_F(practice_schedule_test, groups_and_logs_refuse_what_they_cannot_read) {
  // An unknown group name is refused rather than answered with an empty list, and so is a request
  // for ids that names no group.
  auto bad = call("GET", "/v1/practice/words", "", {{"Authorization", "Bearer " + ada.access_token}},
                  {{"group", "soon"}});
  EXPECT_TRUE(is_error_body(bad, 400, "common.bad_request"));
  EXPECT_TRUE(is_error_body(call_as(ada.access_token, "GET", "/v1/practice/words/ids"), 400));
  EXPECT_TRUE(is_error_body(call_as(ada.access_token, "GET", "/v1/practice/words/999/log"), 404));
  auto bob = new_learner("bob");
  auto id = save_analysed("river", "We walked along the river.");
  // Another learner's word gets the same 404 as an id that does not exist.
  EXPECT_TRUE(is_error_body(call_as(bob.access_token, "GET", "/v1/practice/words/" + id + "/log"), 404));
}

}  // namespace
}  // namespace korvel::service::testing
