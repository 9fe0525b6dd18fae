#pragma once

#include <nlohmann/json.hpp>

#include "resources/practice/schedule.hpp"

namespace korvel::service {

// A WordLog or a PhraseLog: both answer a review history the same way.
nlohmann::json review_log_json(const review_history& log);

}  // namespace korvel::service
