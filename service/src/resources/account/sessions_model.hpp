#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "clock.hpp"
#include "db/sqlite.hpp"

// The learner's signed-in sessions with the devices they were made on, and the sign-in history.
namespace korvel::service {

struct device_session {
  std::string id;
  std::optional<std::string> device_name;
  std::optional<std::string> device_type;
  std::optional<std::string> os_name;
  std::optional<std::string> os_version;
  std::optional<std::string> app_version;
  std::optional<std::string> ip_address;
  unix_seconds last_active_at = 0;
};
// The sessions still open, the most recently active first.
std::vector<device_session> open_sessions(connection& db, const std::string& learner_id);

struct device_details {
  std::optional<std::string> name;
  std::optional<std::string> type;
  std::optional<std::string> os_name;
  std::optional<std::string> os_version;
  std::optional<std::string> app_version;
};
// Records the device a session runs on, and that it was active now; gives the session.
device_session describe_session_device(connection& db, const std::string& session_id,
                                       const device_details& device, unix_seconds now);

struct sign_in_record {
  std::string status;
  std::optional<std::string> session_id;
  std::optional<std::string> ip_address;
  std::optional<std::string> device_name;
  std::optional<std::string> device_type;
  std::optional<std::string> os_name;
  std::optional<std::string> os_version;
  unix_seconds occurred_at = 0;
};
// The learner's last 50 sign-ins, newest first.
std::vector<sign_in_record> recent_sign_ins(connection& db, const std::string& learner_id);

// Ends every open session of the learner but `current`; gives how many ended.
std::int64_t end_other_sessions(connection& db, const std::string& learner_id, const std::string& current,
                                unix_seconds now);
// Ends one open session of the learner; false when there is no such session.
bool end_learner_session(connection& db, const std::string& learner_id, const std::string& session_id,
                         unix_seconds now);

}  // namespace korvel::service
