// The keys of paired browser extensions: /v1/capture-keys..., and the extension's own
// request for a pairing code (POST /extension/pairings, no account needed).
#include "resources/account/capture_keys_model.hpp"

#include <algorithm>
#include <cctype>

#include "http/api_error.hpp"
#include "http/body_reader.hpp"
#include "identity/sign_in_throttle.hpp"
#include "resources/resources.hpp"
#include "server/request_context.hpp"
#include "text/ascii_case.hpp"

namespace korvel::service {

namespace {

// A key never used keeps its "lastUsedAt" member, as null, so the shape is the same for every key.
nlohmann::json key_json(const capture_key& key) {
  return {{"id", key.id},
          {"label", key.label},
          {"lastUsedAt",
           key.last_used_at ? nlohmann::json(iso8601(*key.last_used_at)) : nlohmann::json(nullptr)}};
}

http_response list_keys(request_context& ctx) {
  auto keys = nlohmann::json::array();
  for (const auto& key : standing_capture_keys(ctx.db(), ctx.learner_id())) keys.push_back(key_json(key));
  return data_response(keys);
}

http_response revoke_key(request_context& ctx) {
  // False covers an unknown id, another learner's key and one already revoked; all three get the
  // same 404, so the answer does not tell that someone else's key exists.
  if (!revoke_capture_key(ctx.db(), ctx.learner_id(), ctx.path_param("id"), ctx.now())) {
    throw api_error(404, "vocabulary.capture_key.not_found", "No such browser is connected.",
                    {{"id", ctx.path_param("id")}});
  }
  return http_response::no_content();
}

// Turns a code typed by the signed-in learner into a key. Limit, lookup and writes share one
// transaction, so no other claim can slip in between finding the code waiting and marking it
// claimed.
http_response claim(request_context& ctx) {
  auto code = normalize_pairing_code(ctx.path_param("code"));
  auto& db = ctx.db();
  transaction tx(db);
  if (auto until = pairing_claims_refused_until(db, ctx.learner_id(), ctx.now())) {
    auto busy = error_response(
        api_error(429, "common.too_many_requests", "Too many codes were wrong. Try again later."));
    // The limit gives a moment, the header wants a wait: until 1900 at 1300 gives "600".
    busy.headers.emplace_back("Retry-After", std::to_string(*until - ctx.now()));
    return busy;
  }
  // Input without a letter or digit, such as "---", normalizes to nothing; it skips the lookup but
  // still counts as a failed claim.
  auto label = code.empty() ? std::nullopt : waiting_pairing_label(db, code, ctx.now());
  if (!label) {
    record_failed_pairing_claim(db, ctx.learner_id(), ctx.now());
    tx.commit();  // the failed claim counts
    throw api_error(400, "vocabulary.capture_key.not_accepted", "That code is unknown, used or expired.");
  }
  auto key_id = claim_pairing_code(db, ctx.learner_id(), code, *label, ctx.now());
  tx.commit();
  return data_response({{"id", key_id}, {"label", *label}, {"lastUsedAt", nullptr}});
}

// Only a JSON request is taken: a page on another site can post text or a form here without
// the browser asking first, but never JSON.
bool is_json_request(const http_request& request) {
  std::string type = request.header("Content-Type");
  // Parameters are cut off before comparing, so "Application/JSON; charset=utf-8" passes. Without
  // a semicolon find gives npos and substr keeps the whole text.
  type = type.substr(0, type.find(';'));
  std::erase_if(type, [](unsigned char c) { return std::isspace(c); });
  return equals_ignoring_ascii_case(type, "application/json");
}

http_response start_pairing(request_context& ctx) {
  if (!is_json_request(ctx.request)) {
    throw api_error(415, "common.unsupported_media_type", "Send the request as application/json.");
  }
  // An empty body stands for an empty object, so an extension may ask without naming itself and
  // gets the default label.
  auto json = ctx.request.body.empty() ? nlohmann::json::object() : ctx.json_body();
  auto label = body_reader(json).optional_text("label", 100).value_or("Browser extension");
  auto code = create_pairing_code(ctx.db(), label, ctx.now());
  if (!code) {
    auto busy = error_response(api_error(429, "common.too_many_requests",
                                         "Too many pairing codes are waiting. Try again in two minutes."));
    // Every code waiting now will have expired after one full lifetime, so a place is free by then
    // unless others have taken it.
    busy.headers.emplace_back("Retry-After", std::to_string(pairing_code_seconds));
    return busy;
  }
  return json_response(
      201, {{"data", {{"code", *code}, {"expiresAt", iso8601(ctx.now() + pairing_code_seconds)}}}});
}

}  // namespace

// The names in braces must match those the handlers pass to path_param.
void register_capture_key_routes(route_table& routes) {
  routes.add("GET", "/v1/capture-keys", list_keys);
  routes.add("DELETE", "/v1/capture-keys/{id}", revoke_key);
  routes.add("POST", "/v1/capture-keys/pairings/{code}/claim", claim);
  routes.add("POST", "/extension/pairings", start_pairing);
}

}  // namespace korvel::service
