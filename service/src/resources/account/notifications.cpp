// The learner's notifications: /v1/notifications...
#include "resources/account/notifications.hpp"

#include "crypto/crypto.hpp"
#include "http/api_error.hpp"
#include "resources/resources.hpp"
#include "server/request_context.hpp"

namespace korvel::service {

namespace {

std::int64_t unread_count(connection& db, std::string_view learner_id) {
  auto q = db.prepare("SELECT count(*) FROM notification WHERE learner_id = :learner AND read_at IS NULL");
  q->bind(":learner", learner_id);
  q->step();
  return q->integer(0);
}

http_response list_notifications(request_context& ctx) {
  auto q = ctx.db().prepare(
      "SELECT id, type, payload, read_at, created_at FROM notification WHERE learner_id = :learner "
      "ORDER BY created_at DESC, rowid DESC LIMIT 100");
  q->bind(":learner", ctx.learner_id());
  auto list = nlohmann::json::array();
  while (q->step()) {
    auto payload = nlohmann::json::parse(q->text(2), nullptr, false);
    auto read_at = q->optional_integer(3);
    list.push_back({{"id", q->text(0)},
                    {"type", q->text(1)},
                    {"payload", payload.is_object() ? payload : nlohmann::json::object()},
                    {"readAt", read_at ? nlohmann::json(iso8601(*read_at)) : nlohmann::json(nullptr)},
                    {"createdAt", iso8601(q->integer(4))}});
  }
  return data_response({{"notifications", list}, {"unreadCount", unread_count(ctx.db(), ctx.learner_id())}});
}

http_response mark_read(request_context& ctx) {
  const auto& body = ctx.json_body();
  auto& db = ctx.db();
  transaction tx(db);
  // Only an absent list marks every notification read (the contract refuses a null one).
  if (body.contains("notificationIds")) {
    for (const auto& id : body["notificationIds"].get<std::vector<std::string>>()) {
      auto q = db.prepare(
          "UPDATE notification SET read_at = :now WHERE id = :id AND learner_id = :learner AND read_at IS "
          "NULL");
      q->bind(":now", ctx.now()).bind(":id", id).bind(":learner", ctx.learner_id()).run();
    }
  } else {
    // An empty object marks every notification read.
    auto q =
        db.prepare("UPDATE notification SET read_at = :now WHERE learner_id = :learner AND read_at IS NULL");
    q->bind(":now", ctx.now()).bind(":learner", ctx.learner_id()).run();
  }
  auto count = unread_count(db, ctx.learner_id());
  tx.commit();
  return data_response({{"unreadCount", count}});
}

http_response register_push_device(request_context& ctx) {
  const auto& body = ctx.json_body();
  auto q = ctx.db().prepare(
      "INSERT INTO push_device (learner_id, push_token, platform, created_at) VALUES (:learner, :token, "
      ":platform, "
      ":now) ON CONFLICT (learner_id, push_token) DO UPDATE SET platform = excluded.platform");
  q->bind(":learner", ctx.learner_id())
      .bind(":token", body["pushToken"].get<std::string>())
      .bind(":platform", body["platform"].get<std::string>())
      .bind(":now", ctx.now())
      .run();
  return data_response({{"registered", true}});
}

// A question for the lock screen goes out through push delivery to the learner's phones. This
// service has no push delivery, so the request is checked and accepted, and nothing is sent.
http_response request_lock_screen_practice(request_context& ctx) {
  ctx.json_body();
  return http_response::no_content();
}

}  // namespace

std::string add_notification(connection& db, std::string_view learner_id, std::string_view type,
                             const nlohmann::json& payload, unix_seconds now) {
  auto id = new_uuid();
  auto q = db.prepare(
      "INSERT INTO notification (id, learner_id, type, payload, created_at) VALUES (:id, :learner, :type, "
      ":payload, "
      ":now)");
  q->bind(":id", id).bind(":learner", learner_id).bind(":type", type).bind(":payload", payload.dump());
  q->bind(":now", now).run();
  return id;
}

void register_notification_routes(route_table& routes) {
  routes.add("GET", "/v1/notifications", list_notifications);
  routes.add("PATCH", "/v1/notifications/read", mark_read);
  routes.add("POST", "/v1/notifications/devices", register_push_device);
  routes.add("POST", "/v1/notifications/lock-screen-practice", request_lock_screen_practice);
}

}  // namespace korvel::service
