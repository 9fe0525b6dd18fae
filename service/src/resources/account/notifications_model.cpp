/*
 * Keeps notifications in one table and push tokens in another. A notification is unread while its
 * read_at is null: the insert does not set it, the count looks for null, and both marking
 * functions fill it only where it is still null, so the first reading time stays. Reads and
 * updates are limited to the learner's own rows. No function opens a transaction, so a caller that
 * marks and then counts must group the two itself.
 */
#include "resources/account/notifications_model.hpp"

#include "crypto/crypto.hpp"

namespace korvel::service {

std::string add_notification(connection& db, std::string_view learner_id, std::string_view type,
                             const nlohmann::json& payload, unix_seconds now) {
  auto id = new_uuid();
  auto q = db.prepare(
      "INSERT INTO notification (id, learner_id, type, payload, created_at)"
      " VALUES (:id, :learner, :type, :payload, :now)");
  q->bind(":id", id).bind(":learner", learner_id).bind(":type", type).bind(":payload", payload.dump());
  q->bind(":now", now).run();
  return id;
}

std::vector<notification> recent_notifications(connection& db, const std::string& learner_id) {
  // created_at alone can tie; rowid then puts the later insert first.
  auto q = db.prepare(
      "SELECT id, type, payload, read_at, created_at FROM notification WHERE learner_id = :learner"
      " ORDER BY created_at DESC, rowid DESC LIMIT 100");
  q->bind(":learner", learner_id);
  std::vector<notification> list;
  while (q->step()) {
    // With exceptions off, unreadable text parses to a discarded value, which is not an object. It
    // and readable text such as "[1]" both become {}.
    auto payload = nlohmann::json::parse(q->text(2), nullptr, false);
    list.push_back({q->text(0), q->text(1), payload.is_object() ? payload : nlohmann::json::object(),
                    q->optional_integer(3), q->integer(4)});
  }
  return list;
}

std::int64_t unread_notification_count(connection& db, const std::string& learner_id) {
  auto q = db.prepare("SELECT count(*) FROM notification WHERE learner_id = :learner AND read_at IS NULL");
  q->bind(":learner", learner_id);
  // A plain count(*) gives exactly one row, holding 0 when nothing matches, so the result of
  // step() needs no check.
  q->step();
  return q->integer(0);
}

void mark_notifications_read(connection& db, const std::string& learner_id,
                             const std::vector<std::string>& ids, unix_seconds now) {
  // An empty list changes nothing, and an id given twice matches no row the second time.
  for (const auto& id : ids) {
    auto q = db.prepare(
        "UPDATE notification SET read_at = :now WHERE id = :id AND learner_id = :learner AND read_at IS "
        "NULL");
    q->bind(":now", now).bind(":id", id).bind(":learner", learner_id).run();
  }
}

void mark_all_notifications_read(connection& db, const std::string& learner_id, unix_seconds now) {
  auto q =
      db.prepare("UPDATE notification SET read_at = :now WHERE learner_id = :learner AND read_at IS NULL");
  q->bind(":now", now).bind(":learner", learner_id).run();
}

void register_push_token(connection& db, const std::string& learner_id, const std::string& push_token,
                         const std::string& platform, unix_seconds now) {
  auto q = db.prepare(
      "INSERT INTO push_device (learner_id, push_token, platform, created_at)"
      " VALUES (:learner, :token, :platform, :now)"
      " ON CONFLICT (learner_id, push_token) DO UPDATE SET platform = excluded.platform");
  q->bind(":learner", learner_id)
      .bind(":token", push_token)
      .bind(":platform", platform)
      .bind(":now", now)
      .run();
}

}  // namespace korvel::service
