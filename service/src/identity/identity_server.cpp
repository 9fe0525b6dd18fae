/*
 * Runs an OpenID Connect provider for one public client and checks the bearer tokens it hands out.
 * A sign-in starts with an authorization request, which is checked anew on each form post because
 * its parameters travel through the pages. A successful sign-in or registration stores a code
 * bound to that request and redirects with it; the token endpoint spends the code, starts a
 * session and returns signed tokens. Refreshing, revoking and signing out work on that session,
 * and bearer authentication asks whether it is still active, so ending it cuts off its access
 * tokens too.
 */
#include "identity/identity_server.hpp"

#include <algorithm>
#include <variant>

#include "crypto/crypto.hpp"
#include "http/api_error.hpp"
#include "http/cors.hpp"
#include "http/form.hpp"
#include "identity/identity_store.hpp"
#include "identity/learner_accounts.hpp"
#include "identity/sign_in_pages.hpp"
#include "identity/sign_in_throttle.hpp"
#include "text/ascii_case.hpp"

namespace korvel::service {

namespace {

// Joined to the realm path when routes are registered and to the issuer when links are published,
// so both sides change together.
constexpr const char* protocol_path = "/protocol/openid-connect";
// Serves both as the list that discovery publishes and as the filter in offered_scopes, so a scope
// added here is announced and granted at once.
constexpr const char* scopes_supported[] = {"openid", "profile", "email", "offline_access"};
// The authorization request's own parameters; the pages carry them from form to form.
constexpr std::string_view request_parameter_names[] = {
    "client_id",  "redirect_uri",   "response_type",         "scope",
    "state",      "code_challenge", "code_challenge_method", "nonce",
    "ui_locales", "kc_idp_hint",    "response_mode",         "prompt",
    "login_hint",
};

// The token and revocation endpoints answer in the error format of RFC 6749 section 5.2.
http_response oauth_error(int status, const std::string& error, const std::string& description) {
  auto response = json_response(status, {{"error", error}, {"error_description", description}});
  // Replaces the whole header list, so it has to come before the 401 header is appended.
  response.headers = {{"Cache-Control", "no-store"}};
  // A refused client is told how it may authenticate (RFC 6749 section 5.2).
  if (status == 401) response.headers.emplace_back("WWW-Authenticate", "Basic realm=\"korvel\"");
  return response;
}

// A request to any endpoint of the realm names each parameter at most once (RFC 6749
// section 3.1): read twice, a value could be checked in one place and used in another.
std::optional<std::string> repeated_parameter(const param_list& params) {
  // Names out of parse_urlencoded are already decoded, so "%63ode" and "code" count as the same
  // parameter. The earliest name that recurs is the one reported.
  for (std::size_t i = 0; i < params.size(); ++i) {
    for (std::size_t j = i + 1; j < params.size(); ++j) {
      if (params[i].first == params[j].first)
        return "The parameter " + params[i].first + " is given more than once.";
    }
  }
  return std::nullopt;
}

// A client that authenticates with HTTP Basic: the realm's only client is public and offers
// no such method (RFC 6749 section 2.3.1).
bool sends_basic_credentials(const http_request& request) {
  // The scheme name is matched in any case, as HTTP requires, and the trailing space keeps a
  // longer scheme name from matching. An absent header reads as "" and gives false.
  return starts_with_ignoring_ascii_case(request.header("Authorization"), "basic ");
}

// What is wrong with a token request's form before its grant is looked at (RFC 6749
// section 3.2: no parameter twice; the parameters its grant type requires).
std::optional<std::string> token_request_problem(const param_list& params) {
  if (auto repeated = repeated_parameter(params)) return repeated;
  std::vector<std::string_view> required = {"grant_type", "client_id"};
  auto grant_type = find_param(params, "grant_type");
  // An unknown grant type adds nothing to the list, so it passes here once the client is named,
  // and token() can answer it with unsupported_grant_type instead of invalid_request.
  if (grant_type == "authorization_code")
    required.insert(required.end(), {"code", "redirect_uri", "code_verifier"});
  if (grant_type == "refresh_token") required.push_back("refresh_token");
  for (auto name : required) {
    auto value = find_param(params, name);
    // A parameter that is present but empty counts as missing.
    if (!value || value->empty()) return "The parameter " + std::string(name) + " is missing.";
  }
  return std::nullopt;
}

http_response token_answer(const nlohmann::json& body) {
  auto response = json_response(200, body);
  response.headers = {{"Cache-Control", "no-store"}, {"Pragma", "no-cache"}};
  return response;
}

// A GET is read from its query and other methods from their body alone, so parameters in the URL
// of a POST are not mixed with those of its form.
param_list form_params(const http_request& request) {
  return request.method == "GET" ? request.query : parse_urlencoded(request.body);
}

// Absent and empty come out the same. Where the difference matters, as for the nonce or an
// optional client_id, callers use find_param.
std::string param(const param_list& params, std::string_view name) {
  return find_param(params, name).value_or("");
}

// Splits at spaces and drops empty words. "openid  email" with two spaces yields "openid" from 0
// to 6, nothing at 7, then "email" from 8 to 13. The words are views into the argument, which must
// outlive them.
std::vector<std::string_view> scope_words(std::string_view scope) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (start <= scope.size()) {
    auto end = scope.find(' ', start);
    if (end == std::string_view::npos) end = scope.size();
    if (end > start) words.push_back(scope.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// Compares whole words, so "openid" is not found in "openid2" as a substring search would do.
bool has_scope(const std::string& scope, std::string_view wanted) {
  auto words = scope_words(scope);
  return std::find(words.begin(), words.end(), wanted) != words.end();
}

// The requested scopes this realm offers, each once, in the order asked; the others are
// neither granted nor echoed (RFC 6749 section 3.3 lets the server grant less than asked).
std::string offered_scopes(std::string_view requested) {
  std::string granted;
  for (auto word : scope_words(requested)) {
    bool offered = std::find(std::begin(scopes_supported), std::end(scopes_supported), word) !=
                   std::end(scopes_supported);
    // Checking the list built so far removes duplicates: "openid foo email openid" becomes "openid
    // email". If nothing asked for is offered, the result is empty and the request still goes on.
    if (!offered || has_scope(granted, word)) continue;
    if (!granted.empty()) granted += ' ';
    granted += word;
  }
  return granted;
}

// RFC 7636 section 4.1: 43 to 128 unreserved characters.
bool valid_code_verifier(std::string_view verifier) {
  return verifier.size() >= 43 && verifier.size() <= 128 &&
         std::all_of(verifier.begin(), verifier.end(), [](unsigned char c) {
           return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
         });
}

// The claim may be one string or an array of strings, as JWT allows. A missing claim becomes null
// here, which is neither, so the answer is false.
bool audience_includes(const nlohmann::json& claims, const std::string& client) {
  const auto& aud = claims.contains("aud") ? claims["aud"] : nlohmann::json();
  if (aud.is_string()) return aud.get<std::string>() == client;
  return aud.is_array() && std::find(aud.begin(), aud.end(), nlohmann::json(client)) != aud.end();
}

// An authorization request that has passed read_authorization_request. The client is not kept,
// because one client is accepted. The scope field holds the granted words, while params keeps the
// scope as it was asked, to be filtered again on the next form post.
struct authorization_request {
  param_list params;  // the request's own parameters, to carry through the pages
  std::string redirect_uri;
  std::string state;
  std::string scope;
  std::string code_challenge;
  std::optional<std::string> nonce;
};

}  // namespace

identity_server::identity_server(const service_config& config, const token_signer& signer)
    : m_config(config), m_signer(signer) {
  // The complete list of return addresses, used for sign-in and sign-out alike: the app's own
  // scheme and one callback path for each configured browser origin.
  m_redirect_uris.push_back("korvel://callback");
  for (const auto& origin : config.browser_origins)
    m_redirect_uris.push_back(normalize_origin(origin) + "/callback");
}

// The handlers capture this, so the server must outlive the route table that holds them. One page
// handler serves sign-in and registration, told apart by its flag, and sign-out accepts both
// methods.
void identity_server::register_routes(route_table& routes) const {
  std::string realm = service_config::realm_path;
  std::string protocol = realm + protocol_path;
  routes.add("GET", realm + "/.well-known/openid-configuration",
             [this](request_context&) { return discovery(); });
  routes.add("GET", protocol + "/certs", [this](request_context&) {
    // The key set is a JSON array even though it holds a single key, since readers of a JWKS
    // expect a list.
    return json_response(200, {{"keys", nlohmann::json::array({m_signer.key().public_jwk()})}});
  });
  routes.add("GET", protocol + "/auth",
             [this](request_context& ctx) { return authorization_page(ctx, false); });
  routes.add("POST", protocol + "/auth", [this](request_context& ctx) { return sign_in(ctx); });
  routes.add("GET", protocol + "/registrations",
             [this](request_context& ctx) { return authorization_page(ctx, true); });
  routes.add("POST", protocol + "/registrations", [this](request_context& ctx) { return registration(ctx); });
  routes.add("POST", protocol + "/token", [this](request_context& ctx) { return token(ctx); });
  routes.add("POST", protocol + "/revoke", [this](request_context& ctx) { return revoke(ctx); });
  routes.add("GET", protocol + "/logout", [this](request_context& ctx) { return sign_out(ctx); });
  routes.add("POST", protocol + "/logout", [this](request_context& ctx) { return sign_out(ctx); });
}

// Clients configure themselves from this document, so its values have to match what the handlers
// accept: the response type and challenge method tested in read_authorization_request, the grant
// types in token() and the paths in register_routes.
http_response identity_server::discovery() const {
  auto issuer = m_config.issuer();
  auto protocol = issuer + protocol_path;
  return json_response(200, {
                                {"issuer", issuer},
                                {"authorization_endpoint", protocol + "/auth"},
                                {"token_endpoint", protocol + "/token"},
                                {"revocation_endpoint", protocol + "/revoke"},
                                {"end_session_endpoint", protocol + "/logout"},
                                {"jwks_uri", protocol + "/certs"},
                                {"response_types_supported", {"code"}},
                                {"response_modes_supported", {"query"}},
                                {"grant_types_supported", {"authorization_code", "refresh_token"}},
                                {"subject_types_supported", {"public"}},
                                {"id_token_signing_alg_values_supported", {"RS256"}},
                                {"code_challenge_methods_supported", {"S256"}},
                                {"token_endpoint_auth_methods_supported", {"none"}},
                                {"revocation_endpoint_auth_methods_supported", {"none"}},
                                {"scopes_supported", scopes_supported},
                                {"claims_supported",
                                 {"sub", "iss", "aud", "exp", "iat", "auth_time", "nonce", "sid", "email",
                                  "given_name", "family_name", "name", "preferred_username"}},
                                {"authorization_response_iss_parameter_supported", true},
                                {"ui_locales_supported", {"en"}},
                            });
}

namespace {

// Checks an authorization request. A request whose client or return address is unknown is
// answered with a page (it must not be sent anywhere); other faults go back to the client
// at its return address, as RFC 6749 section 4.1.2.1 says.
std::variant<authorization_request, http_response> read_authorization_request(
    const param_list& params, const std::vector<std::string>& redirect_uris, const std::string& issuer) {
  // With a parameter given twice not even the return address is certain: a page, no redirect.
  if (auto repeated = repeated_parameter(params)) return message_page(400, "Sign-in failed", *repeated);
  authorization_request request;
  // Copies the listed names in list order. Other form fields, the password among them, stay out of
  // params and so out of the links and pages built from it.
  for (auto name : request_parameter_names) {
    if (auto value = find_param(params, name)) request.params.emplace_back(name, *value);
  }
  if (param(params, "client_id") != public_client_id) {
    return message_page(400, "Sign-in failed", "This application is not known to the sign-in service.");
  }
  request.redirect_uri = param(params, "redirect_uri");
  // The address must equal a registered one character for character; a longer path or an added
  // query is refused. The test stands before the first use of refuse, which redirects to this
  // address.
  if (std::find(redirect_uris.begin(), redirect_uris.end(), request.redirect_uri) == redirect_uris.end()) {
    return message_page(400, "Sign-in failed", "The return address of this sign-in is not allowed.");
  }
  request.state = param(params, "state");
  request.scope = offered_scopes(param(params, "scope"));
  request.code_challenge = param(params, "code_challenge");
  // Kept optional so that an absent nonce stays apart from an empty one until the ID token is
  // made.
  request.nonce = find_param(params, "nonce");
  // Builds the error redirect from the fields read so far, so it may be called only once the
  // return address has been accepted and the state is set. The state is returned so that the
  // client can match the answer to its request.
  auto refuse = [&](const std::string& error, const std::string& description) {
    param_list answer = {{"error", error}, {"error_description", description}};
    if (!request.state.empty()) answer.emplace_back("state", request.state);
    answer.emplace_back("iss", issuer);
    return http_response::redirect(append_query(request.redirect_uri, answer));
  };
  if (param(params, "response_type") != "code") {
    return refuse("unsupported_response_type", "Only the authorization code flow is offered.");
  }
  // A SHA-256 hash has 32 bytes, or 256 bits; at 6 bits a character, unpadded base64url needs 43
  // characters. Other lengths could never match a verifier, so they are refused before a code is
  // issued.
  if (param(params, "code_challenge_method") != "S256" || request.code_challenge.size() != 43) {
    return refuse("invalid_request", "A PKCE code challenge with method S256 is required.");
  }
  // The realm keeps no sign-in of its own between requests, so a request that must not
  // show a page can never be answered with a code (OpenID Connect Core section 3.1.2.6).
  if (has_scope(param(params, "prompt"), "none")) {
    return refuse("login_required", "Signing in needs the sign-in page.");
  }
  return request;
}

// Both links carry the whole request, so moving between the sign-in and registration pages does
// not lose it. The values are percent-encoded by append_query.
page_links links_for(const std::string& issuer, const authorization_request& request) {
  auto protocol = issuer + protocol_path;
  return {append_query(protocol + "/auth", request.params),
          append_query(protocol + "/registrations", request.params)};
}

}  // namespace

http_response identity_server::authorization_page(request_context& ctx, bool registration_form_wanted) const {
  auto checked = read_authorization_request(ctx.request.query, m_redirect_uris, m_config.issuer());
  // The variant holds either a ready answer or the checked request. The reference taken next
  // points into it, so it must stay alive until the page is built.
  if (auto* refused = std::get_if<http_response>(&checked)) return std::move(*refused);
  const auto& request = std::get<authorization_request>(checked);
  auto links = links_for(m_config.issuer(), request);
  // Empty form values and an empty problem list give a fresh registration page; registration()
  // passes both filled in when it shows the page again.
  if (registration_form_wanted) return registration_page(links, request.params, {}, {});
  return sign_in_page(links, request.params, param(ctx.request.query, "login_hint"), "");
}

namespace {

// Sends the browser back to the client with a fresh code.
http_response grant_code(request_context& ctx, const authorization_request& request,
                         const learner_record& learner, const std::string& issuer) {
  // One reading of the clock serves the login event, the sign-in time and the expiry, so they
  // agree with each other.
  auto now = ctx.now();
  auto event = record_login_event(ctx.db(), learner.id, "success", ctx.request.remote_addr,
                                  ctx.request.header("User-Agent"), now);
  // Binds the code to what token() checks or copies later: the return address and challenge are
  // compared there, while scope, nonce and sign-in time go into the session and tokens. The login
  // event comes first because its id is stored here, to be linked to the session once that exists.
  code_grant grant{learner.id,
                   public_client_id,
                   request.redirect_uri,
                   request.scope,
                   request.code_challenge,
                   request.nonce,
                   now,
                   event};
  auto code = create_authorization_code(ctx.db(), grant, now + ctx.config.authorization_code_seconds);
  param_list answer = {{"code", code}};
  if (!request.state.empty()) answer.emplace_back("state", request.state);
  // The issuer in the answer lets a client that uses several providers tell which one replied;
  // discovery announces it.
  answer.emplace_back("iss", issuer);
  return http_response::redirect(append_query(request.redirect_uri, answer));
}

}  // namespace

http_response identity_server::sign_in(request_context& ctx) const {
  auto params = form_params(ctx.request);
  // The posted parameters went through the browser, so the request is checked in full again before
  // the password is looked at.
  auto checked = read_authorization_request(params, m_redirect_uris, m_config.issuer());
  if (auto* refused = std::get_if<http_response>(&checked)) return std::move(*refused);
  const auto& request = std::get<authorization_request>(checked);

  auto login = param(params, "username");
  const auto& address = ctx.request.remote_addr;
  auto now = ctx.now();
  auto attempt = attempt_sign_in(ctx.db(), login, param(params, "password"), address, now,
                                 m_config.password_hash_iterations);
  // The refusal is tested before the result, so a throttled attempt gets status 429 and no login
  // event is written for it here.
  if (auto until = attempt.refused_until) {
    // Rounds up to whole minutes: 61 seconds give 120 / 60 = 2 and 1 second gives 60 / 60 = 1, so
    // the page does not ask for a wait of 0 minutes. Retry-After carries the exact seconds.
    auto minutes = (*until - now + 59) / 60;
    auto page = sign_in_page(links_for(m_config.issuer(), request), request.params, login,
                             "Too many failed sign-in attempts. Try again in " + std::to_string(minutes) +
                                 (minutes == 1 ? " minute." : " minutes."),
                             429);
    page.headers.emplace_back("Retry-After", std::to_string(*until - now));
    return page;
  }
  if (!attempt.signed_in) {
    // A failed event needs an account to belong to, so it is written when the login named one. The
    // page is the same in both cases and does not tell whether the account exists.
    if (attempt.learner) {
      record_login_event(ctx.db(), attempt.learner->id, "failed", address, ctx.request.header("User-Agent"),
                         now);
    }
    return sign_in_page(links_for(m_config.issuer(), request), request.params, login,
                        "Invalid user name or password.", 401);
  }
  return grant_code(ctx, request, *attempt.learner, m_config.issuer());
}

http_response identity_server::registration(request_context& ctx) const {
  auto params = form_params(ctx.request);
  auto checked = read_authorization_request(params, m_redirect_uris, m_config.issuer());
  if (auto* refused = std::get_if<http_response>(&checked)) return std::move(*refused);
  const auto& request = std::get<authorization_request>(checked);

  registration_form form{param(params, "email"),     param(params, "username"),
                         param(params, "givenName"), param(params, "familyName"),
                         param(params, "password"),  param(params, "passwordConfirmation")};
  // Opened before the check, so that the check, the new account, its login event and its code
  // belong to one transaction. The return with problems leaves without a commit.
  transaction tx(ctx.db());
  auto problems = check_registration(ctx.db(), form);
  if (!problems.empty()) {
    return registration_page(links_for(m_config.issuer(), request), request.params, form, problems, 400);
  }
  auto learner = create_learner(ctx.db(), form, m_config.password_hash_iterations, ctx.now());
  // The redirect is built before the commit but returned after it, so the browser does not receive
  // a code whose account was not stored.
  auto answer = grant_code(ctx, request, learner, m_config.issuer());
  tx.commit();
  return answer;
}

http_response identity_server::token(request_context& ctx) const {
  auto params = parse_urlencoded(ctx.request.body);
  // Basic credentials are refused when the form names no client; with a client_id in the form the
  // header is ignored. This comes before the parameter check, which would answer 400 for the
  // missing client_id instead of 401.
  if (sends_basic_credentials(ctx.request) && !find_param(params, "client_id")) {
    return oauth_error(401, "invalid_client", "This client does not authenticate with a password.");
  }
  if (auto problem = token_request_problem(params)) return oauth_error(400, "invalid_request", *problem);
  auto grant_type = param(params, "grant_type");
  if (param(params, "client_id") != public_client_id) {
    return oauth_error(401, "invalid_client", "The client is not known.");
  }
  auto& db = ctx.db();
  auto now = ctx.now();

  std::string learner_id, session_id, scope;
  unix_seconds auth_time = 0;
  // Filled by the code grant alone. After a refresh it stays empty, so the new ID token is made
  // without a nonce.
  std::optional<std::string> nonce;
  transaction tx(db);
  if (grant_type == "authorization_code") {
    auto code = param(params, "code");
    auto redeemed = redeem_authorization_code(db, code, now);
    if (!redeemed) return oauth_error(400, "invalid_grant", "The code is not valid.");
    // Tested before the expiry, so a repeated code ends its session even after the code's
    // lifetime. The commit is needed here because the error return would otherwise drop the ended
    // session.
    if (redeemed->already_used) {
      // A code used twice may have been stolen: the session it started ends as well
      // (RFC 6749 section 4.1.2).
      if (redeemed->issued_session_id) end_session(db, *redeemed->issued_session_id, now);
      tx.commit();
      return oauth_error(400, "invalid_grant", "The code has already been used.");
    }
    tx.commit();  // the code is used up whatever happens next
    const auto& grant = redeemed->grant;
    // From here on a failed check costs the client its code: a wrong address or verifier cannot be
    // tried again, and the browser has to start a new sign-in.
    if (redeemed->expired) return oauth_error(400, "invalid_grant", "The code has expired.");
    if (grant.redirect_uri != param(params, "redirect_uri")) {
      return oauth_error(400, "invalid_grant",
                         "The redirect URI differs from the one of the authorization request.");
    }
    auto verifier = param(params, "code_verifier");
    // The form of the verifier is checked before it is hashed. Its hash, encoded as the client
    // encoded the challenge, must equal the stored one, in a comparison whose time does not show
    // where the two differ.
    if (!valid_code_verifier(verifier) ||
        !constant_time_equal(base64url_encode(sha256(verifier)), grant.code_challenge)) {
      return oauth_error(400, "invalid_grant", "The code verifier does not match the code challenge.");
    }
    // A second transaction, since the first was committed when the code was spent. Session and
    // link are stored together: without the link, a later reuse of the code could not find the
    // session to end.
    transaction start(db);
    learner_id = grant.learner_id;
    scope = grant.scope;
    auth_time = grant.auth_time;
    nonce = grant.nonce;
    session_id =
        create_session(db, {learner_id, public_client_id, scope, auth_time, ctx.request.remote_addr}, now);
    link_code_to_session(db, code, session_id, grant.login_event_id);
    start.commit();
  } else if (grant_type == "refresh_token") {
    // Rotation spends the presented token, and a new one is issued further down, so a client must
    // keep the latest refresh token it received.
    auto rotated = rotate_refresh_token(db, param(params, "refresh_token"), now);
    if (!rotated) {
      tx.commit();  // a spent token's return has ended its sign-in
      return oauth_error(400, "invalid_grant", "The refresh token is not valid.");
    }
    learner_id = rotated->learner_id;
    session_id = rotated->session_id;
    scope = rotated->scope;
    auth_time = rotated->auth_time;
    // Shares the rotation's transaction, so the session is touched exactly when the old token is
    // spent.
    touch_session(db, session_id, now);
    tx.commit();
  } else {
    return oauth_error(400, "unsupported_grant_type", "The grant type is not offered.");
  }

  // Read afresh for both grants, so the tokens describe the account as it is now. The code or old
  // refresh token is already spent at this point, even if the account is gone.
  auto learner = find_learner(db, learner_id);
  if (!learner) return oauth_error(400, "invalid_grant", "The account no longer exists.");
  token_subject subject{*learner, session_id, scope, auth_time};
  // Both lifetimes are reported in seconds from now, while the stored refresh token gets an
  // absolute end, now plus its lifetime. It is issued whether or not the scope holds
  // offline_access.
  nlohmann::json answer = {
      {"access_token", m_signer.access_token(subject, now)},
      {"token_type", "Bearer"},
      {"expires_in", m_config.access_token_seconds},
      {"refresh_token", issue_refresh_token(db, session_id, now, now + m_config.refresh_token_seconds)},
      {"refresh_expires_in", m_config.refresh_token_seconds},
      {"scope", scope},
  };
  // An ID token belongs to OpenID Connect, so a grant without the openid scope gets plain OAuth
  // tokens.
  if (has_scope(scope, "openid")) answer["id_token"] = m_signer.id_token(subject, nonce, now);
  return token_answer(answer);
}

http_response identity_server::revoke(request_context& ctx) const {
  auto params = parse_urlencoded(ctx.request.body);
  if (sends_basic_credentials(ctx.request) && !find_param(params, "client_id")) {
    return oauth_error(401, "invalid_client", "This client does not authenticate with a password.");
  }
  if (auto repeated = repeated_parameter(params)) return oauth_error(400, "invalid_request", *repeated);
  // The client may be left out here, unlike at the token endpoint, but a name that is given must
  // be the known one.
  if (auto client = find_param(params, "client_id"); client && *client != public_client_id) {
    return oauth_error(401, "invalid_client", "The client is not known.");
  }
  auto token_text = param(params, "token");
  if (token_text.empty()) return oauth_error(400, "invalid_request", "The token to revoke is missing.");
  // Revoking either token of a session ends the whole session. An unknown token is
  // answered like a known one (RFC 7009 section 2.2).
  std::optional<std::string> session = session_of_refresh_token(ctx.db(), token_text);
  // The token is first looked up as a refresh token and then read as an access token; both lead to
  // a session id. If neither works the session stays empty, nothing is ended and the answer is
  // still 200.
  if (!session) {
    if (auto access = m_signer.read_access_token(token_text, ctx.now())) session = access->session_id;
  }
  if (session) end_session(ctx.db(), *session, ctx.now());
  auto answer = http_response::text(200, "application/json", "{}");
  answer.headers = {{"Cache-Control", "no-store"}};
  return answer;
}

http_response identity_server::sign_out(request_context& ctx) const {
  auto params = form_params(ctx.request);
  if (auto repeated = repeated_parameter(params)) return message_page(400, "Sign-out failed", *repeated);
  // Optional, and kept as an optional because the audience check below applies only when a client
  // was named.
  auto client = find_param(params, "client_id");
  if (client && *client != public_client_id) {
    return message_page(400, "Sign-out failed", "This application is not known to the sign-in service.");
  }
  if (auto hint = find_param(params, "id_token_hint")) {
    // A hint that cannot be read, or that has no session id, is passed over without an error and
    // the request goes on to its return address.
    if (auto claims = m_signer.read_id_token(*hint); claims && (*claims)["sid"].is_string()) {
      // A client may only end the sign-ins it was given (OpenID Connect RP-Initiated Logout 1.0, section 2).
      if (client && !audience_includes(*claims, *client)) {
        return message_page(400, "Sign-out failed", "This sign-out request belongs to another application.");
      }
      end_session(ctx.db(), (*claims)["sid"].get<std::string>(), ctx.now());
    }
  }
  auto back = param(params, "post_logout_redirect_uri");
  // An address that is not on the list is no error: the browser stays here and sees the closing
  // page instead of being redirected.
  if (!back.empty() &&
      std::find(m_redirect_uris.begin(), m_redirect_uris.end(), back) != m_redirect_uris.end()) {
    param_list answer;
    // The state goes back as it was given. Without one the list is empty and append_query returns
    // the address unchanged.
    if (auto state = find_param(params, "state")) answer.emplace_back("state", *state);
    return http_response::redirect(append_query(back, answer));
  }
  return message_page(200, "Signed out", "You are signed out of Korvel. You can close this window.");
}

std::optional<learner_identity> identity_server::authenticate(connection& db,
                                                              const http_request& request) const {
  auto header = request.header("Authorization");
  constexpr std::string_view scheme = "bearer ";
  // The scheme with its space is 7 characters long, so a header of 7 or fewer holds no token and
  // is turned away before the text after the scheme is cut out.
  if (header.size() <= scheme.size() || !starts_with_ignoring_ascii_case(header, scheme)) {
    return std::nullopt;
  }
  auto claims = m_signer.read_access_token(std::string_view(header).substr(scheme.size()), m_config.clock());
  // A readable token is not enough: its session must still be active for the same learner. This
  // lookup is what makes sign-out and revocation take effect before the access token expires.
  if (!claims || !session_active(db, claims->session_id, claims->learner_id)) return std::nullopt;
  return learner_identity{claims->learner_id, claims->session_id};
}

}  // namespace korvel::service
