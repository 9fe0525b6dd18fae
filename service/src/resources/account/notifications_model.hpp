#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "clock.hpp"
#include "db/sqlite.hpp"

// The learner's notifications and the phones that take push messages.
namespace korvel::service {

// Adds an unread notification for the learner (for the service's own events, such as a
// digest of captured words); gives its id.
std::string add_notification(connection& db, std::string_view learner_id, std::string_view type,
                             const nlohmann::json& payload, unix_seconds now);

struct notification {
  std::string id;
  std::string type;
  nlohmann::json payload;  // an object; an unreadable stored payload reads as an empty one
  std::optional<unix_seconds> read_at;
  unix_seconds created_at = 0;
};
// The learner's last 100 notifications, newest first.
std::vector<notification> recent_notifications(connection& db, const std::string& learner_id);
std::int64_t unread_notification_count(connection& db, const std::string& learner_id);
// Marks those of the ids that are the learner's read.
void mark_notifications_read(connection& db, const std::string& learner_id,
                             const std::vector<std::string>& ids, unix_seconds now);
void mark_all_notifications_read(connection& db, const std::string& learner_id, unix_seconds now);

// Keeps a phone's push token for the learner (a token given again keeps one row, with the
// platform given last).
void register_push_token(connection& db, const std::string& learner_id, const std::string& push_token,
                         const std::string& platform, unix_seconds now);

}  // namespace korvel::service
