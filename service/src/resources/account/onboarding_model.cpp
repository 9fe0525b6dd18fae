/*
 * Keeps one row for each learner with the whole onboarding submission as JSON text, an upsert on
 * learner_id replacing both the text and the completion time when the learner submits again.
 */
#include "resources/account/onboarding_model.hpp"

namespace korvel::service {

void store_onboarding_answer(connection& db, const std::string& learner_id, const nlohmann::json& submission,
                             unix_seconds now) {
  auto answer = db.prepare(
      "INSERT INTO onboarding_answer (learner_id, submission, completed_at) VALUES (:learner, :submission, "
      ":now)"
      " ON CONFLICT (learner_id) DO UPDATE SET submission = excluded.submission,"
      " completed_at = excluded.completed_at");
  answer->bind(":learner", learner_id).bind(":submission", submission.dump()).bind(":now", now).run();
}

}  // namespace korvel::service
