// The learner's signed-in devices and sign-in history: /v1/sessions...
#include "http/api_error.hpp"
#include "identity/identity_store.hpp"
#include "resources/account/sessions_model.hpp"
#include "resources/resources.hpp"
#include "server/request_context.hpp"

namespace korvel::service {

namespace {

// Matched exactly and case-sensitively in register_device: "tablet" is stored as sent, while
// "Tablet" becomes "unknown".
constexpr std::string_view device_types[] = {"mobile", "tablet", "desktop", "unknown"};

// Drops the key for an empty string as well as for a missing value, so a client finds these fields
// as non-empty text or not at all, never as null.
void put_text(nlohmann::json& out, const char* name, const std::optional<std::string>& value) {
  if (value && !value->empty()) out[name] = *value;
}

// Builds the shape that both the list and the device update answer with. A session without a
// device type still gets a deviceType key, unlike the optional texts added further down.
nlohmann::json session_json(const device_session& session, const std::string& current_session) {
  nlohmann::json out = {{"sessionId", session.id},
                        {"deviceType", session.device_type.value_or("unknown")},
                        {"lastActiveAt", iso8601(session.last_active_at)},
                        {"isCurrent", session.id == current_session}};
  put_text(out, "deviceName", session.device_name);
  put_text(out, "osName", session.os_name);
  put_text(out, "osVersion", session.os_version);
  put_text(out, "appVersion", session.app_version);
  put_text(out, "ipAddress", session.ip_address);
  return out;
}

http_response list_sessions(request_context& ctx) {
  auto sessions = nlohmann::json::array();
  for (const auto& session : open_sessions(ctx.db(), ctx.learner_id())) {
    sessions.push_back(session_json(session, ctx.learner().session_id));
  }
  return data_response(sessions);
}

http_response register_device(request_context& ctx) {
  const auto& body = ctx.json_body();
  // Only an absent key gives nullopt. A key that holds null or a number is present, and
  // get<std::string>() throws for it.
  auto member = [&](const char* name) {
    return body.contains(name) ? std::optional(body[name].get<std::string>()) : std::nullopt;
  };
  auto device_type = member("deviceType");
  // A kind this service does not know is kept as "unknown" rather than refused.
  if (device_type &&
      std::find(std::begin(device_types), std::end(device_types), *device_type) == std::end(device_types)) {
    device_type = "unknown";
  }
  // The update sets all five columns at once, so a field left out of the body does not keep its
  // earlier value: the client sends the full description each time.
  device_details device{member("deviceName"), device_type, member("osName"), member("osVersion"),
                        member("appVersion")};
  auto session = describe_session_device(ctx.db(), ctx.learner().session_id, device, ctx.now());
  return data_response(session_json(session, ctx.learner().session_id));
}

// An event without a session id compares unequal to the current session, so isCurrentSession is
// false for it. Its device keys are left out too, deviceType included.
http_response login_history(request_context& ctx) {
  auto records = nlohmann::json::array();
  for (const auto& sign_in : recent_sign_ins(ctx.db(), ctx.learner_id())) {
    nlohmann::json record = {{"status", sign_in.status},
                             {"isCurrentSession", sign_in.session_id == ctx.learner().session_id},
                             {"occurredAt", iso8601(sign_in.occurred_at)}};
    put_text(record, "ipAddress", sign_in.ip_address);
    put_text(record, "deviceName", sign_in.device_name);
    put_text(record, "deviceType", sign_in.device_type);
    put_text(record, "osName", sign_in.os_name);
    put_text(record, "osVersion", sign_in.os_version);
    records.push_back(record);
  }
  return data_response(records);
}

http_response revoke_others(request_context& ctx) {
  auto ended = end_other_sessions(ctx.db(), ctx.learner_id(), ctx.learner().session_id, ctx.now());
  return data_response({{"revokedCount", ended}});
}

// An unknown id, another learner's session and one already ended all get the same 404. The current
// session is not excluded here, so a learner can end it by its own id.
http_response revoke_one(request_context& ctx) {
  if (!end_learner_session(ctx.db(), ctx.learner_id(), ctx.path_param("sessionId"), ctx.now())) {
    throw api_error(404, "sessions.session.not_found", "No such signed-in session.",
                    {{"sessionId", ctx.path_param("sessionId")}});
  }
  return http_response::no_content();
}

}  // namespace

void register_session_routes(route_table& routes) {
  routes.add("GET", "/v1/sessions", list_sessions);
  routes.add("PUT", "/v1/sessions/current", register_device);
  routes.add("GET", "/v1/sessions/login-history", login_history);
  // "others" also has the shape of a {sessionId}, so the literal path is registered ahead of the
  // pattern.
  routes.add("DELETE", "/v1/sessions/others", revoke_others);
  routes.add("DELETE", "/v1/sessions/{sessionId}", revoke_one);
}

}  // namespace korvel::service
