/*
 * Checks behaviour that the service's calls share: error bodies, paging, cross-origin headers,
 * separate learners under parallel calls, and database migrations. The fixture adds two routes of
 * its own to the running app, one that fails in a chosen way and one that returns a page holding
 * the caller's id. The tests drive these routes with a signed-in learner and compare the answers
 * with tables of cases. The migration tests stand apart and work on in-memory databases without
 * the app.
 */
#include <stdexcept>
#include <thread>
#include <vector>

#include "db/migrations.hpp"
#include "http/api_error.hpp"
#include "server/request_context.hpp"
#include "service_fixture.hpp"

namespace korvel::service::testing {
namespace {

class service_app_test : public service_fixture {
 public:
  // Members are initialised before this body runs, so `learner` is already signed in when the
  // routes are added. Both steps are done before a test body starts.
  service_app_test() {
    auto& routes = app().routes();
    routes.add("POST", "/v1/test/fail/{kind}", [](request_context& ctx) -> http_response {
      auto kind = ctx.path_param("kind");
      if (kind == "api") throw api_error(409, "test.conflict", "Already there.", {{"id", 7}});
      // Can fail in three ways the tests tell apart: json_body() on text that is not a JSON
      // object, at() on a missing member, and get() on a member that is not a string.
      if (kind == "strict") return data_response(ctx.json_body().at("name").get<std::string>());
      if (kind == "argument") throw std::invalid_argument("limit must be positive");
      if (kind == "crash") throw std::runtime_error("disk on fire");
      return http_response::no_content();
    });
    routes.add("GET", "/v1/test/pages", [](request_context& ctx) {
      auto page = read_page_request(ctx.request);
      // Returns the learner the call was authenticated as, so a test can see whose token was used.
      // The total is a fixed 41.
      return page_response(nlohmann::json::array({ctx.learner_id()}), page, 41);
    });
  }
  signed_in learner = new_learner("ada");
};

TEST_F(service_app_test, failures_all_answer_with_the_one_error_body) {
  struct failure_case {
    const char* name;
    std::string method;
    std::string path;
    std::string body;
    int status;
    const char* error_code;
  };
  // Exceptions from a handler and failures to find a route go through the same check. The last
  // case asks with GET for a path that exists only for POST, so it gets 405 and not 404.
  const failure_case cases[] = {
      {"api_error", "POST", "/v1/test/fail/api", "", 409, "test.conflict"},
      {"body not JSON", "POST", "/v1/test/fail/strict", "{nope", 400, "common.invalid_json"},
      {"body not an object", "POST", "/v1/test/fail/strict", "[1]", 400, "common.invalid_body"},
      {"member missing", "POST", "/v1/test/fail/strict", "{}", 400, "common.invalid_body"},
      {"member of another type", "POST", "/v1/test/fail/strict", R"({"name": 3})", 400,
       "common.invalid_body"},
      {"invalid argument", "POST", "/v1/test/fail/argument", "", 400, "common.bad_request"},
      {"unexpected exception", "POST", "/v1/test/fail/crash", "", 500, "common.internal_error"},
      {"unknown /v1/ path", "GET", "/v1/no/such/path", "", 404, "common.not_found"},
      {"wrong method", "GET", "/v1/test/fail/api", "", 405, "common.method_not_allowed"},
  };
  for (const auto& c : cases) {
    auto answer = call_as(learner.access_token, c.method, c.path, c.body);
    EXPECT_TRUE(is_error_body(answer, c.status, c.error_code)) << c.name;
  }
  auto with_params = json_of(call_as(learner.access_token, "POST", "/v1/test/fail/api"));
  EXPECT_EQ(with_params["params"], nlohmann::json({{"id", 7}}));
  EXPECT_EQ(with_params["message"], "Already there.");
  // The service's inner failure text stays in its log, not in the answer.
  EXPECT_EQ(call_as(learner.access_token, "POST", "/v1/test/fail/crash").body.find("disk on fire"),
            std::string::npos);
  // Sent without a token: an unknown path outside /v1/ answers 404 and does not ask for a sign-in
  // first.
  EXPECT_TRUE(is_error_body(call("GET", "/nowhere"), 404, "common.not_found"));
}

TEST_F(service_app_test, paging_envelope_and_its_limits) {
  // With 41 entries at 20 a page, two pages are full and the third holds one, so page 3 is a page
  // that exists.
  auto page = json_of(call("GET", "/v1/test/pages", "", {{"Authorization", "Bearer " + learner.access_token}},
                           {{"page", "3"}, {"limit", "20"}}));
  EXPECT_EQ(page["data"], nlohmann::json::array({learner.learner_id}));
  EXPECT_EQ(page["pagination"], nlohmann::json({{"page", 3}, {"limit", 20}, {"total", 41}}));

  // Besides zero and negatives, this covers a number with trailing text, a limit that is too high
  // and an empty value, which is refused and not replaced by a default.
  for (const char* bad : {"0", "-1", "abc", "2x", "101", ""}) {
    auto answer = call("GET", "/v1/test/pages", "", {{"Authorization", "Bearer " + learner.access_token}},
                       {{"limit", bad}});
    EXPECT_TRUE(is_error_body(answer, 400, "common.invalid_pagination")) << "limit=" << bad;
  }
}

TEST_F(service_app_test, cors_headers_follow_the_origin) {
  struct origin_case {
    const char* origin;
    bool allowed;
  };
  const origin_case cases[] = {
      {"korvel-app://localhost", true},       {browser_origin, true}, {"http://127.0.0.1:5174", false},
      {"korvel-app://localhost.evil", false}, {"null", false},
  };
  for (const auto& c : cases) {
    // Carries no token, as browsers send a preflight without credentials; it has to be answered
    // before any sign-in check.
    auto preflight =
        call("OPTIONS", "/v1/test/pages", "",
             {{"Origin", c.origin},
              {"Access-Control-Request-Method", "PATCH"},
              {"Access-Control-Request-Headers", "authorization, content-type, accept-language"}});
    EXPECT_EQ(preflight.status, c.allowed ? 204 : 403) << c.origin;
    // The header repeats the caller's own origin, not a wildcard, and is absent altogether for a
    // refused one.
    EXPECT_EQ(find_param(preflight.headers, "Access-Control-Allow-Origin"),
              c.allowed ? std::optional<std::string>(c.origin) : std::nullopt)
        << c.origin;

    // Answers, failures included, let an allowed page read them (a 401 must reach the refresh step).
    auto answer = call("GET", "/v1/test/pages", "", {{"Origin", c.origin}});
    EXPECT_EQ(answer.status, 401);
    EXPECT_EQ(find_param(answer.headers, "Access-Control-Allow-Origin"),
              c.allowed ? std::optional<std::string>(c.origin) : std::nullopt)
        << c.origin;
  }
  // The origin is an allowed one, so the 403 comes from the requested header alone.
  auto odd_header = call("OPTIONS", "/v1/test/pages", "",
                         {{"Origin", "korvel-app://localhost"},
                          {"Access-Control-Request-Method", "GET"},
                          {"Access-Control-Request-Headers", "x-something-else"}});
  EXPECT_EQ(odd_header.status, 403);
}

TEST_F(service_app_test, concurrent_calls_of_many_learners_are_answered_each_as_its_own) {
  std::vector<signed_in> learners;
  for (int i = 0; i < 6; ++i) learners.push_back(new_learner("learner" + std::to_string(i)));
  // Counted by all six threads at once, hence atomic. The threads only count, and the single
  // expectation runs after they have ended.
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (const auto& who : learners) {
    // `who` is copied into each thread, while `wrong` and the fixture are shared by reference. Six
    // threads with 25 calls each make 150 calls.
    threads.emplace_back([&, who] {
      for (int i = 0; i < 25; ++i) {
        auto answer = call_as(who.access_token, "GET", "/v1/test/pages");
        if (answer.status != 200 || json_of(answer)["data"][0] != who.learner_id) ++wrong;
      }
    });
  }
  // Must come before the count is read, and before the locals the threads refer to go out of
  // scope.
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

TEST(schema_migrations, apply_once_and_refuse_a_newer_database) {
  connection db(":memory:");
  migrate(db);
  auto steps = schema_migrations();
  // The version equals the number of steps applied, so a new step raises it by one.
  EXPECT_EQ(schema_version(db), static_cast<int>(steps.size()));
  migrate(db);  // nothing left to do: must not fail on tables that exist
  EXPECT_EQ(schema_version(db), static_cast<int>(steps.size()));

  // Pretends that a program with one more step has already migrated this database.
  db.exec("PRAGMA user_version = " + std::to_string(steps.size() + 1));
  EXPECT_THROW(migrate(db), sqlite_error);
}

TEST(schema_migrations, a_failing_step_leaves_the_database_as_it_was) {
  connection db(":memory:");
  // The second step creates its table and then fails on an unknown function, so the failure comes
  // with work from both steps already done.
  const std::string_view steps[] = {"CREATE TABLE a (x INTEGER)",
                                    "CREATE TABLE b (y INTEGER); SELECT no_such_fn()"};
  EXPECT_THROW(migrate(db, steps), sqlite_error);
  // Version 0 and no tables: the first step is undone too, although it succeeded by itself. The
  // run of steps counts as one unit.
  EXPECT_EQ(schema_version(db), 0);
  auto q = db.prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table'");
  // Moves to the single row that count(*) gives; the column can be read only after that.
  q->step();
  EXPECT_EQ(q->integer(0), 0);
}

}  // namespace
}  // namespace korvel::service::testing
