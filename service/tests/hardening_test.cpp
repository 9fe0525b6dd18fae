#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "http/api_error.hpp"
#include "http/json_nesting.hpp"
#include "server/head_gate.hpp"
#include "server/http_server.hpp"
#include "server/request_context.hpp"
#include "service_fixture.hpp"

namespace korvel::service::testing {
namespace {

std::string nested(std::size_t levels, const std::string& inside = "1") {
  return std::string(levels, '[') + inside + std::string(levels, ']');
}

TEST(json_nesting, counts_only_brackets_outside_strings) {
  struct example {
    std::string text;
    std::size_t limit;
    bool deeper;
  };
  const example examples[] = {
      {"{}", 0, true},
      {"{}", 1, false},
      {nested(64), 64, false},
      {nested(65), 64, true},
      {"{\"a\":[1,{\"b\":[]}]}", 4, false},
      {"{\"a\":[1,{\"b\":[[]]}]}", 4, true},
      {"[\"[[[[[[\"]", 1, false},
      {"[\"\\\"[[[[\"]", 1, false},                 // an escaped quote does not end the string
      {"[\"\\\\\",[[]]]", 2, true},                 // an escaped backslash does
      {"]]]]]][[", 2, false},                       // closing brackets never go below zero
      {std::string(100000, '[') + "\"", 64, true},  // not JSON at all: still counted, no recursion
  };
  for (const auto& e : examples) {
    EXPECT_EQ(json_nested_deeper_than(e.text, e.limit), e.deeper)
        << e.text.substr(0, 40) << " limit " << e.limit;
  }
}

class hardening_test : public service_fixture {
 public:
  signed_in learner = new_learner("ada");
};

// A body nested tens of thousands of levels deep ended the process when it was written out
// again (a report's snapshot is stored as text); it is refused before anything reads it,
// and the service goes on answering.
TEST_F(hardening_test, deeply_nested_bodies_are_refused_on_every_route_that_reads_json) {
  const std::string deep = nested(75000, "{}");
  const std::string report =
      R"({"targetType":"vocabulary","targetId":"w1","issueType":"other","description":"x","targetSnapshot":{"a":)" +
      deep + "}}";
  const std::pair<const char*, std::string> bodies[] = {
      {"/v1/reports", report},
      {"/v1/vocabularies", R"({"word":"garden","context":)" + deep + "}"},
      {"/v1/onboarding", R"({"answers":)" + deep + "}"},
  };
  for (const auto& [path, body] : bodies) {
    auto answer = call_as(learner.access_token, "POST", path, body);
    EXPECT_TRUE(is_error_body(answer, 400, "common.invalid_json")) << path;
  }
  const std::string just_deep_enough =
      R"({"targetType":"vocabulary","targetId":"w1","issueType":"other","description":"x","targetSnapshot":{"a":)" +
      nested(max_json_nesting - 3, "{}") + "}}";
  EXPECT_EQ(call_as(learner.access_token, "POST", "/v1/reports", just_deep_enough).status, 201);
  EXPECT_EQ(call_as(learner.access_token, "GET", "/v1/vocabularies").status, 200);
}

TEST_F(hardening_test, a_nul_inside_a_text_is_refused_not_cut) {
  auto answer = call_as(learner.access_token, "POST", "/v1/feedback",
                        R"({"sentiment":"good","category":"ui","message":"before\u0000after"})");
  EXPECT_TRUE(is_error_body(answer, 400, "common.invalid_field"));
  EXPECT_EQ(json_of(answer)["params"]["field"], "message");
}

// Limits on text the learner writes are in characters, as the front end counts them: one
// character of Japanese is three bytes of UTF-8.
TEST_F(hardening_test, text_limits_count_characters_not_bytes) {
  struct limit_case {
    const char* method;
    const char* path;
    const char* member;
    std::size_t limit;
    nlohmann::json body;
  };
  const limit_case cases[] = {
      {"POST", "/v1/feedback", "message", 500, {{"sentiment", "good"}, {"category", "general"}}},
      {"PATCH", "/v1/leaderboard/name", "displayName", 40, nlohmann::json::object()},
      {"POST", "/v1/vocabularies", "lemma", 200, {{"language", "ja"}}},
  };
  auto repeated = [](std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += "\u65e5";  // 日
    return text;
  };
  for (const auto& c : cases) {
    auto body = c.body;
    body[c.member] = repeated(c.limit);
    auto fits = call_as(learner.access_token, c.method, c.path, body.dump());
    EXPECT_EQ(fits.status / 100, 2) << c.path << " " << c.limit << " characters: " << fits.body;
    body[c.member] = repeated(c.limit + 1);
    auto over = call_as(learner.access_token, c.method, c.path, body.dump());
    EXPECT_EQ(over.status, 400) << c.path << " " << c.limit + 1 << " characters: " << over.body;
  }
}

TEST_F(hardening_test, a_405_names_the_methods_of_the_path) {
  auto answer = call_as(learner.access_token, "GET", "/v1/reports");
  EXPECT_TRUE(is_error_body(answer, 405, "common.method_not_allowed"));
  auto allow = std::find_if(answer.headers.begin(), answer.headers.end(),
                            [](const auto& header) { return header.first == "Allow"; });
  ASSERT_NE(allow, answer.headers.end());
  EXPECT_EQ(allow->second, "POST, OPTIONS");
}

// A connection to the service on loopback, or -1.
int open_connection(int port) {
  int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(sock);
    return -1;
  }
  return sock;
}

// Raw HTTP over one connection: sends each piece once the server has answered everything
// sent before it (or at once, for the first), and gives everything the server answered
// until it closed the connection or stopped answering for a moment.
std::string exchange_raw(int port, const std::vector<std::string>& pieces) {
  int sock = open_connection(port);
  if (sock < 0) return {};
  timeval wait{3, 0};
  ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  std::string answer;
  char buffer[4096];
  // Whether `answer` ends with a whole answer (headers and the body of its Content-Length).
  auto whole = [&answer] {
    auto head_end = answer.rfind("\r\n\r\n");
    if (head_end == std::string::npos) return false;
    auto head_start = answer.rfind("HTTP/1.1 ", head_end);
    auto length_at = answer.find("Content-Length: ", head_start);
    std::size_t length = 0;
    if (length_at != std::string::npos && length_at < head_end)
      length = std::stoul(answer.substr(length_at + 16));
    return answer.size() >= head_end + 4 + length;
  };
  bool open = true;
  for (std::size_t i = 0; i < pieces.size() && open; ++i) {
    if (::send(sock, pieces[i].data(), pieces[i].size(), MSG_NOSIGNAL) < 0) break;
    if (i + 1 == pieces.size()) break;
    while (!whole()) {
      auto n = ::recv(sock, buffer, sizeof buffer, 0);
      if (n <= 0) {
        open = false;
        break;
      }
      answer.append(buffer, static_cast<std::size_t>(n));
    }
  }
  for (;;) {
    auto n = ::recv(sock, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(sock);
  return answer;
}

std::size_t count_of(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++count;
  return count;
}

class listening_service : public hardening_test {
 public:
  explicit listening_service(request_time_limits limits = {}) : server(limits) {
    port = server.bind(0);
    runner = std::thread([this] { server.serve([this](const http_request& r) { return app().handle(r); }); });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server.is_running() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  ~listening_service() override {
    server.stop();
    if (runner.joinable()) runner.join();
  }
  http_server server;
  int port = -1;
  std::thread runner;
};

TEST_F(listening_service, a_second_service_cannot_listen_on_a_taken_port) {
  ASSERT_GT(port, 0);
  http_server second;
  EXPECT_EQ(second.bind(port), -1);
}

// A request the service refuses before reading its body must not leave that body on the
// connection, where it would be read as a request of its own.
TEST_F(listening_service, a_body_behind_a_refused_request_never_runs_as_a_request) {
  const std::string hidden = "GET /v1/vocabularies HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
                             learner.access_token + "\r\n\r\n";
  for (const char* method : {"TRACE", "FOO"}) {
    const std::string head =
        std::string(method) +
        " /v1/vocabularies HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(hidden.size()) +
        "\r\n\r\n";
    // The body goes out after the refusal has come back, as a slow client's would.
    auto answer = exchange_raw(port, {head, hidden});
    EXPECT_EQ(count_of(answer, "HTTP/1.1 "), 1u) << method << "\n" << answer;
    EXPECT_EQ(answer.find("\"data\""), std::string::npos) << method;
  }
}

// Clients that open a connection and then send nothing more, or send their request slowly
// (a head that has not ended), wait at the gate, not on the workers: a learner's request is
// answered within a second with two hundred of them connected.
TEST_F(listening_service, clients_that_send_slowly_or_nothing_do_not_delay_a_learner) {
  struct crowd {
    int clients;
    std::string sent;
  };
  const crowd crowds[] = {
      {20, "G"},
      {200, "GET /v1/vocabularies HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: 1\r\n"},
  };
  for (const auto& c : crowds) {
    std::vector<int> waiting;
    for (int i = 0; i < c.clients; ++i) {
      int sock = open_connection(port);
      ASSERT_GE(sock, 0);
      ::send(sock, c.sent.data(), c.sent.size(), MSG_NOSIGNAL);
      waiting.push_back(sock);
    }
    auto started = std::chrono::steady_clock::now();
    auto answer =
        exchange_raw(port, {"GET /v1/vocabularies HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
                            learner.access_token + "\r\n\r\n"});
    auto waited = std::chrono::steady_clock::now() - started;
    for (int sock : waiting) ::close(sock);
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << c.clients << " clients\n" << answer;
    EXPECT_LT(waited, std::chrono::seconds(1)) << c.clients << " clients";
  }
}

TEST(request_arrival, a_connection_goes_to_a_worker_once_its_request_is_in) {
  struct arrival {
    std::string start;
    bool in;
  };
  const arrival cases[] = {
      {"GET / HTTP/1.1\r\nHost: a\r\n", false},
      {"GET / HTTP/1.1\r\nHost: a\r\n\r\n", true},
      {"POST / HTTP/1.1\r\nContent-Length: 4\r\n\r\nab", false},
      {"POST / HTTP/1.1\r\ncontent-length:  4 \r\n\r\nabcd", true},
      {"POST / HTTP/1.1\r\nContent-Length: 1000000\r\n\r\n", true},  // large: the workers read it
      {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", true},
      {"POST / HTTP/1.1\r\nContent-Length: 4\r\nContent-Length: 5\r\n\r\n", true},  // refused there
      {"POST / HTTP/1.1\r\nContent-Length: x\r\n\r\n", true},
      {"TRACE / HTTP/1.1\r\nContent-Length: 4\r\n\r\n", true},  // refused before its body
      {"PUT / HTTP/1.1\r\nContent-Length: 4\r\nExpect: 100-continue\r\n\r\n", true},
  };
  for (const auto& c : cases) EXPECT_EQ(request_arrived(c.start, 64 * 1024), c.in) << c.start;
}

TEST_F(listening_service, unknown_methods_answer_405_with_allow) {
  for (const char* method : {"TRACE", "CONNECT", "FOO", "BREW"}) {
    auto answer =
        exchange_raw(port, {std::string(method) + " /v1/vocabularies HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"});
    EXPECT_EQ(answer.rfind("HTTP/1.1 405", 0), 0u) << method << "\n" << answer;
    EXPECT_NE(answer.find("Allow: GET, HEAD, POST, PUT, PATCH, DELETE, OPTIONS\r\n"), std::string::npos)
        << answer;
    EXPECT_NE(answer.find("\"errorCode\":\"common.method_not_allowed\""), std::string::npos) << answer;
  }
}

// A body that could be read two ways, or not at all, is refused before it is read
// (RFC 9112 section 6): a proxy in front could read it the other way.
TEST_F(listening_service, requests_whose_framing_is_ambiguous_or_unknown_are_refused) {
  struct framing_case {
    const char* framing;
    const char* status;
  };
  const framing_case cases[] = {
      {"Content-Length: 5\r\nTransfer-Encoding: chunked\r\n", "HTTP/1.1 400"},
      {"Content-Length: 5\r\nContent-Length: 6\r\n", "HTTP/1.1 400"},
      {"Transfer-Encoding: gzip\r\n", "HTTP/1.1 501"},
      {"Transfer-Encoding: gzip, chunked\r\n", "HTTP/1.1 501"},
      {"Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n", "HTTP/1.1 501"},
  };
  for (const auto& c : cases) {
    auto answer =
        exchange_raw(port, {std::string("POST /v1/feedback HTTP/1.1\r\nHost: 127.0.0.1\r\n") + c.framing +
                            "Authorization: Bearer " + learner.access_token + "\r\n\r\n0\r\n\r\n"});
    EXPECT_EQ(answer.rfind(c.status, 0), 0u) << c.framing << answer;
    EXPECT_EQ(count_of(answer, "HTTP/1.1 "), 1u) << c.framing << answer;
  }
  // The same length twice is one length.
  auto same =
      exchange_raw(port, {"POST /v1/feedback HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 2\r\n"
                          "Content-Length: 2\r\nContent-Type: application/json\r\nAuthorization: Bearer " +
                          learner.access_token + "\r\n\r\n{}"});
  EXPECT_EQ(same.rfind("HTTP/1.1 400", 0), 0u) << same;
  EXPECT_NE(same.find("common.invalid_field"), std::string::npos) << "the body was read: " << same;
}

// A listener whose request deadlines are short, so that a slow client's fate shows quickly.
class short_deadlines : public listening_service {
 public:
  short_deadlines() : listening_service({std::chrono::milliseconds(800), std::chrono::milliseconds(800)}) {
    app().routes().add("GET", "/v1/test/slow", [](request_context&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      return json_response(200, {{"data", "late"}});
    });
  }
};

// Sends `head`, then `drip` every 150 ms, until the service closes the connection (or 8 s
// pass); gives the seconds that took.
double seconds_until_cut_off(int port, const std::string& head, const std::string& drip) {
  auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  int sock = open_connection(port);
  if (sock < 0) return -1;
  ::send(sock, head.data(), head.size(), MSG_NOSIGNAL);
  while (elapsed() < 8) {
    pollfd ready{sock, POLLIN, 0};
    if (::poll(&ready, 1, 150) > 0) {
      char byte;
      if (::recv(sock, &byte, 1, 0) <= 0) break;  // closed, or reset
    }
    if (::send(sock, drip.data(), drip.size(), MSG_NOSIGNAL) < 0) break;
  }
  ::close(sock);
  return elapsed();
}

TEST_F(short_deadlines, a_client_that_sends_its_request_slowly_is_cut_off) {
  ASSERT_GT(port, 0);
  struct slow_case {
    const char* name;
    std::string head;
    std::string drip;
  };
  const slow_case cases[] = {
      {"a header line every 150 ms", "GET /v1/vocabularies HTTP/1.1\r\nHost: 127.0.0.1\r\n", "X-Slow: 1\r\n"},
      {"a body byte every 150 ms",
       "POST /v1/feedback HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: "
       "1000\r\n\r\n",
       " "},
  };
  for (const auto& c : cases) {
    auto seconds = seconds_until_cut_off(port, c.head, c.drip);
    EXPECT_GT(seconds, 0.5) << c.name;
    EXPECT_LT(seconds, 5) << c.name << ": the read timeout alone never ends a client that keeps sending";
  }
  // What the service does once the request is in is not timed, and others are still answered.
  auto client = httplib::Client("127.0.0.1", port);
  auto slow = client.Get("/v1/test/slow", {{"Authorization", "Bearer " + learner.access_token}});
  ASSERT_TRUE(slow);
  EXPECT_EQ(slow->status, 200);
  auto words = client.Get("/v1/vocabularies", {{"Authorization", "Bearer " + learner.access_token}});
  ASSERT_TRUE(words);
  EXPECT_EQ(words->status, 200);
}

}  // namespace
}  // namespace korvel::service::testing
