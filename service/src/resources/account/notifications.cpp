// The learner's notifications: /v1/notifications...
#include "http/api_error.hpp"
#include "resources/account/notifications_model.hpp"
#include "resources/resources.hpp"
#include "server/request_context.hpp"

namespace korvel::service {

namespace {

http_response list_notifications(request_context& ctx) {
  auto list = nlohmann::json::array();
  for (const auto& item : recent_notifications(ctx.db(), ctx.learner_id())) {
    list.push_back(
        {{"id", item.id},
         {"type", item.type},
         {"payload", item.payload},
         {"readAt", item.read_at ? nlohmann::json(iso8601(*item.read_at)) : nlohmann::json(nullptr)},
         {"createdAt", iso8601(item.created_at)}});
  }
  return data_response(
      {{"notifications", list}, {"unreadCount", unread_notification_count(ctx.db(), ctx.learner_id())}});
}

http_response mark_read(request_context& ctx) {
  const auto& body = ctx.json_body();
  auto& db = ctx.db();
  transaction tx(db);
  // Only an absent list marks every notification read (the contract refuses a null one).
  if (body.contains("notificationIds")) {
    mark_notifications_read(db, ctx.learner_id(), body["notificationIds"].get<std::vector<std::string>>(),
                            ctx.now());
  } else {
    // An empty object marks every notification read.
    mark_all_notifications_read(db, ctx.learner_id(), ctx.now());
  }
  auto count = unread_notification_count(db, ctx.learner_id());
  tx.commit();
  return data_response({{"unreadCount", count}});
}

http_response register_push_device(request_context& ctx) {
  const auto& body = ctx.json_body();
  register_push_token(ctx.db(), ctx.learner_id(), body["pushToken"].get<std::string>(),
                      body["platform"].get<std::string>(), ctx.now());
  return data_response({{"registered", true}});
}

// A question for the lock screen goes out through push delivery to the learner's phones. This
// service has no push delivery, so the request is checked and accepted, and nothing is sent.
http_response request_lock_screen_practice(request_context& ctx) {
  ctx.json_body();
  return http_response::no_content();
}

}  // namespace

void register_notification_routes(route_table& routes) {
  routes.add("GET", "/v1/notifications", list_notifications);
  routes.add("PATCH", "/v1/notifications/read", mark_read);
  routes.add("POST", "/v1/notifications/devices", register_push_device);
  routes.add("POST", "/v1/notifications/lock-screen-practice", request_lock_screen_practice);
}

}  // namespace korvel::service
