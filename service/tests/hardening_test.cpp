#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "db/sqlite.hpp"
#include "http/api_error.hpp"
#include "http/json_nesting.hpp"
#include "server/http_server.hpp"
#include "server/request_context.hpp"
#include "server/request_gate.hpp"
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

// A level of tens of thousands of spaces around "b1" fitted the level's pattern and ended the
// process while the pattern was matched; it is refused as too long, and the service goes on.
TEST_F(hardening_test, a_long_text_for_a_patterned_member_is_refused_and_the_service_goes_on) {
  for (const auto& level : {std::string(26'000, ' ') + "b1", std::string(200'000, ' ') + "b1  "}) {
    nlohmann::json body = {{"language", "en"}, {"lemma", "garden"}, {"cefrLevel", level}};
    auto answer = call_as(learner.access_token, "POST", "/v1/vocabularies", body.dump());
    EXPECT_TRUE(is_error_body(answer, 400, "common.invalid_field")) << answer.body;
    EXPECT_EQ(json_of(answer)["params"]["field"], "cefrLevel");
  }
  nlohmann::json fitting = {{"language", "en"}, {"lemma", "garden"}, {"cefrLevel", " B1 "}};
  EXPECT_EQ(call_as(learner.access_token, "POST", "/v1/vocabularies", fitting.dump()).status, 201);
}

// Another process holding the database (BEGIN IMMEDIATE) made every request answer 500 after
// five seconds, reads too, since each first stamped its session. Reads go on without the stamp;
// a write that cannot get in answers 503 with Retry-After, and goes through once the hold ends.
TEST_F(hardening_test, a_database_another_process_holds_answers_reads_and_asks_writes_to_wait) {
  advance_clock(120);  // the session's activity stamp is due
  connection other(app().database().path());
  other.exec("BEGIN IMMEDIATE");
  auto started = std::chrono::steady_clock::now();
  auto read = call_as(learner.access_token, "GET", "/v1/vocabularies");
  EXPECT_EQ(read.status, 200) << read.body;
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2))
      << "the read waited for the hold";
  const nlohmann::json word = {{"language", "en"}, {"lemma", "garden"}};
  auto write = call_as(learner.access_token, "POST", "/v1/vocabularies", word.dump());
  EXPECT_TRUE(is_error_body(write, 503, "common.service_busy")) << write.body;
  auto retry = std::find_if(write.headers.begin(), write.headers.end(),
                            [](const auto& header) { return header.first == "Retry-After"; });
  ASSERT_NE(retry, write.headers.end());
  EXPECT_GT(std::stoi(retry->second), 0);
  other.exec("ROLLBACK");
  EXPECT_EQ(call_as(learner.access_token, "POST", "/v1/vocabularies", word.dump()).status, 201);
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
// (a head that has not ended, a large body, a chunked one, one sent after "100 Continue"),
// wait at the gate, not on the workers: a learner's request is answered within a second with
// two hundred of them connected, none of them with a token.
TEST_F(listening_service, clients_that_send_slowly_or_nothing_do_not_delay_a_learner) {
  struct crowd {
    int clients;
    std::string sent;
  };
  const std::string post =
      "POST /v1/vocabularies HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";
  const crowd crowds[] = {
      {20, "G"},
      {200, "GET /v1/vocabularies HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: 1\r\n"},
      {200, post + "Content-Length: 100000\r\n\r\n{\"lemma\":\""},
      {200, post + "Transfer-Encoding: chunked\r\n\r\n10\r\n{\"lemma\":\""},
      {200, post + "Content-Length: 100\r\nExpect: 100-continue\r\n\r\n"},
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

// The gate reads a request whole before a worker sees it, whether the bytes come at once or
// one by one, and keeps the request alone: what follows its end is not read as a request.
TEST(request_reader, a_request_is_handed_on_once_it_is_in_whole) {
  using state = request_reader::state;
  const std::string chunked = "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n";
  struct arrival_case {
    std::string sent;
    state expected;
    std::string kept;  // "" where only the state matters
    bool waits_for_continue = false;
  };
  const arrival_case cases[] = {
      {"GET / HTTP/1.1\r\nHost: a\r\n", state::head, ""},
      {"GET / HTTP/1.1\r\nHost: a\r\n\r\n", state::in, "GET / HTTP/1.1\r\nHost: a\r\n\r\n"},
      {"POST / HTTP/1.1\r\nContent-Length: 4\r\n\r\nab", state::body, ""},
      {"POST / HTTP/1.1\r\ncontent-length:  4 \r\n\r\nabcdGET / HTTP/1.1\r\n\r\n", state::in,
       "POST / HTTP/1.1\r\ncontent-length:  4 \r\n\r\nabcd"},
      // Over the limit: read to its end and dropped; the worker sees the head and refuses it.
      {"POST / HTTP/1.1\r\nContent-Length: 70000\r\n\r\n" + std::string(70000, 'x'), state::too_large,
       "POST / HTTP/1.1\r\nContent-Length: 70000\r\n\r\n"},
      {"POST / HTTP/1.1\r\nContent-Length: 70000\r\n\r\n" + std::string(100, 'x'), state::body, ""},
      {chunked + "4\r\nWiki\r\n5;x=y\r\npedia\r\n0\r\nTrailer: 1\r\n\r\nGET", state::in,
       chunked + "4\r\nWiki\r\n5;x=y\r\npedia\r\n0\r\nTrailer: 1\r\n\r\n"},
      {chunked + "4\r\nWi", state::body, ""},
      {chunked + "10000\r\n" + std::string(65536, 'x') + "\r\n10\r\n" + std::string(16, 'x') +
           "\r\n0\r\n\r\n",
       state::too_large, chunked},
      {chunked + "zz\r\n", state::as_is, ""},
      {chunked + "4\r\nWikiXY", state::as_is, ""},
      // Refused before the body: the body is never read.
      {"POST / HTTP/1.1\r\nContent-Length: 4\r\nContent-Length: 5\r\n\r\nabcd", state::in,
       "POST / HTTP/1.1\r\nContent-Length: 4\r\nContent-Length: 5\r\n\r\n"},
      {"POST / HTTP/1.1\r\nContent-Length: x\r\n\r\n", state::in, ""},
      {"POST / HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\nab", state::in, ""},
      {"TRACE / HTTP/1.1\r\nContent-Length: 4\r\n\r\nabcd", state::in,
       "TRACE / HTTP/1.1\r\nContent-Length: 4\r\n\r\n"},
      // The gate answers the expectation itself; the client then sends its body.
      {"PUT / HTTP/1.1\r\nContent-Length: 4\r\nExpect: 100-continue\r\n\r\n", state::body, "", true},
      {"PUT / HTTP/1.1\r\nContent-Length: 4\r\nExpect: 100-Continue\r\n\r\nabcd", state::in,
       "PUT / HTTP/1.1\r\nContent-Length: 4\r\n\r\nabcd", true},
      {"PUT / HTTP/1.1\r\nContent-Length: 70000\r\nExpect: 100-continue\r\n\r\n", state::too_large,
       "PUT / HTTP/1.1\r\nContent-Length: 70000\r\n\r\n"},
      {"GET /" + std::string(90 * 1024, 'a'), state::as_is, ""},
  };
  for (const auto& c : cases) {
    for (bool byte_by_byte : {false, true}) {
      request_reader reader(80 * 1024, 64 * 1024);
      if (byte_by_byte) {
        for (char byte : c.sent) reader.take(std::string_view(&byte, 1));
      } else {
        reader.take(c.sent);
      }
      auto shown = c.sent.substr(0, 60) + (byte_by_byte ? " (byte by byte)" : "");
      EXPECT_EQ(reader.current(), c.expected) << shown;
      if (!c.kept.empty()) EXPECT_EQ(reader.request(), c.kept) << shown;
      if (c.expected == state::body) EXPECT_EQ(reader.waits_for_continue(), c.waits_for_continue) << shown;
    }
  }
}

// However a body is sent, the service reads it whole: after "100 Continue", in chunks, or over
// the limit (read to its end and refused, so the client reads the refusal and not a reset).
TEST_F(listening_service, bodies_arrive_whole_however_they_are_sent) {
  const std::string feedback = R"({"sentiment":"good","category":"ui","message":"fine"})";
  const std::string head =
      "POST /v1/feedback HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
      "Authorization: Bearer " +
      learner.access_token + "\r\n";
  auto chunks_of = [](const std::string& body, std::size_t size) {
    std::string out;
    for (std::size_t at = 0; at < body.size(); at += size) {
      auto piece = body.substr(at, size);
      char length[32];
      std::snprintf(length, sizeof length, "%zx", piece.size());
      out += std::string(length) + "\r\n" + piece + "\r\n";
    }
    return out + "0\r\n\r\n";
  };
  struct sent_case {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<std::string> answers;
  };
  const sent_case cases[] = {
      {"after 100 Continue",
       {head + "Content-Length: " + std::to_string(feedback.size()) + "\r\nExpect: 100-continue\r\n\r\n",
        feedback},
       {"HTTP/1.1 100 Continue\r\n\r\n", "HTTP/1.1 201"}},
      {"in chunks", {head + "Transfer-Encoding: chunked\r\n\r\n" + chunks_of(feedback, 7)}, {"HTTP/1.1 201"}},
      {"in chunks over the limit",
       {head + "Transfer-Encoding: chunked\r\n\r\n" + chunks_of(std::string(2100 * 1024, ' '), 64 * 1024)},
       {"HTTP/1.1 413"}},
      {"over the limit after 100 Continue was asked",
       {head + "Content-Length: 3000000\r\nExpect: 100-continue\r\n\r\n"},
       {"HTTP/1.1 413"}},
  };
  for (const auto& c : cases) {
    auto answer = exchange_raw(port, c.pieces);
    std::size_t at = 0;
    for (const auto& expected : c.answers) {
      auto found = answer.find(expected, at);
      EXPECT_EQ(found, at) << c.name << "\n" << answer;
      at = found == std::string::npos ? at : answer.find("\r\n\r\n", found) + 4;
    }
    EXPECT_EQ(count_of(answer, "HTTP/1.1 "), c.answers.size()) << c.name << "\n" << answer;
  }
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
  short_deadlines() : listening_service({std::chrono::milliseconds(1000), std::chrono::milliseconds(3000)}) {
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
  // The head has its own limit from the connection (1 s here), the body its own from the
  // head's end (3 s here).
  struct slow_case {
    const char* name;
    std::string head;
    std::string drip;
    double earliest;
    double latest;
  };
  const std::string post =
      "POST /v1/feedback HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";
  const slow_case cases[] = {
      {"a header line every 150 ms", "GET /v1/vocabularies HTTP/1.1\r\nHost: 127.0.0.1\r\n", "X-Slow: 1\r\n",
       0.9, 2.2},
      {"a body byte every 150 ms", post + "Content-Length: 1000\r\n\r\n", " ", 2.9, 5},
      {"a large body's byte every 150 ms", post + "Content-Length: 1000000\r\n\r\n", " ", 2.9, 5},
      {"a chunk every 150 ms", post + "Transfer-Encoding: chunked\r\n\r\n", "1\r\n \r\n", 2.9, 5},
  };
  for (const auto& c : cases) {
    auto seconds = seconds_until_cut_off(port, c.head, c.drip);
    EXPECT_GT(seconds, c.earliest) << c.name;
    EXPECT_LT(seconds, c.latest) << c.name << ": cut off after its limit, and only then";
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
