#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "clock.hpp"
#include "db/sqlite.hpp"

// What learners send about the program and about its content, kept as sent.
namespace korvel::service {

struct feedback_note {
  std::string sentiment;
  std::string category;
  std::string message;
};
// Stores the learner's feedback; gives its id.
std::string store_feedback(connection& db, const std::string& learner_id, const feedback_note& note,
                           unix_seconds now);

struct content_report {
  std::string target_type;
  std::string target_id;
  nlohmann::json target_snapshot;  // the content as the learner saw it
  std::string issue_type;
  std::string description;
  std::optional<std::string> suggestion;
};
// Stores the learner's report; gives its id.
std::string store_content_report(connection& db, const std::string& learner_id, const content_report& report,
                                 unix_seconds now);

}  // namespace korvel::service
