/*
 * Checks sign-in, registration, tokens, sessions and throttling by calling the service in process.
 * The usual path starts from authorization_params, gets a code from the redirect of a registration
 * or sign-in, and trades it for tokens with exchange_code. A protected route or a refresh then
 * shows whether the session still stands. Expiry and throttling are tested by moving the fixture's
 * clock, not by waiting, while two tests with slow hashes use real threads and real time. Where an
 * answer cannot show the outcome, the tests query the database.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "crypto/crypto.hpp"
#include "crypto/jwt.hpp"
#include "crypto/rsa_key.hpp"
#include "http/api_error.hpp"
#include "http/form.hpp"
#include "identity/sign_in_throttle.hpp"
#include "server/request_context.hpp"
#include "service_fixture.hpp"

namespace korvel::service::testing {
namespace {

using identity_server_test = service_fixture;

constexpr const char* protected_path = "/v1/test/whoami";

// Tells by status alone whether an access token is accepted: 200 from the probe route, 401 from
// the bearer check in front of it.
class identity_with_probe : public service_fixture {
 protected:
  identity_with_probe() {
    // A /v1/ route that only tells who called, so the bearer check is seen on its own.
    app().routes().add("GET", protected_path, [](request_context& ctx) {
      return json_response(200, {{"data", {{"learner", ctx.learner_id()}}}});
    });
  }
  int status_with(const std::string& token) { return call_as(token, "GET", protected_path).status; }
};

TEST_F(identity_server_test, discovery_names_every_endpoint_under_the_issuer) {
  auto doc = json_of(call("GET", "/realms/korvel/.well-known/openid-configuration"));
  const std::string issuer = "http://127.0.0.1:8787/realms/korvel";
  EXPECT_EQ(doc["issuer"], issuer);
  const std::string protocol = issuer + "/protocol/openid-connect";
  EXPECT_EQ(doc["authorization_endpoint"], protocol + "/auth");
  EXPECT_EQ(doc["token_endpoint"], protocol + "/token");
  EXPECT_EQ(doc["revocation_endpoint"], protocol + "/revoke");
  EXPECT_EQ(doc["end_session_endpoint"], protocol + "/logout");
  // Equality with the one-element array also proves that the plain method is not advertised.
  EXPECT_EQ(doc["code_challenge_methods_supported"], nlohmann::json({"S256"}));
  auto keys = json_of(call("GET", "/realms/korvel/protocol/openid-connect/certs"));
  ASSERT_EQ(keys["keys"].size(), 1u);
  EXPECT_EQ(keys["keys"][0]["alg"], "RS256");
}

// Faults of the authorization request: the ones that cannot be trusted with a redirect
// get a page; the others go back to the client with an error and the state.
TEST_F(identity_server_test, authorization_request_faults) {
  // One parameter changed in an otherwise good request, so that the answer can be put down to that
  // parameter.
  struct fault_case {
    const char* name;
    const char* param;
    const char* value;
    int status;
    const char* redirect_error;  // nullptr: answered with a page
  };
  // An empty code_challenge counts as none at all. The last case shows that prompt is read as a
  // list of words: "none" forbids a page even when it stands beside "consent".
  const fault_case cases[] = {
      {"unknown client", "client_id", "someone-else", 400, nullptr},
      {"unregistered return address", "redirect_uri", "https://evil.example/callback", 400, nullptr},
      {"implicit flow", "response_type", "token", 302, "unsupported_response_type"},
      {"plain PKCE", "code_challenge_method", "plain", 302, "invalid_request"},
      {"no PKCE challenge", "code_challenge", "", 302, "invalid_request"},
      {"no page may be shown", "prompt", "none", 302, "login_required"},
      {"no page, among other prompts", "prompt", "consent none", 302, "login_required"},
  };
  for (const auto& c : cases) {
    // Sign-in and registration must judge the request alike, so the seven cases make fourteen
    // calls.
    for (const char* endpoint : {"auth", "registrations"}) {
      auto params = authorization_params();
      auto given =
          std::find_if(params.begin(), params.end(), [&](const auto& p) { return p.first == c.param; });
      // A value already in the list is replaced, not added again: a repeated parameter is itself
      // refused with 400 and would hide the fault under test. A name the list lacks is appended.
      if (given == params.end())
        params.emplace_back(c.param, c.value);
      else
        given->second = c.value;
      auto answer =
          call("GET", std::string("/realms/korvel/protocol/openid-connect/") + endpoint, "", {}, params);
      EXPECT_EQ(answer.status, c.status) << c.name << " at " << endpoint;
      if (c.redirect_error) {
        EXPECT_EQ(location_param(answer, "error"), c.redirect_error) << c.name;
        EXPECT_EQ(location_param(answer, "state"), "st4te") << c.name;
      } else {
        EXPECT_FALSE(find_param(answer.headers, "Location")) << c.name;
      }
    }
  }
}

TEST_F(identity_server_test, pages_escape_what_the_request_carries) {
  auto params = authorization_params();
  // Put unescaped into a quoted attribute, this value would close the attribute and the tag and
  // then open a script element.
  params.emplace_back("login_hint", "\"><script>alert(1)</script>");
  auto answer = call("GET", "/realms/korvel/protocol/openid-connect/auth", "", {}, params);
  ASSERT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body.find("<script>"), std::string::npos);
  // Proves that the hint is on the page at all. A page that dropped it would pass the check above
  // without escaping anything.
  EXPECT_NE(answer.body.find("&lt;script&gt;"), std::string::npos);
}

TEST_F(identity_server_test, sign_in_by_user_name_or_email_and_refuse_a_wrong_password) {
  auto code = register_learner("ada");
  ASSERT_FALSE(code.empty());

  auto wrong = sign_in("ada", "not the password");
  EXPECT_EQ(wrong.status, 401);
  EXPECT_NE(wrong.body.find("Invalid user name or password."), std::string::npos);
  EXPECT_FALSE(find_param(wrong.headers, "Location"));
  // An unknown name gets the same status as a wrong password, so the status does not tell whether
  // the account exists.
  EXPECT_EQ(sign_in("nobody", "correct horse").status, 401);

  // The address was registered in lower case, so the second login also shows that the case of an
  // e-mail is ignored.
  for (const char* login : {"ada", "ADA@example.org"}) {
    auto right = sign_in(login, "correct horse");
    ASSERT_EQ(right.status, 302) << login;
    EXPECT_EQ(location_param(right, "state"), "st4te");
    // The issuer comes back beside the code, so that a client can tell which server answered.
    EXPECT_EQ(location_param(right, "iss"), "http://127.0.0.1:8787/realms/korvel");
    EXPECT_EQ(exchange_code(*location_param(right, "code")).status, 200) << login;
  }

  // The login history holds both outcomes.
  auto db = app().database().acquire();
  auto q = db->prepare("SELECT status, count(*) FROM login_event GROUP BY status ORDER BY status");
  std::vector<std::pair<std::string, std::int64_t>> seen;
  while (q->step()) seen.emplace_back(q->text(0), q->integer(1));
  // The registration and the two good sign-ins make three successes. Two attempts were refused
  // above, yet the history holds one failure. ORDER BY status fixes the order of the rows for this
  // comparison.
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::int64_t>>{{"failed", 1}, {"success", 3}}));
}

TEST_F(identity_server_test, registration_problems_keep_the_form_and_store_nothing) {
  // This account is what the two "taken" cases collide with. It is also the single row expected in
  // the table at the end.
  ASSERT_FALSE(register_learner("ada").empty());
  // The message is a fragment that the returned page must contain. given_name stands last with a
  // default, so that just the case about names has to set it.
  struct registration_case {
    const char* name;
    const char* email;
    const char* username;
    const char* password;
    const char* confirmation;
    const char* message;
    const char* given_name = "";
  };
  // The two literals with raw bytes are split because a hex escape takes in every hex digit that
  // follows: "\xC3ace" would be read as one oversized character. \xC3 opens a two-byte UTF-8
  // sequence that "a" cannot continue, and \xFF never occurs in UTF-8. "long enougH" differs from
  // its partner in the case of the last letter, so passwords are compared exactly, unlike "Ada",
  // which collides with "ada".
  const registration_case cases[] = {
      {"e-mail taken (any case)", "ADA@example.org", "grace", "long enough", "long enough", "already exists"},
      {"user name taken", "grace@example.org", "Ada", "long enough", "long enough", "is taken"},
      {"bad e-mail", "grace-at-example", "grace", "long enough", "long enough", "valid e-mail"},
      {"bad user name", "grace@example.org", "g r", "long enough", "long enough", "user name has"},
      {"short password", "grace@example.org", "grace", "short", "short", "at least 8"},
      {"passwords differ", "grace@example.org", "grace", "long enough", "long enougH", "differ"},
      // Such an account could never get a token: its claims are JSON text.
      {"e-mail not UTF-8",
       "gr\xC3"
       "ace@example.org",
       "grace", "long enough", "long enough", "valid e-mail"},
      {"name not UTF-8", "grace@example.org", "grace", "long enough", "long enough", "valid characters",
       "Gr\xFF"
       "ce"},
  };
  for (const auto& c : cases) {
    auto form = authorization_params();
    form.insert(form.end(), {{"email", c.email},
                             {"username", c.username},
                             {"password", c.password},
                             {"passwordConfirmation", c.confirmation},
                             {"givenName", c.given_name}});
    auto answer = call("POST", "/realms/korvel/protocol/openid-connect/registrations", encode_params(form));
    EXPECT_EQ(answer.status, 400) << c.name;
    EXPECT_NE(answer.body.find(c.message), std::string::npos) << c.name << ": " << answer.body;
  }
  auto db = app().database().acquire();
  auto q = db->prepare("SELECT count(*) FROM learner");
  // count(*) without grouping gives exactly one row, so a single step is enough.
  q->step();
  // None of the eight refused forms left a row behind.
  EXPECT_EQ(q->integer(0), 1);
}

TEST_F(identity_server_test, passwords_are_stored_as_salted_slow_hashes) {
  register_learner("ada", "same password");
  register_learner("grace", "same password");
  auto db = app().database().acquire();
  auto q = db->prepare("SELECT password_hash FROM learner ORDER BY username");
  std::vector<std::string> hashes;
  while (q->step()) hashes.push_back(q->text(0));
  ASSERT_EQ(hashes.size(), 2u);
  // The same password was given twice, so equal hashes would mean that the salt is absent or
  // shared.
  EXPECT_NE(hashes[0], hashes[1]);
  for (const auto& hash : hashes) {
    EXPECT_TRUE(hash.starts_with("pbkdf2-sha256$")) << hash;
    EXPECT_EQ(hash.find("same password"), std::string::npos);
  }
}

// Every way a code exchange can be wrong; a wrong verifier is the PKCE check itself.
TEST_F(identity_server_test, code_exchange_faults) {
  // The exchange function gets a code that would work and spoils one thing about its use. Cases
  // that need no code ignore it.
  struct exchange_case {
    const char* name;
    std::function<http_response(identity_server_test&, const std::string& code)> exchange;
    int status;
    const char* error;
  };
  const exchange_case cases[] = {
      {"wrong verifier",
       [](auto& t, const auto& code) { return t.exchange_code(code, std::string(test_verifier) + "x"); }, 400,
       "invalid_grant"},
      {"verifier too short", [](auto& t, const auto& code) { return t.exchange_code(code, "abc"); }, 400,
       "invalid_grant"},
      {"other redirect",
       [](auto& t, const auto& code) {
         // This address is itself registered, as the last test here shows. The refusal therefore
         // comes from its difference from the address the code was issued for.
         return t.exchange_code(code, test_verifier, std::string(browser_origin) + "/callback");
       },
       400, "invalid_grant"},
      {"unknown code", [](auto& t, const auto&) { return t.exchange_code("no-such-code"); }, 400,
       "invalid_grant"},
      {"expired code",
       [](auto& t, const auto& code) {
         // The clock stays moved for the cases that follow. They are not affected, since the loop
         // gets each case a new code, issued at the later time.
         t.advance_clock(61);
         return t.exchange_code(code);
       },
       400, "invalid_grant"},
      {"other client",
       [](auto& t, const auto& code) {
         return t.call("POST", "/realms/korvel/protocol/openid-connect/token",
                       encode_params({{"grant_type", "authorization_code"},
                                      {"code", code},
                                      {"redirect_uri", redirect_uri},
                                      {"client_id", "other"},
                                      {"code_verifier", test_verifier}}));
       },
       401, "invalid_client"},
      {"unknown grant type",
       [](auto& t, const auto&) {
         return t.call("POST", "/realms/korvel/protocol/openid-connect/token",
                       encode_params({{"grant_type", "password"}, {"client_id", "korvel-mobile"}}));
       },
       400, "unsupported_grant_type"},
      {"a parameter twice",
       [](auto& t, const auto& code) {
         // Both copies hold the same good code, so there is no doubt about the value: the
         // repetition alone is the fault.
         return t.call("POST", "/realms/korvel/protocol/openid-connect/token",
                       encode_params({{"grant_type", "authorization_code"},
                                      {"code", code},
                                      {"code", code},
                                      {"redirect_uri", redirect_uri},
                                      {"client_id", "korvel-mobile"},
                                      {"code_verifier", test_verifier}}));
       },
       400, "invalid_request"},
      {"no code verifier",
       [](auto& t, const auto& code) {
         return t.call("POST", "/realms/korvel/protocol/openid-connect/token",
                       encode_params({{"grant_type", "authorization_code"},
                                      {"code", code},
                                      {"redirect_uri", redirect_uri},
                                      {"client_id", "korvel-mobile"}}));
       },
       400, "invalid_request"},
      {"no client",
       [](auto& t, const auto& code) {
         // Naming no client at all is a malformed request, hence 400. The next case does try to
         // authenticate, by a method that is not accepted, and gets 401 with a challenge.
         return t.call("POST", "/realms/korvel/protocol/openid-connect/token",
                       encode_params({{"grant_type", "authorization_code"},
                                      {"code", code},
                                      {"redirect_uri", redirect_uri},
                                      {"code_verifier", test_verifier}}));
       },
       400, "invalid_request"},
      {"only HTTP Basic credentials",
       [](auto& t, const auto& code) {
         return t.call("POST", "/realms/korvel/protocol/openid-connect/token",
                       encode_params({{"grant_type", "authorization_code"},
                                      {"code", code},
                                      {"redirect_uri", redirect_uri},
                                      {"code_verifier", test_verifier}}),
                       {{"Authorization", "Basic " + base64url_encode("korvel-mobile:secret")}});
       },
       401, "invalid_client"},
      {"no grant type",
       [](auto& t, const auto&) {
         return t.call("POST", "/realms/korvel/protocol/openid-connect/token",
                       encode_params({{"client_id", "korvel-mobile"}}));
       },
       400, "invalid_request"},
      {"no refresh token",
       [](auto& t, const auto&) {
         return t.call("POST", "/realms/korvel/protocol/openid-connect/token",
                       encode_params({{"grant_type", "refresh_token"}, {"client_id", "korvel-mobile"}}));
       },
       400, "invalid_request"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // User names are unique and a code works once, so each case registers its own learner, from
    // learner0 to learner12.
    auto code = register_learner("learner" + std::to_string(n++));
    auto answer = c.exchange(*this, code);
    EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body;
    // A refused client is told how to authenticate.
    if (answer.status == 401) {
      EXPECT_TRUE(find_param(answer.headers, "WWW-Authenticate")) << c.name;
    }
    // value() gives an empty string when the member is absent, so a wrong answer fails this
    // comparison and the loop goes on to the next case.
    EXPECT_EQ(json_of(answer).value("error", ""), c.error) << c.name;
    EXPECT_FALSE(json_of(answer).contains("access_token")) << c.name;
  }
}

TEST_F(identity_server_test, a_wrong_verifier_uses_the_code_up) {
  auto code = register_learner("ada");
  EXPECT_EQ(exchange_code(code, std::string(test_verifier) + "x").status, 400);
  // The verifier is right this time and the code is still refused: the failed attempt spent it. A
  // verifier therefore cannot be found by trying several against one code.
  EXPECT_EQ(exchange_code(code).status, 400);
}

TEST_F(identity_server_test, tokens_carry_the_claims_the_client_reads) {
  auto tokens = new_learner("ada");
  auto access = *token_claims(tokens.access_token);
  EXPECT_EQ(access["iss"], "http://127.0.0.1:8787/realms/korvel");
  EXPECT_EQ(access["sub"], tokens.learner_id);
  EXPECT_EQ(access["email"], "ada@example.org");
  EXPECT_EQ(access["given_name"], "Ada");
  EXPECT_EQ(access["family_name"], "Lovelace");
  EXPECT_EQ(access["name"], "Ada Lovelace");
  EXPECT_EQ(access["preferred_username"], "ada");
  EXPECT_EQ(access["realm_access"]["roles"], nlohmann::json({"learner"}));
  // Access tokens live 900 seconds. The exact comparison needs a clock that does not tick between
  // the issue and this line.
  EXPECT_EQ(access["exp"].get<unix_seconds>(), now() + 900);

  auto id = *token_claims(tokens.id_token);
  EXPECT_EQ(id["aud"], "korvel-mobile");
  EXPECT_EQ(id["sub"], tokens.learner_id);
  EXPECT_FALSE(id.contains("nonce"));  // none was sent
  // Both tokens name the same session, which is why ending it through one of them can be seen on
  // the other.
  EXPECT_EQ(id["sid"], access["sid"]);
}

TEST_F(identity_with_probe, bearer_check_of_v1_calls) {
  auto tokens = new_learner("ada");
  auto foreign_key = rsa_key::generate();
  // The claims of a good token are reused in both forgeries below, so nothing but the signature
  // can be the reason for their refusal.
  auto claims = *token_claims(tokens.access_token);
  // A JWT has three parts joined by dots. This one ends in a dot, so its signature part is present
  // but empty.
  auto unsigned_token =
      base64url_encode(R"({"alg":"none","typ":"JWT"})") + "." + base64url_encode(claims.dump()) + ".";
  // Sends the Authorization value as given, for headers with another scheme, another letter case
  // or no token after the scheme.
  auto header_only = [&](const std::string& header) {
    return call("GET", protected_path, "", {{"Authorization", header}}).status;
  };
  EXPECT_EQ(status_with(tokens.access_token), 200);
  EXPECT_EQ(header_only("bearer " + tokens.access_token), 200) << "the scheme is case-insensitive";
  EXPECT_TRUE(is_error_body(call("GET", protected_path), 401, "common.unauthorized")) << "no header";
  EXPECT_EQ(header_only("Basic YWRhOnB3"), 401);
  EXPECT_EQ(header_only("Bearer "), 401);
  EXPECT_EQ(status_with("not-a-token"), 401);
  EXPECT_EQ(status_with(encode_jwt(claims, foreign_key)), 401) << "signed by another key";
  EXPECT_EQ(status_with(unsigned_token), 401) << "alg none";
  EXPECT_EQ(status_with(tokens.id_token), 401) << "an ID token is not an access token";
  auto unknown_path = call_as("", "GET", "/v1/no-such-thing");
  EXPECT_EQ(unknown_path.status, 401) << "unknown /v1/ paths are checked first";
}

TEST_F(identity_with_probe, an_expired_access_token_is_refused_until_refreshed) {
  auto tokens = new_learner("ada");
  advance_clock(899);
  EXPECT_EQ(status_with(tokens.access_token), 200);
  // Now the age is 899 + 1 = 900 seconds and the time equals exp. The token is refused in that
  // very second, so exp is the first second at which it no longer counts.
  advance_clock(1);
  auto refused = call_as(tokens.access_token, "GET", protected_path);
  EXPECT_TRUE(is_error_body(refused, 401, "common.unauthorized"));
  // A token that was sent and refused is named invalid, so that the client refreshes it.
  EXPECT_EQ(find_param(refused.headers, "WWW-Authenticate"), "Bearer error=\"invalid_token\"");
  EXPECT_EQ(find_param(call("GET", protected_path).headers, "WWW-Authenticate"), "Bearer") << "no token sent";

  // The refresh token outlives the access token: it still works after the other has expired.
  auto renewed = json_of(refresh(tokens.refresh_token));
  EXPECT_EQ(status_with(renewed["access_token"]), 200);
}

TEST_F(identity_with_probe, refresh_rotates_the_refresh_token) {
  auto tokens = new_learner("ada");
  auto first = refresh(tokens.refresh_token);
  ASSERT_EQ(first.status, 200) << first.body;
  auto next = json_of(first);
  EXPECT_NE(next["refresh_token"], tokens.refresh_token);
  // The answer holds tokens, so no cache on the way may keep it.
  EXPECT_EQ(find_param(first.headers, "Cache-Control"), "no-store");
  EXPECT_EQ(status_with(next["access_token"]), 200);

  // This call spends the token and discards the newer pair it returns, so the same call on the
  // next line must fail.
  EXPECT_EQ(refresh(next["refresh_token"]).status, 200) << "the new token works once";
  EXPECT_EQ(refresh(next["refresh_token"]).status, 400);
}

// Whoever holds a spent refresh token holds a copy: the learner's or a thief's. Its return
// ends that sign-in, so the newer token (perhaps the thief's) stops working as well.
TEST_F(identity_with_probe, a_spent_refresh_token_that_returns_ends_its_sign_in) {
  auto tokens = new_learner("ada");
  auto other_sign_in = new_learner("grace");
  auto next = json_of(refresh(tokens.refresh_token));
  // Stops the test here if the refresh failed, since the calls below need a string to send.
  ASSERT_TRUE(next["refresh_token"].is_string());
  // Far less than the 900 seconds an access token lives, so the 401 below comes from the ended
  // session and not from expiry.
  advance_clock(60);

  auto reused = refresh(tokens.refresh_token);
  EXPECT_EQ(reused.status, 400);
  EXPECT_EQ(json_of(reused)["error"], "invalid_grant");
  EXPECT_EQ(refresh(next["refresh_token"]).status, 400);
  // The token is properly signed and not expired. Its refusal shows that the bearer check also
  // asks whether the session still stands.
  EXPECT_EQ(status_with(next["access_token"]), 401);
  EXPECT_EQ(refresh(other_sign_in.refresh_token).status, 200) << "another sign-in goes on";
}

TEST_F(identity_with_probe, concurrent_refreshes_with_one_token_let_exactly_one_through) {
  auto tokens = new_learner("ada");
  // Eight threads may add to the count, so it is atomic. They borrow it and the tokens by
  // reference, which holds because they are joined before the test returns.
  std::atomic<int> granted{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&] {
      if (refresh(tokens.refresh_token).status == 200) ++granted;
    });
  }
  for (auto& t : threads) t.join();
  // Checking the token and spending it must be one step: if two threads could both find it
  // unspent, the count would be higher. The new tokens are not tried, since the losers presented a
  // spent token and that ends a sign-in.
  EXPECT_EQ(granted.load(), 1);
}

TEST_F(identity_with_probe, a_reused_code_is_refused_and_ends_what_it_started) {
  auto code = register_learner("ada");
  auto first = json_of(exchange_code(code));
  // The token has to work first, or the 401 after the second exchange would prove nothing.
  ASSERT_EQ(status_with(first["access_token"]), 200);
  auto again = exchange_code(code);
  EXPECT_EQ(again.status, 400);
  EXPECT_EQ(json_of(again)["error"], "invalid_grant");
  EXPECT_EQ(status_with(first["access_token"]), 401);
  EXPECT_EQ(refresh(first["refresh_token"]).status, 400);
}

TEST_F(identity_with_probe, revocation_ends_the_session_of_either_token) {
  const char* revoke_path = "/realms/korvel/protocol/openid-connect/revoke";
  // One round revokes by the refresh token, the other by the access token. Either must end both.
  // The names differ between rounds because a user name can be registered once.
  for (bool revoke_refresh : {true, false}) {
    auto tokens = new_learner(revoke_refresh ? "ada" : "grace");
    auto other = new_learner(revoke_refresh ? "ada2" : "grace2");
    auto token = revoke_refresh ? tokens.refresh_token : tokens.access_token;
    auto answer =
        call("POST", revoke_path, encode_params({{"token", token}, {"client_id", "korvel-mobile"}}));
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(status_with(tokens.access_token), 401) << revoke_refresh;
    EXPECT_EQ(refresh(tokens.refresh_token).status, 400) << revoke_refresh;
    EXPECT_EQ(status_with(other.access_token), 200) << "other sessions stand";
  }
  // RFC 7009: an unknown token is answered like a known one; a foreign client is refused.
  EXPECT_EQ(
      call("POST", revoke_path, encode_params({{"token", "unknown"}, {"client_id", "korvel-mobile"}})).status,
      200);
  EXPECT_EQ(call("POST", revoke_path, encode_params({{"token", "unknown"}, {"client_id", "other"}})).status,
            401);
  // Leaving the token out is a malformed request, unlike sending one that is not known.
  EXPECT_EQ(call("POST", revoke_path, encode_params({{"client_id", "korvel-mobile"}})).status, 400);
}

TEST_F(identity_with_probe, end_session_with_an_id_token_signs_that_session_out) {
  auto tokens = new_learner("ada");
  auto other = new_learner("grace");
  auto page = call("GET", "/realms/korvel/protocol/openid-connect/logout", "", {},
                   {{"client_id", "korvel-mobile"}, {"id_token_hint", tokens.id_token}});
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.body.find("signed out"), std::string::npos);
  EXPECT_EQ(status_with(tokens.access_token), 401);
  EXPECT_EQ(status_with(other.access_token), 200);

  // A registered return address is followed, with the state; any other is not.
  auto back = call("GET", "/realms/korvel/protocol/openid-connect/logout", "", {},
                   {{"post_logout_redirect_uri", redirect_uri}, {"state", "s1"}});
  EXPECT_EQ(back.status, 302);
  // Neither a client nor an ID token was sent: the return address is recognised on its own, and
  // the state is added to it as a query.
  EXPECT_EQ(find_param(back.headers, "Location"), "korvel://callback?state=s1");
  auto elsewhere = call("GET", "/realms/korvel/protocol/openid-connect/logout", "", {},
                        {{"post_logout_redirect_uri", "https://evil.example/"}});
  EXPECT_EQ(elsewhere.status, 200);
}

// The ID token was issued to korvel-mobile, so the client named here does not match it. The
// request must be refused before the session is touched, and the access token shows that it was.
TEST_F(identity_with_probe, end_session_for_another_client_ends_nothing) {
  auto tokens = new_learner("ada");
  auto page = call("GET", "/realms/korvel/protocol/openid-connect/logout", "", {},
                   {{"client_id", "someone-else"}, {"id_token_hint", tokens.id_token}});
  EXPECT_EQ(page.status, 400);
  EXPECT_EQ(status_with(tokens.access_token), 200);
}

TEST_F(identity_server_test, scopes_that_are_not_offered_are_neither_granted_nor_echoed) {
  register_learner("ada");
  auto form = authorization_params();
  for (auto& [name, value] : form) {
    // Holds a double space, a repeated openid and two scopes that are not offered. Dropping admin,
    // write:all and the second openid leaves "openid profile offline_access", in the order of
    // first mention.
    if (name == "scope") value = "openid  admin profile openid write:all offline_access";
  }
  form.insert(form.end(), {{"username", "ada"}, {"password", "correct horse"}});
  auto answer = call("POST", "/realms/korvel/protocol/openid-connect/auth", encode_params(form));
  ASSERT_EQ(answer.status, 302);
  auto tokens = json_of(exchange_code(*location_param(answer, "code")));
  EXPECT_EQ(tokens["scope"], "openid profile offline_access");
  // The scope in the token must agree with the one told to the client, or the client would
  // misjudge what it may do.
  EXPECT_EQ((*token_claims(tokens["access_token"]))["scope"], "openid profile offline_access");
}

// Repeated wrong passwords for one account stop being checked for a quarter of an hour,
// even when the right one comes; a right password in time ends the count.
TEST_F(identity_server_test, failed_sign_ins_are_throttled_per_account) {
  register_learner("ada");
  register_learner("grace");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(sign_in("ada", "guess").status, 401);
  // This success has to clear the count. If the four failures stayed, the first guess below would
  // be the fifth and the second would get 429 instead of 401.
  EXPECT_EQ(sign_in("ada", "correct horse").status, 302) << "four failures are not yet too many";
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(sign_in("ADA@example.org", "guess").status, 401) << "the same account";
  // The sixth attempt since the success is refused although its password is right: a held account
  // gets no password check.
  auto refused = sign_in("ada", "correct horse");
  EXPECT_EQ(refused.status, 429);
  EXPECT_NE(refused.body.find("Too many failed sign-in attempts. Try again in 15 minutes."),
            std::string::npos);
  // The clock has not moved since the failures, so the whole 15 * 60 = 900 seconds are left.
  EXPECT_EQ(find_param(refused.headers, "Retry-After"), "900");
  EXPECT_EQ(sign_in("grace", "correct horse").status, 302) << "another account is not held up";

  // After 840 seconds the account is still held, and 60 more set it free. The refused attempts in
  // between do not lengthen the wait.
  advance_clock(14 * 60);
  EXPECT_EQ(sign_in("ada", "correct horse").status, 429);
  advance_clock(60);
  EXPECT_EQ(sign_in("ada", "correct horse").status, 302);

  // Guesses at a name nobody has are counted too.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(sign_in("Nobody", "guess").status, 401);
  // The guesses above were for "Nobody", so the count ignores case for names without an account as
  // well.
  EXPECT_EQ(sign_in("nobody", "guess").status, 429);
}

// Password checks that take as long as they do in use (tens of milliseconds each here).
class slow_password_checks : public service_fixture {
 protected:
  slow_password_checks() : service_fixture(50'000) {}

  // The answers to sign-ins with these passwords for `login`, all sent at once.
  std::vector<int> sign_in_at_once(const std::string& login, const std::vector<std::string>& passwords) {
    // Sized in advance, so that each thread writes to its own element. This needs no lock, and no
    // element moves while threads run.
    std::vector<int> statuses(passwords.size());
    // Holds the threads back until all have been created. Otherwise the first sign-ins could be
    // over before the last thread starts.
    std::atomic<bool> go{false};
    std::vector<std::thread> senders;
    for (std::size_t i = 0; i < passwords.size(); ++i) {
      // The index is copied because the loop goes on changing it. The rest is borrowed, which is
      // sound since the threads are joined before this function returns.
      senders.emplace_back([&, i] {
        while (!go.load()) std::this_thread::yield();
        statuses[i] = sign_in(login, passwords[i]).status;
      });
    }
    go = true;
    for (auto& sender : senders) sender.join();
    return statuses;
  }

  // The shortest of three sign-ins, in seconds.
  double quickest_of_three(const std::function<void(int)>& sign_in_once) {
    // Starts above any time a sign-in could take. The shortest run is kept because other load on
    // the machine can lengthen a run but not shorten the work. The index lets the caller use a
    // different name each time.
    double quickest = 1e9;
    for (int i = 0; i < 3; ++i) {
      auto start = std::chrono::steady_clock::now();
      sign_in_once(i);
      quickest =
          std::min(quickest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return quickest;
  }
};

// Guesses sent together were all checked (the count was read before the slow check and the
// failure written after it), and the right password among 59 wrong ones signed in. Each attempt
// is counted before its check: at most the limit of them are checked at all.
TEST_F(slow_password_checks, guesses_sent_at_once_are_counted_before_any_is_checked) {
  register_learner("ada");
  std::vector<std::string> passwords(60, "guess");
  passwords[30] = "correct horse";
  auto statuses = sign_in_at_once("ada", passwords);
  // 429 is the answer given without a password check, so each other status stands for an attempt
  // that was checked.
  auto checked = std::count_if(statuses.begin(), statuses.end(), [](int status) { return status != 429; });
  EXPECT_LE(checked, failures_per_account);
  for (std::size_t i = 0; i < statuses.size(); ++i) {
    // The threads run in no fixed order, so the right password may come early enough to be checked
    // or too late. 302 is allowed at its index alone: a wrong password must never get it.
    std::set<int> allowed = {401, 429};
    if (i == 30) allowed.insert(302);
    EXPECT_TRUE(allowed.contains(statuses[i])) << i << " answered " << statuses[i];
  }
  // If the right password did get in, the count has been cleared and the account need not be held,
  // so this is checked just in the other case.
  if (statuses[30] != 302) EXPECT_EQ(sign_in("ada", "correct horse").status, 429) << "the account is held";
}

// A name nobody has was answered at once and a wrong password after the hash: the time told
// whether the account exists. Both spend the same hash work.
TEST_F(slow_password_checks, a_name_nobody_has_takes_as_long_as_a_wrong_password) {
  register_learner("ada");
  // Three guesses stay below the five that hold an account, so each is really checked and timed.
  // The unknown names differ from run to run and collect one failure each.
  auto wrong_password = quickest_of_three([this](int) { EXPECT_EQ(sign_in("ada", "guess").status, 401); });
  auto unknown_name = quickest_of_three(
      [this](int i) { EXPECT_EQ(sign_in("nobody-" + std::to_string(i), "guess").status, 401); });
  // The two differed three hundredfold; a loaded machine spreads equal work by half again.
  EXPECT_GT(unknown_name, 0.25 * wrong_password)
      << "a wrong password took " << wrong_password << " s, an unknown name " << unknown_name << " s";
}

TEST_F(identity_server_test, failed_sign_ins_are_throttled_per_address) {
  auto db = app().database().acquire();
  auto t = now();
  // Each failure is for another account, so none reaches its own limit and the address alone
  // collects them. The throttle is called directly because this lets the test choose the address
  // and the times.
  for (int i = 0; i < failures_per_address; ++i) {
    record_sign_in_failure(*db, sign_in_account_key("user" + std::to_string(i), std::nullopt), "10.0.0.9",
                           t + i);
  }
  auto fresh = sign_in_account_key("someone", std::nullopt);
  // The failures lie one second apart from t on. The refusal ends when the oldest of them leaves
  // the window, which brings the count below the limit.
  EXPECT_EQ(sign_in_refused_until(*db, fresh, "10.0.0.9", t + 30), t + failure_window_seconds);
  EXPECT_EQ(sign_in_refused_until(*db, fresh, "10.0.0.10", t + 30), std::nullopt);
  // The end is exclusive: in the very second named above, an attempt is let through again.
  EXPECT_EQ(sign_in_refused_until(*db, fresh, "10.0.0.9", t + failure_window_seconds), std::nullopt);
}

// Every client of a service on loopback has the same address: guesses at names nobody has,
// sent from there, must not lock the learners out.
TEST_F(identity_server_test, guesses_from_the_loopback_address_lock_no_learner_out) {
  register_learner("ada");
  // Goes two past the limit for an address. Each guess must still get 401, as a 429 would mean
  // that the shared address is being counted.
  for (int i = 0; i < failures_per_address + 2; ++i)
    EXPECT_EQ(sign_in("made-up-" + std::to_string(i), "guess").status, 401) << i;
  EXPECT_EQ(sign_in("ada", "correct horse").status, 302);

  auto db = app().database().acquire();
  auto fresh = sign_in_account_key("someone", std::nullopt);
  for (const char* shared : {"127.0.0.1", "127.0.0.2", "::1", "::ffff:127.0.0.1", ""}) {
    for (int i = 0; i < failures_per_address; ++i)
      record_sign_in_failure(*db, sign_in_account_key("u" + std::to_string(i), std::nullopt), shared, now());
    EXPECT_EQ(sign_in_refused_until(*db, fresh, shared, now()), std::nullopt) << shared;
  }
}

// No endpoint takes a parameter twice (RFC 6749 section 3.1): which of the two is checked and
// which is used would be up to the code that reads it.
TEST_F(identity_server_test, a_parameter_given_twice_is_refused_at_every_endpoint) {
  const std::string protocol = "/realms/korvel/protocol/openid-connect";
  auto twice = [](param_list params, std::size_t at) {
    // Puts a copy of one parameter right before itself: with at = 0, [a, b] becomes [a, a, b]. The
    // index must be within the list. Passing an element of the vector to its own insert is
    // allowed, and the list is taken by value, so the caller's stays as it was.
    params.insert(params.begin() + static_cast<std::ptrdiff_t>(at), params[at]);
    return params;
  };
  auto sign_in_form = authorization_params();
  // These are the right credentials for ada, registered below. Without the repetition this form
  // would sign in, so the 400 can have no other cause.
  sign_in_form.insert(sign_in_form.end(), {{"username", "ada"}, {"password", "correct horse"}});
  register_learner("ada");
  struct repeated_case {
    const char* name;
    std::function<http_response()> send;
  };
  // The indexes depend on the order in which authorization_params lists its entries: client_id at
  // 0 and redirect_uri at 1. A change there would make these cases repeat some other parameter.
  const repeated_case cases[] = {
      {"sign-in page, redirect_uri",
       [&] { return call("GET", protocol + "/auth", "", {}, twice(authorization_params(), 1)); }},
      {"sign-in form, client_id",
       [&] { return call("POST", protocol + "/auth", encode_params(twice(sign_in_form, 0))); }},
      {"revocation, token",
       [&] {
         // Sent once, an unknown token is answered with 200, so this 400 comes from the
         // repetition.
         return call("POST", protocol + "/revoke",
                     encode_params(twice({{"token", "a"}, {"client_id", "korvel-mobile"}}, 0)));
       }},
      {"sign-out, post_logout_redirect_uri",
       [&] {
         return call("GET", protocol + "/logout", "", {},
                     twice({{"post_logout_redirect_uri", redirect_uri}, {"state", "s"}}, 0));
       }},
  };
  for (const auto& c : cases) {
    auto answer = c.send();
    EXPECT_EQ(answer.status, 400) << c.name << ": " << answer.body;
    // The repeated parameter may be the return address itself, so the fault is never reported by a
    // redirect.
    EXPECT_FALSE(find_param(answer.headers, "Location")) << c.name;
  }
  // A client that sends only HTTP Basic credentials to the revocation endpoint is refused too.
  auto basic = call("POST", protocol + "/revoke", encode_params({{"token", "a"}}),
                    {{"Authorization", "Basic " + base64url_encode("korvel-mobile:secret")}});
  EXPECT_EQ(basic.status, 401);
  EXPECT_EQ(json_of(basic).value("error", ""), "invalid_client");
  EXPECT_TRUE(find_param(basic.headers, "WWW-Authenticate"));
}

TEST_F(identity_server_test, the_browser_callback_of_a_configured_origin_is_a_return_address) {
  auto params = authorization_params();
  // Index 1 is the redirect_uri. An address that is not registered would get a 400 page here, so
  // the 200 shows that the callback path under a configured origin is accepted.
  params[1].second = std::string(browser_origin) + "/callback";
  auto answer = call("GET", "/realms/korvel/protocol/openid-connect/auth", "", {}, params);
  EXPECT_EQ(answer.status, 200);
}

}  // namespace
}  // namespace korvel::service::testing
