/*
 * Gives tests a signed-in learner who saves words, waits for a practice session, answers its items
 * and completes it through the service's HTTP calls. The usual path is save_analysed() to store
 * words, later() to move time on, then take_session(), which builds on start_session() and
 * answer(). One step goes round the HTTP calls: the answer key is read straight from the database,
 * so that a right or a wrong answer can be made on purpose. The learner's tokens are shared state
 * that later() replaces, and the helpers read them afresh for each call. A separate grid search
 * and a word list serve as test data and checks.
 */
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "analysis/lexicon_analyzer.hpp"
#include "resources/resources.hpp"
#include "service_fixture.hpp"

// A learner who saves analysed English words and practises them through the service's calls.
namespace korvel::service::testing {

// 24 * 60 * 60 = 86,400 seconds, so later(3 * practice_day) moves the clock on by three days.
inline constexpr unix_seconds practice_day = 86'400;

class practice_fixture : public service_fixture {
 public:
  // Runs after the base class is constructed, which new_learner() relies on, so the learner is
  // signed in before a test body starts.
  signed_in ada = new_learner("ada");

  nlohmann::json get(const std::string& path, const param_list& query = {}) {
    auto answer = call("GET", path, "", {{"Authorization", "Bearer " + ada.access_token}}, query);
    // The expectation is not fatal: a call with another status marks the test as failed, and the
    // code after it still runs on whatever the body holds.
    EXPECT_EQ(answer.status, 200) << path << ": " << answer.body;
    return json_of(answer)["data"];
  }
  http_response post(const std::string& path, const nlohmann::json& body = nullptr) {
    // A null body is sent as empty text; dump() would turn it into the four letters "null", which
    // is a JSON value and not a missing body.
    return call_as(ada.access_token, "POST", path, body.is_null() ? "" : body.dump());
  }

  // Saves `word` as the analysis of the passage gives it; gives the shared entry's id.
  std::string save_analysed(const std::string& word, const std::string& passage) {
    // The analysis itself is the request body. It needs the language and the passage added,
    // because the endpoint is sent nothing else about where the word came from.
    auto analysis = shared_lexicon_analyzer().analyze({word, passage, "en", {}});
    analysis["language"] = "en";
    analysis["sourceText"] = passage;
    auto answer = post("/v1/vocabularies", analysis);
    // Integer division keeps the class of the status: 200 and 201 both give 2, while 404 gives 4.
    EXPECT_EQ(answer.status / 100, 2) << answer.body;
    return json_of(answer)["data"]["vocabularyId"];
  }

  // Moves the clock on and renews the learner's tokens, which would have run out.
  void later(unix_seconds seconds) {
    advance_clock(seconds);
    // The refresh comes after the clock has moved, so the new tokens are issued at the new time.
    // Both are stored, since the next call of later() has to present the refresh token from this
    // one.
    auto tokens = json_of(refresh(ada.refresh_token));
    ada.access_token = tokens.value("access_token", "");
    ada.refresh_token = tokens.value("refresh_token", "");
  }

  // Polls the session as the program does until the builder has written it.
  nlohmann::json ready_session(const std::string& id) {
    // steady_clock runs in real time and is not touched by later(), so the limit is two real
    // minutes however far a test has moved the service's clock.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (;;) {
      auto session = get("/v1/exercises/sessions/" + id);
      // Any other status ends the wait, not only a successful one, so a test that cares how the
      // build ended must look at the status itself.
      if (session["status"] != "Pending" && session["status"] != "Generating") return session;
      if (std::chrono::steady_clock::now() > deadline) {
        // Records the failure without stopping, because gtest's fatal assertions cannot be used in
        // a function that returns a value. The caller receives the unfinished session.
        ADD_FAILURE() << "session " << id << " was never built";
        return session;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  // The first answer supplies the id, and the polling stays on that id instead of asking for the
  // current session again.
  nlohmann::json start_session() { return ready_session(get("/v1/exercises/sessions/current")["id"]); }

  // The stored answer key of an item (what the service grades against).
  nlohmann::json answer_key(const std::string& item_id) {
    auto db = app().database().acquire();
    auto q = db->prepare("SELECT answer_key FROM exercise_item WHERE id = :id");
    q->bind(":id", item_id);
    EXPECT_TRUE(q->step());
    return nlohmann::json::parse(q->text(0));
  }

  // The answer a learner who knows every word gives, read off the answer key; or a wrong one.
  static nlohmann::json answer_from_key(const nlohmann::json& key, bool right) {
    // The kind of item shows only in which member its key has: an option id, a list of pairs, or
    // else a plain answer. The wrong variants keep the same shape, so they go in as well-formed
    // submissions with a wrong value.
    if (key.contains("correctOptionId")) {
      return {{"selectedOptionId", right ? key["correctOptionId"].get<std::string>() : std::string("none")}};
    }
    if (key.contains("pairs")) {
      // Starts as an explicit array, so a key without pairs gives [] and not null.
      auto pairs = nlohmann::json::array();
      for (const auto& pair : key["pairs"]) {
        pairs.push_back(
            {{"vocabularyId", pair["vocabularyId"]},
             {"submittedValue", right ? pair["correctValue"].get<std::string>() : std::string("?")}});
      }
      return {{"pairs", pairs}};
    }
    return {{"answer", right ? key["correctAnswer"].get<std::string>() : std::string("")}};
  }

  nlohmann::json answer(const std::string& session_id, const nlohmann::json& item, bool right) {
    auto result =
        post("/v1/exercises/sessions/" + session_id + "/items/" + item["id"].get<std::string>() + "/attempts",
             {{"submittedAnswer", answer_from_key(answer_key(item["id"]), right)}, {"responseTimeMs", 1500}});
    EXPECT_EQ(result.status, 200) << result.body;
    return json_of(result)["data"];
  }

  // Takes a whole session, every answer right or every answer wrong; gives the completion.
  nlohmann::json take_session(bool right) {
    auto session = start_session();
    // Each item gets its attempt before the session is completed, in the order the session lists
    // them.
    for (const auto& item : session["items"]) answer(session["id"], item, right);
    auto done = post("/v1/exercises/sessions/" + session["id"].get<std::string>() + "/complete");
    EXPECT_EQ(done.status, 200) << done.body;
    return json_of(done)["data"];
  }
};

// Whether `word` can be traced through the grid: adjacent cells (diagonals too), none twice.
inline bool traceable(const std::vector<std::string>& cells, int size,
                      const std::vector<std::string>& letters) {
  // Marks the cells on the path being tried. The grid is stored row by row, so `cells` must hold
  // size * size entries, and `letters` must not be empty because its first entry is read at once.
  std::vector<bool> used(cells.size(), false);
  // A std::function, because the lambda has to call itself by name.
  std::function<bool(int, std::size_t)> from = [&](int cell, std::size_t at) {
    if (cells[static_cast<std::size_t>(cell)] != letters[at]) return false;
    if (at + 1 == letters.size()) return true;
    used[static_cast<std::size_t>(cell)] = true;
    for (int dr = -1; dr <= 1; ++dr) {
      for (int dc = -1; dc <= 1; ++dc) {
        // Rows and columns are checked apart, since the index alone would wrap round the edge.
        // With size 4, cell 7 is row 1, column 3; a step right gives column 4 and is refused,
        // although 1 * 4 + 4 = 8 is a valid index in the next row.
        int r = cell / size + dr, c = cell % size + dc;
        if ((dr || dc) && r >= 0 && r < size && c >= 0 && c < size &&
            !used[static_cast<std::size_t>(r * size + c)] && from(r * size + c, at + 1))
          return true;
      }
    }
    // Frees the cell when no way on was found, so that another path may still pass through it.
    used[static_cast<std::size_t>(cell)] = false;
    return false;
  };
  for (int cell = 0; cell < size * size; ++cell) {
    if (from(cell, 0)) return true;
  }
  return false;
}

// Thirty words with the passages they were met in.
inline const std::pair<const char*, const char*> practice_words[] = {
    {"decision", "The committee made a decision after a long debate."},
    {"happy", "She was happy to see her old friends again."},
    {"river", "We walked along the river until the sun went down."},
    {"borrow", "Can I borrow your pen for a moment?"},
    {"ancient", "They visited the ancient ruins outside the city."},
    {"decide", "You must decide before the end of the week."},
    {"quickly", "He quickly finished his homework and went out."},
    {"kid", "The kid was playing in the garden all afternoon."},
    {"apple", "She ate an apple on the way to school."},
    {"brave", "The brave firefighter saved the family from the fire."},
    {"teacher", "Our teacher explained the lesson very clearly."},
    {"climb", "They wanted to climb the mountain before winter."},
    {"empty", "The room was empty when we arrived."},
    {"journey", "The journey across the desert took three days."},
    {"whisper", "She began to whisper so nobody else could hear."},
    {"strong", "He is strong enough to carry the heavy box."},
    {"garden", "My grandmother grows tomatoes in her garden."},
    {"forget", "Do not forget to lock the door when you leave."},
    {"village", "The village was quiet during the long winter."},
    {"honest", "He gave an honest answer to a difficult question."},
    {"danger", "The sign warned hikers of danger ahead."},
    {"improve", "Reading every day will improve your vocabulary."},
    {"narrow", "The narrow street was full of small shops."},
    {"festival", "The music festival attracted thousands of visitors."},
    {"gentle", "The nurse had a gentle voice and kind eyes."},
    {"invent", "Edison wanted to invent a better light bulb."},
    {"thirsty", "After the long run we were all thirsty and tired."},
    {"doctor", "The doctor told him to rest for a week."},
    {"silence", "A long silence followed his strange remark."},
    {"arrive", "The guests will arrive at the hotel tonight."},
};

}  // namespace korvel::service::testing
