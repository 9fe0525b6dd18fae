// The learner's signed-in devices and sign-in history: /v1/sessions...
#include "http/api_error.hpp"
#include "identity/identity_store.hpp"
#include "resources/resources.hpp"
#include "server/request_context.hpp"

namespace korvel::service {

namespace {

constexpr std::string_view device_types[] = {"mobile", "tablet", "desktop", "unknown"};

void put_text(nlohmann::json& out, const char* name, const std::optional<std::string>& value) {
  if (value && !value->empty()) out[name] = *value;
}

constexpr const char* session_columns =
    "id, device_name, device_type, os_name, os_version, app_version, ip_address, last_active_at";

nlohmann::json session_json(statement& row, const std::string& current_session) {
  nlohmann::json out = {{"sessionId", row.text(0)},
                        {"deviceType", row.optional_text(2).value_or("unknown")},
                        {"lastActiveAt", iso8601(row.integer(7))},
                        {"isCurrent", row.text(0) == current_session}};
  put_text(out, "deviceName", row.optional_text(1));
  put_text(out, "osName", row.optional_text(3));
  put_text(out, "osVersion", row.optional_text(4));
  put_text(out, "appVersion", row.optional_text(5));
  put_text(out, "ipAddress", row.optional_text(6));
  return out;
}

http_response list_sessions(request_context& ctx) {
  auto q = ctx.db().prepare(std::string("SELECT ") + session_columns +
                            " FROM auth_session WHERE learner_id = :learner AND ended_at IS NULL "
                            "ORDER BY last_active_at DESC, created_at DESC");
  q->bind(":learner", ctx.learner_id());
  auto sessions = nlohmann::json::array();
  while (q->step()) sessions.push_back(session_json(*q, ctx.learner().session_id));
  return data_response(sessions);
}

http_response register_device(request_context& ctx) {
  const auto& body = ctx.json_body();
  auto member = [&](const char* name) {
    return body.contains(name) ? std::optional(body[name].get<std::string>()) : std::nullopt;
  };
  auto device_type = member("deviceType");
  // A kind this service does not know is kept as "unknown" rather than refused.
  if (device_type &&
      std::find(std::begin(device_types), std::end(device_types), *device_type) == std::end(device_types)) {
    device_type = "unknown";
  }
  auto q = ctx.db().prepare(
      "UPDATE auth_session SET device_name = :name, device_type = :type, os_name = :os, os_version = "
      ":os_version, "
      "app_version = :app_version, last_active_at = :now WHERE id = :id");
  q->bind(":name", member("deviceName"))
      .bind(":type", device_type)
      .bind(":os", member("osName"))
      .bind(":os_version", member("osVersion"))
      .bind(":app_version", member("appVersion"))
      .bind(":now", ctx.now())
      .bind(":id", ctx.learner().session_id)
      .run();
  auto row = ctx.db().prepare(std::string("SELECT ") + session_columns + " FROM auth_session WHERE id = :id");
  row->bind(":id", ctx.learner().session_id);
  row->step();
  return data_response(session_json(*row, ctx.learner().session_id));
}

http_response login_history(request_context& ctx) {
  auto q = ctx.db().prepare(
      "SELECT e.status, e.session_id, e.ip_address, s.device_name, s.device_type, s.os_name, s.os_version, "
      "e.occurred_at FROM login_event e LEFT JOIN auth_session s ON s.id = e.session_id "
      "WHERE e.learner_id = :learner ORDER BY e.occurred_at DESC, e.id DESC LIMIT 50");
  q->bind(":learner", ctx.learner_id());
  auto records = nlohmann::json::array();
  while (q->step()) {
    nlohmann::json record = {{"status", q->text(0)},
                             {"isCurrentSession", q->optional_text(1) == ctx.learner().session_id},
                             {"occurredAt", iso8601(q->integer(7))}};
    put_text(record, "ipAddress", q->optional_text(2));
    put_text(record, "deviceName", q->optional_text(3));
    put_text(record, "deviceType", q->optional_text(4));
    put_text(record, "osName", q->optional_text(5));
    put_text(record, "osVersion", q->optional_text(6));
    records.push_back(record);
  }
  return data_response(records);
}

http_response revoke_others(request_context& ctx) {
  auto q = ctx.db().prepare(
      "UPDATE auth_session SET ended_at = :now WHERE learner_id = :learner AND id <> :current AND ended_at "
      "IS NULL");
  q->bind(":now", ctx.now())
      .bind(":learner", ctx.learner_id())
      .bind(":current", ctx.learner().session_id)
      .run();
  return data_response({{"revokedCount", ctx.db().changes()}});
}

http_response revoke_one(request_context& ctx) {
  auto q = ctx.db().prepare(
      "UPDATE auth_session SET ended_at = :now WHERE id = :id AND learner_id = :learner AND ended_at IS "
      "NULL");
  q->bind(":now", ctx.now())
      .bind(":id", ctx.path_param("sessionId"))
      .bind(":learner", ctx.learner_id())
      .run();
  if (ctx.db().changes() == 0) {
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
  routes.add("DELETE", "/v1/sessions/others", revoke_others);
  routes.add("DELETE", "/v1/sessions/{sessionId}", revoke_one);
}

}  // namespace korvel::service
