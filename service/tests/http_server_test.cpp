/*
 * Exercises the service through a real HTTP client and socket, for what depends on the wire: query
 * decoding, form bodies, the size limit, HEAD, preflight and streaming. The fixture adds two probe
 * routes, binds a port and serves on a second thread that passes requests to app().handle. The
 * constructor waits until the server runs before a test sends anything, and the destructor stops
 * it before joining the thread. The learner is created in process beforehand, so tests have a
 * bearer token at hand.
 */
#include <httplib.h>

#include <chrono>
#include <thread>

#include "http/api_error.hpp"
#include "http/form.hpp"
#include "server/http_server.hpp"
#include "server/request_context.hpp"
#include "service_fixture.hpp"

namespace korvel::service::testing {
namespace {

// The service behind a real listener on a free loopback port, stopped and joined at the end.
class http_server_test : public service_fixture {
 public:
  http_server_test() {
    app().routes().add("GET", "/v1/test/echo-query", [](request_context& ctx) {
      nlohmann::json pairs = nlohmann::json::array();
      // An array of pairs rather than an object, so that a repeated name and the order of the
      // parameters survive.
      for (const auto& [name, value] : ctx.request.query) pairs.push_back({name, value});
      return data_response(pairs);
    });
    app().routes().add("POST", "/v1/test/events", [](request_context&) {
      http_response answer;
      answer.content_type = "text/event-stream";
      answer.stream = [](const stream_writer& write) {
        write("event: partial\ndata: {\"n\":1}\n\n");
        write("event: final\ndata: {\"n\":2}\n\n");
      };
      return answer;
    });
    // Port 0 lets the system pick. The number must be stored before client() is used, and binding
    // comes before the serving thread starts.
    port = server.bind(0);
    runner = std::thread([this] { server.serve([this](const http_request& r) { return app().handle(r); }); });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server.is_running() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  ~http_server_test() override {
    // join() waits for serve() to return, so the stop comes first. A thread still joinable when
    // destroyed would end the whole test program.
    server.stop();
    if (runner.joinable()) runner.join();
  }

  httplib::Client client() { return httplib::Client("127.0.0.1", port); }
  httplib::Headers bearer() { return {{"Authorization", "Bearer " + learner.access_token}}; }

  http_server server;
  int port = -1;
  std::thread runner;
  signed_in learner = new_learner("ada");
};

TEST_F(http_server_test, listens_on_loopback_and_keeps_the_query_as_sent) {
  ASSERT_GT(port, 0);
  auto http = client();
  // The client must send the path as written, or its own encoding could change the escapes under
  // test.
  http.set_url_encode(false);
  auto answer = http.Get(
      "/v1/test/echo-query?cefrLevel=b2&cefrLevel=a1&createdAt%5Bgte%5D=2026-01-01T00%3A00%3A00Z&q=a+b%26c",
      bearer());
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  // An escaped ampersand stays inside its value: q=a+b%26c arrives as "a b&c", not as two
  // parameters.
  EXPECT_EQ(
      nlohmann::json::parse(answer->body)["data"],
      nlohmann::json::parse(
          R"([["cefrLevel","b2"],["cefrLevel","a1"],["createdAt[gte]","2026-01-01T00:00:00Z"],["q","a b&c"]])"));
}

// Form bodies must reach the handlers: the whole sign-in runs over the wire here.
TEST_F(http_server_test, a_sign_in_over_the_wire) {
  auto form = authorization_params();
  form.insert(form.end(), {{"username", "ada"}, {"password", "correct horse"}});
  auto http = client();
  auto page = http.Post("/realms/korvel/protocol/openid-connect/auth", encode_params(form),
                        "application/x-www-form-urlencoded");
  ASSERT_TRUE(page);
  ASSERT_EQ(page->status, 302) << page->body;
  // location_param reads the service's own response type, so the Location header is copied into
  // one.
  http_response redirect{302, {}, {}, {{"Location", page->get_header_value("Location")}}, {}};
  auto code = location_param(redirect, "code");
  ASSERT_TRUE(code);
  auto tokens = http.Post("/realms/korvel/protocol/openid-connect/token",
                          encode_params({{"grant_type", "authorization_code"},
                                         {"code", *code},
                                         {"redirect_uri", redirect_uri},
                                         {"client_id", "korvel-mobile"},
                                         {"code_verifier", test_verifier}}),
                          "application/x-www-form-urlencoded");
  ASSERT_TRUE(tokens);
  EXPECT_EQ(tokens->status, 200) << tokens->body;
  EXPECT_EQ(tokens->get_header_value("Content-Type"), "application/json; charset=utf-8");
}

TEST_F(http_server_test, the_library_own_refusals_carry_the_error_body) {
  // The route answers any body it is given with a 200 stream, so a 413 for these 3,145,728 bytes
  // shows that the refusal came before the handler.
  std::string huge(3 * 1024 * 1024, 'x');
  auto answer = client().Post("/v1/test/events", bearer(), huge, "application/json");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 413);
  auto body = nlohmann::json::parse(answer->body, nullptr, false);
  EXPECT_EQ(body["errorCode"], "common.payload_too_large");
  EXPECT_EQ(body["code"], 413);
}

TEST_F(http_server_test, head_and_preflight_over_the_wire) {
  auto head = client().Head("/v1/test/echo-query", bearer());
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_TRUE(head->body.empty());

  // The preflight carries no bearer token, as in a browser, and must still be answered.
  auto preflight =
      client().Options("/v1/test/echo-query", {{"Origin", "korvel-app://localhost"},
                                               {"Access-Control-Request-Method", "GET"},
                                               {"Access-Control-Request-Headers", "authorization"}});
  ASSERT_TRUE(preflight);
  EXPECT_EQ(preflight->status, 204);
  EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), "korvel-app://localhost");
}

TEST_F(http_server_test, a_streamed_answer_arrives_whole_and_in_order) {
  auto answer = client().Post("/v1/test/events", bearer(), "{}", "application/json");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->get_header_value("Content-Type"), "text/event-stream");
  EXPECT_EQ(answer->body, "event: partial\ndata: {\"n\":1}\n\nevent: final\ndata: {\"n\":2}\n\n");
}

}  // namespace
}  // namespace korvel::service::testing
