#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "http/http_types.hpp"
#include "service_app.hpp"

// A service of its own for each test: a fresh database file in a temporary folder, a clock
// the test moves by hand, and helpers that sign a learner in through the identity server's
// own pages and token endpoint.
namespace korvel::service::testing {

inline constexpr const char* test_verifier =
    "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk-with-some-more-length";
inline constexpr const char* redirect_uri = "korvel://callback";
inline constexpr const char* browser_origin = "http://127.0.0.1:5173";

struct signed_in {
  std::string learner_id;
  std::string access_token;
  std::string refresh_token;
  std::string id_token;
};

class service_fixture : public ::testing::Test {
 public:
  // `password_hash_iterations`: the work of one password check; small, so that signing in
  // costs the tests little, unless a test is about that work.
  explicit service_fixture(int password_hash_iterations = 1000);
  ~service_fixture() override;

  http_response call(const std::string& method, const std::string& path, const std::string& body = "",
                     header_map headers = {}, param_list query = {});
  // A /v1/ call with the bearer token.
  http_response call_as(const std::string& token, const std::string& method, const std::string& path,
                        const std::string& body = "");

  // The authorization request's parameters for a verifier (challenge S256 of it).
  static param_list authorization_params(const std::string& verifier = test_verifier,
                                         const std::string& state = "st4te");
  // Registers a learner on the registration page; gives the code of the redirect.
  std::string register_learner(const std::string& username, const std::string& password = "correct horse",
                               const std::string& verifier = test_verifier);
  // Signs in on the sign-in page; gives the answer (a redirect with the code, or the page again).
  http_response sign_in(const std::string& login, const std::string& password,
                        const std::string& verifier = test_verifier);
  http_response exchange_code(const std::string& code, const std::string& verifier = test_verifier,
                              const std::string& redirect = redirect_uri);
  http_response refresh(const std::string& refresh_token);
  // Registers `username` and exchanges the code: a learner with working tokens.
  signed_in new_learner(const std::string& username);

  void advance_clock(unix_seconds seconds) { m_now += seconds; }
  unix_seconds now() const { return m_now; }
  service_app& app() { return *m_app; }

  static nlohmann::json json_of(const http_response& response);
  // The claims of a token, read without checking it (the tests check what the service put in).
  static std::optional<nlohmann::json> token_claims(const std::string& token);
  // The value of one query parameter of a redirect's Location.
  static std::optional<std::string> location_param(const http_response& response, const std::string& name);

 private:
  // Every /v1/ answer that passes through call() is checked against service/openapi.yaml.
  void check_against_contract(const http_request& request, const http_response& answer);

  std::filesystem::path m_dir;
  std::atomic<unix_seconds> m_now{1'800'000'000};
  std::unique_ptr<service_app> m_app;
};

// The one error body: errorCode (string), params (object), message (string), code (= status).
::testing::AssertionResult is_error_body(const http_response& response, int status,
                                         const std::string& error_code = "");

}  // namespace korvel::service::testing
