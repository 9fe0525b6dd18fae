#pragma once

#include <span>
#include <string_view>

#include "db/sqlite.hpp"

namespace korvel::service {

// The schema's steps in order; PRAGMA user_version counts those applied.
std::span<const std::string_view> schema_migrations();

// Applies the steps not yet applied, and the new version number, in one transaction.
// Throws when the database is newer than this program.
void migrate(connection& db, std::span<const std::string_view> steps = schema_migrations());

int schema_version(connection& db);

}  // namespace korvel::service
