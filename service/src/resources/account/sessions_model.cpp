/*
 * Reads and updates the auth_session and login_event tables through statements with named
 * parameters. A session is open while its ended_at is NULL; ending one stamps the time and keeps
 * the row, so the sign-in history can still join to its device. Reads of whole sessions share one
 * column list and one row reader, and the functions keep no state beyond the connection they are
 * handed.
 */
#include "resources/account/sessions_model.hpp"

namespace korvel::service {

namespace {

// The order is a contract with read_session, which picks columns by position: last_active_at is
// eighth here and so index 7 there. Add or move a column in both places.
constexpr const char* session_columns =
    "id, device_name, device_type, os_name, os_version, app_version, ip_address, last_active_at";

device_session read_session(statement& row) {
  return {row.text(0),          row.optional_text(1), row.optional_text(2), row.optional_text(3),
          row.optional_text(4), row.optional_text(5), row.optional_text(6), row.integer(7)};
}

}  // namespace

std::vector<device_session> open_sessions(connection& db, const std::string& learner_id) {
  auto q = db.prepare(std::string("SELECT ") + session_columns +
                      " FROM auth_session WHERE learner_id = :learner AND ended_at IS NULL"
                      " ORDER BY last_active_at DESC, created_at DESC");
  q->bind(":learner", learner_id);
  std::vector<device_session> sessions;
  while (q->step()) sessions.push_back(read_session(*q));
  return sessions;
}

// Updates first and then selects the row again, so the result also carries columns the update
// leaves alone, such as ip_address.
device_session describe_session_device(connection& db, const std::string& session_id,
                                       const device_details& device, unix_seconds now) {
  auto q = db.prepare(
      "UPDATE auth_session SET device_name = :name, device_type = :type, os_name = :os,"
      " os_version = :os_version, app_version = :app_version, last_active_at = :now WHERE id = :id");
  q->bind(":name", device.name)
      .bind(":type", device.type)
      .bind(":os", device.os_name)
      .bind(":os_version", device.os_version)
      .bind(":app_version", device.app_version)
      .bind(":now", now)
      .bind(":id", session_id)
      .run();
  auto row = db.prepare(std::string("SELECT ") + session_columns + " FROM auth_session WHERE id = :id");
  row->bind(":id", session_id);
  row->step();
  return read_session(*row);
}

// The LEFT JOIN keeps events that have no matching session; their device columns come back empty.
// Events of the same second are ordered by id, which keeps the cut at 50 stable.
std::vector<sign_in_record> recent_sign_ins(connection& db, const std::string& learner_id) {
  auto q = db.prepare(
      "SELECT e.status, e.session_id, e.ip_address, s.device_name, s.device_type, s.os_name, s.os_version,"
      " e.occurred_at FROM login_event e LEFT JOIN auth_session s ON s.id = e.session_id"
      " WHERE e.learner_id = :learner ORDER BY e.occurred_at DESC, e.id DESC LIMIT 50");
  q->bind(":learner", learner_id);
  std::vector<sign_in_record> records;
  while (q->step()) {
    records.push_back({q->text(0), q->optional_text(1), q->optional_text(2), q->optional_text(3),
                       q->optional_text(4), q->optional_text(5), q->optional_text(6), q->integer(7)});
  }
  return records;
}

// Sessions already ended are skipped, so they keep their first end time and stay out of the count:
// with four open, the current one among them, and two ended, the result is 3.
std::int64_t end_other_sessions(connection& db, const std::string& learner_id, const std::string& current,
                                unix_seconds now) {
  auto q = db.prepare(
      "UPDATE auth_session SET ended_at = :now"
      " WHERE learner_id = :learner AND id <> :current AND ended_at IS NULL");
  q->bind(":now", now).bind(":learner", learner_id).bind(":current", current).run();
  return db.changes();
}

// The learner id in the condition keeps one learner from ending another's session. A second call
// for the same id changes no row and gives false.
bool end_learner_session(connection& db, const std::string& learner_id, const std::string& session_id,
                         unix_seconds now) {
  auto q = db.prepare(
      "UPDATE auth_session SET ended_at = :now WHERE id = :id AND learner_id = :learner AND ended_at IS "
      "NULL");
  q->bind(":now", now).bind(":id", session_id).bind(":learner", learner_id).run();
  return db.changes() != 0;
}

}  // namespace korvel::service
