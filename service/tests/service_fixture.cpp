/*
 * Runs the service inside the test's own process and drives it through its request handler, with
 * no socket in between. The request helpers all end up in call(), which hands a request to the app
 * and holds /v1/ answers against the API contract before returning them. Registering, signing in,
 * exchanging a code and refreshing are form posts built on it, and new_learner() chains
 * registration and exchange into usable tokens. The app uses the fixture's folder and clock for as
 * long as it lives, so it has to be torn down before them.
 */
#include "service_fixture.hpp"

#include <unistd.h>

#include "crypto/crypto.hpp"
#include "http/form.hpp"
#include "openapi_contract.hpp"
#include "resources/practice/session_builder.hpp"

namespace korvel::service::testing {

service_fixture::service_fixture(int password_hash_iterations) {
  // The process id and a random part together keep folders apart, both between test processes
  // running side by side and between fixtures within one process.
  m_dir = std::filesystem::temp_directory_path() /
          ("korvel-service-test-" + std::to_string(::getpid()) + "-" + random_token(6));
  std::filesystem::create_directories(m_dir);
  service_config config;
  config.database_path = (m_dir / "korvel.db").string();
  config.public_url = "http://127.0.0.1:8787";
  config.browser_origins = {browser_origin};
  // The app asks this fixture for the time, so m_now must outlive m_app; it is declared first and
  // therefore destroyed last. Being atomic, it can be read on another thread while the test moves
  // it.
  config.clock = [this] { return m_now.load(); };
  // Slow hashes are the point in use; in tests they would only slow every sign-in down.
  config.password_hash_iterations = password_hash_iterations;
  m_app = std::make_unique<service_app>(std::move(config));
}

service_fixture::~service_fixture() {
  // A session build still running when the process ends would use what exit tears down.
  wait_for_background_builds();
  // The app goes before its folder, so the database file is not deleted under a running service.
  m_app.reset();
  // With an error code given, a failed removal is reported there instead of thrown; an exception
  // leaving a destructor would end the whole test program.
  std::error_code ignored;
  std::filesystem::remove_all(m_dir, ignored);
}

http_response service_fixture::call(const std::string& method, const std::string& path,
                                    const std::string& body, header_map headers, param_list query) {
  http_request request;
  request.method = method;
  request.path = path;
  request.body = body;
  request.remote_addr = "127.0.0.1";
  request.headers = std::move(headers);
  request.query = std::move(query);
  auto answer = m_app->handle(request);
  // The check runs on whatever the app answered, refusals included, so a test that only looks at a
  // status still covers the shape of the body.
  check_against_contract(request, answer);
  return answer;
}

void service_fixture::check_against_contract(const http_request& request, const http_response& answer) {
  if (!request.path.starts_with("/v1/") || request.method == "OPTIONS") return;
  // The contract is asked by path template, not by the path called, so the route is looked up
  // again here: a path with an id in it has to be matched back to its route first. A path without
  // a route has no template to check.
  auto route = m_app->routes().find(request.method, request.path);
  if (!route.found) return;
  const auto& path_template = *route.found->path_template;
  // Routes that tests add for themselves live under /v1/test/ and are not in the contract.
  if (path_template.starts_with("/v1/test/")) return;
  // Parsing with exceptions off turns malformed JSON into a discarded value that goes on to the
  // check, and an answer of another content type is passed as null.
  auto body = answer.content_type.starts_with("application/json")
                  ? nlohmann::json::parse(answer.body, nullptr, false)
                  : nlohmann::json();
  for (const auto& problem :
       openapi_contract::instance().check_answer(request.method, path_template, answer.status, body)) {
    // This failure is not fatal: each problem is listed, and the caller still gets its answer.
    ADD_FAILURE() << request.method << " " << request.path << " answered " << answer.status
                  << " against the contract: " << problem;
  }
}

http_response service_fixture::call_as(const std::string& token, const std::string& method,
                                       const std::string& path, const std::string& body) {
  return call(method, path, body,
              {{"Authorization", "Bearer " + token}, {"Content-Type", "application/json"}});
}

// The challenge is derived from the verifier, so whoever redeems the resulting code has to pass
// the same verifier to exchange_code(). The defaults of both use test_verifier, which makes them
// fit together.
param_list service_fixture::authorization_params(const std::string& verifier, const std::string& state) {
  return {{"client_id", "korvel-mobile"},
          {"redirect_uri", redirect_uri},
          {"response_type", "code"},
          {"scope", "openid profile email offline_access"},
          {"state", state},
          {"code_challenge", base64url_encode(sha256(verifier))},
          {"code_challenge_method", "S256"}};
}

std::string service_fixture::register_learner(const std::string& username, const std::string& password,
                                              const std::string& verifier) {
  auto form = authorization_params(verifier);
  form.insert(form.end(), {{"email", username + "@example.org"},
                           {"username", username},
                           {"givenName", "Ada"},
                           {"familyName", "Lovelace"},
                           {"password", password},
                           {"passwordConfirmation", password}});
  auto answer = call("POST", "/realms/korvel/protocol/openid-connect/registrations", encode_params(form));
  // A refused registration is recorded here with the page it gave, then the function carries on
  // and returns an empty code, so the exchange after it will usually fail too.
  EXPECT_EQ(answer.status, 302) << answer.body;
  return location_param(answer, "code").value_or("");
}

http_response service_fixture::sign_in(const std::string& login, const std::string& password,
                                       const std::string& verifier) {
  // The sign-in form repeats the authorization parameters beside the credentials. The answer is
  // returned unchecked, so tests can use this for wrong passwords as well.
  auto form = authorization_params(verifier);
  form.insert(form.end(), {{"username", login}, {"password", password}});
  return call("POST", "/realms/korvel/protocol/openid-connect/auth", encode_params(form));
}

http_response service_fixture::exchange_code(const std::string& code, const std::string& verifier,
                                             const std::string& redirect) {
  return call("POST", "/realms/korvel/protocol/openid-connect/token",
              encode_params({{"grant_type", "authorization_code"},
                             {"code", code},
                             {"redirect_uri", redirect},
                             {"client_id", "korvel-mobile"},
                             {"code_verifier", verifier}}));
}

http_response service_fixture::refresh(const std::string& refresh_token) {
  return call("POST", "/realms/korvel/protocol/openid-connect/token",
              encode_params({{"grant_type", "refresh_token"},
                             {"refresh_token", refresh_token},
                             {"client_id", "korvel-mobile"}}));
}

signed_in service_fixture::new_learner(const std::string& username) {
  auto answer = exchange_code(register_learner(username));
  EXPECT_EQ(answer.status, 200) << answer.body;
  // json_of() gives null for a body that is not JSON, and value() throws on null, which ends the
  // test here rather than with empty tokens.
  auto tokens = json_of(answer);
  auto access = tokens.value("access_token", "");
  std::string learner_id;
  // The id comes from the access token's "sub" claim; it stays empty when the token does not have
  // the expected parts.
  if (auto claims = token_claims(access)) learner_id = (*claims)["sub"].get<std::string>();
  return {learner_id, access, tokens.value("refresh_token", ""), tokens.value("id_token", "")};
}

std::optional<nlohmann::json> service_fixture::token_claims(const std::string& token) {
  // A token is header.payload.signature, and only the middle part is read. For "aa.bbb.cc" the
  // dots are at 2 and 6, so the payload is the 3 characters from 3. Without any dot, dot + 1 wraps
  // to 0 and the second search finds nothing either, so both can be tested together afterwards.
  auto dot = token.find('.');
  auto second = token.find('.', dot + 1);
  if (dot == std::string::npos || second == std::string::npos) return std::nullopt;
  auto payload = base64url_decode(std::string_view(token).substr(dot + 1, second - dot - 1));
  if (!payload) return std::nullopt;
  return nlohmann::json::parse(*payload);
}

nlohmann::json service_fixture::json_of(const http_response& response) {
  auto parsed = nlohmann::json::parse(response.body, nullptr, false);
  return parsed.is_discarded() ? nlohmann::json() : parsed;
}

std::optional<std::string> service_fixture::location_param(const http_response& response,
                                                           const std::string& name) {
  auto location = find_param(response.headers, "Location");
  if (!location) return std::nullopt;
  auto question = location->find('?');
  if (question == std::string::npos) return std::nullopt;
  return find_param(parse_urlencoded(std::string_view(*location).substr(question + 1)), name);
}

::testing::AssertionResult is_error_body(const http_response& response, int status,
                                         const std::string& error_code) {
  if (response.status != status) {
    return ::testing::AssertionFailure()
           << "status " << response.status << ", wanted " << status << ": " << response.body;
  }
  auto body = nlohmann::json::parse(response.body, nullptr, false);
  // Indexing a missing key in this non-const object adds a null, so an absent field fails its type
  // check like one of the wrong type. The object test has to come first, since indexing a string
  // or number by key throws.
  if (!body.is_object() || !body["errorCode"].is_string() || !body["params"].is_object() ||
      !body["message"].is_string() || body["code"] != status) {
    return ::testing::AssertionFailure() << "not the error body: " << response.body;
  }
  // An empty error_code means the caller only cares about the status and the body's shape.
  if (!error_code.empty() && body["errorCode"] != error_code) {
    return ::testing::AssertionFailure() << "errorCode " << body["errorCode"] << ", wanted " << error_code;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace korvel::service::testing
