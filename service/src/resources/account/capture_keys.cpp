// The keys of paired browser extensions: /v1/capture-keys..., and the extension's own
// request for a pairing code (POST /extension/pairings, no account needed).
#include "resources/account/capture_keys.hpp"

#include <algorithm>
#include <cctype>

#include "crypto/crypto.hpp"
#include "http/api_error.hpp"
#include "http/ascii_case.hpp"
#include "http/body_reader.hpp"
#include "identity/sign_in_throttle.hpp"
#include "resources/resources.hpp"
#include "server/request_context.hpp"

namespace korvel::service {

namespace {

// No 0/O or 1/I, which are easily mistaken when typed from a screen.
constexpr std::string_view code_alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr std::size_t code_length = 6;

nlohmann::json key_json(statement& row) {
  auto last_used = row.optional_integer(2);
  return {{"id", row.text(0)},
          {"label", row.text(1)},
          {"lastUsedAt", last_used ? nlohmann::json(iso8601(*last_used)) : nlohmann::json(nullptr)}};
}

http_response list_keys(request_context& ctx) {
  auto q = ctx.db().prepare(
      "SELECT id, label, last_used_at FROM capture_key WHERE learner_id = :learner AND revoked_at IS NULL "
      "ORDER BY created_at DESC");
  q->bind(":learner", ctx.learner_id());
  auto keys = nlohmann::json::array();
  while (q->step()) keys.push_back(key_json(*q));
  return data_response(keys);
}

http_response revoke_key(request_context& ctx) {
  auto q = ctx.db().prepare(
      "UPDATE capture_key SET revoked_at = :now WHERE id = :id AND learner_id = :learner AND revoked_at IS "
      "NULL");
  q->bind(":now", ctx.now()).bind(":id", ctx.path_param("id")).bind(":learner", ctx.learner_id()).run();
  if (ctx.db().changes() == 0) {
    throw api_error(404, "vocabulary.capture_key.not_found", "No such browser is connected.",
                    {{"id", ctx.path_param("id")}});
  }
  return http_response::no_content();
}

http_response claim(request_context& ctx) {
  auto code = normalize_pairing_code(ctx.path_param("code"));
  auto& db = ctx.db();
  transaction tx(db);
  if (auto until = pairing_claims_refused_until(db, ctx.learner_id(), ctx.now())) {
    auto busy = error_response(
        api_error(429, "common.too_many_requests", "Too many codes were wrong. Try again later."));
    busy.headers.emplace_back("Retry-After", std::to_string(*until - ctx.now()));
    return busy;
  }
  auto q = db.prepare(
      "SELECT label FROM pairing_code WHERE code = :code AND claimed_at IS NULL AND expires_at > :now");
  q->bind(":code", code).bind(":now", ctx.now());
  if (code.empty() || !q->step()) {
    record_failed_pairing_claim(db, ctx.learner_id(), ctx.now());
    tx.commit();  // the failed claim counts
    throw api_error(400, "vocabulary.capture_key.not_accepted", "That code is unknown, used or expired.");
  }
  auto label = q->text(0);
  auto key_id = new_uuid();
  auto insert = db.prepare(
      "INSERT INTO capture_key (id, learner_id, label, created_at) VALUES (:id, :learner, :label, :now)");
  insert->bind(":id", key_id)
      .bind(":learner", ctx.learner_id())
      .bind(":label", label)
      .bind(":now", ctx.now())
      .run();
  auto mark =
      db.prepare("UPDATE pairing_code SET claimed_at = :now, capture_key_id = :key WHERE code = :code");
  mark->bind(":now", ctx.now()).bind(":key", key_id).bind(":code", code).run();
  tx.commit();
  return data_response({{"id", key_id}, {"label", label}, {"lastUsedAt", nullptr}});
}

// Only a JSON request is taken: a page on another site can post text or a form here without
// the browser asking first, but never JSON.
bool is_json_request(const http_request& request) {
  std::string type = request.header("Content-Type");
  type = type.substr(0, type.find(';'));
  std::erase_if(type, [](unsigned char c) { return std::isspace(c); });
  return equals_ignoring_ascii_case(type, "application/json");
}

http_response start_pairing(request_context& ctx) {
  if (!is_json_request(ctx.request)) {
    throw api_error(415, "common.unsupported_media_type", "Send the request as application/json.");
  }
  auto json = ctx.request.body.empty() ? nlohmann::json::object() : ctx.json_body();
  auto label = body_reader(json).optional_text("label", 100).value_or("Browser extension");
  auto code = create_pairing_code(ctx.db(), label, ctx.now());
  if (!code) {
    auto busy = error_response(api_error(429, "common.too_many_requests",
                                         "Too many pairing codes are waiting. Try again in two minutes."));
    busy.headers.emplace_back("Retry-After", std::to_string(pairing_code_seconds));
    return busy;
  }
  return json_response(
      201, {{"data", {{"code", *code}, {"expiresAt", iso8601(ctx.now() + pairing_code_seconds)}}}});
}

}  // namespace

std::string normalize_pairing_code(std::string_view typed) {
  std::string code;
  for (unsigned char c : typed) {
    if (std::isalnum(c)) code += static_cast<char>(std::toupper(c));
  }
  return code;
}

std::optional<std::string> create_pairing_code(connection& db, std::string_view label, unix_seconds now) {
  transaction tx(db);
  // An expired code can never be claimed: it is forgotten, and the codes kept are bounded.
  auto forget = db.prepare("DELETE FROM pairing_code WHERE expires_at <= :now");
  forget->bind(":now", now).run();
  auto waiting = db.prepare("SELECT count(*) FROM pairing_code WHERE claimed_at IS NULL");
  if (waiting->step() && waiting->integer(0) >= max_waiting_pairing_codes) return std::nullopt;
  for (;;) {
    auto bytes = random_bytes(code_length);
    std::string code;
    for (unsigned char b : bytes) code += code_alphabet[b % code_alphabet.size()];
    auto q = db.prepare(
        "INSERT INTO pairing_code (code, label, created_at, expires_at) VALUES (:code, :label, :now, "
        ":expires) "
        "ON CONFLICT (code) DO NOTHING");
    q->bind(":code", code)
        .bind(":label", label)
        .bind(":now", now)
        .bind(":expires", now + pairing_code_seconds)
        .run();
    // A code still in use by another pairing is never handed out twice.
    if (db.changes() == 1) {
      tx.commit();
      return code.substr(0, 3) + "-" + code.substr(3);
    }
  }
}

void register_capture_key_routes(route_table& routes) {
  routes.add("GET", "/v1/capture-keys", list_keys);
  routes.add("DELETE", "/v1/capture-keys/{id}", revoke_key);
  routes.add("POST", "/v1/capture-keys/pairings/{code}/claim", claim);
  routes.add("POST", "/extension/pairings", start_pairing);
}

}  // namespace korvel::service
