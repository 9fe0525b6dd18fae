#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "clock.hpp"
#include "db/sqlite.hpp"

// Share links and the finished practice sessions a link can show.
namespace korvel::service {

struct share_row {
  std::string token;
  std::string learner_id;
  std::string subject_type;
  std::string subject_id;
};
std::optional<share_row> find_share(connection& db, const std::string& token);
// The token of the learner's link to a subject, when they shared it before.
std::optional<std::string> find_share_token(connection& db, const std::string& learner_id,
                                            const std::string& subject_type, const std::string& subject_id);
void insert_share(connection& db, const share_row& share, unix_seconds now);

// A practice session of the learner as a share shows it.
struct shared_session {
  std::string status;
  double score = 0;  // from its stored completion; 0 when it has none
  std::int64_t items = 0;
  unix_seconds completed_at = 0;
};
std::optional<shared_session> find_shared_session(connection& db, const std::string& learner_id,
                                                  const std::string& id);

}  // namespace korvel::service
