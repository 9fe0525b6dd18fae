#pragma once

#include <string>

#include "db/sqlite.hpp"

namespace korvel::service {

// Deletes the learner. Every table of a learner references learner(id) with ON DELETE
// CASCADE, so this one row takes their records, sessions and refresh tokens with it.
void delete_learner(connection& db, const std::string& learner_id);

}  // namespace korvel::service
