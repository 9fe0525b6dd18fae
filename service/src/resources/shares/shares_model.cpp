/*
 * Stores and looks up share links, and reads the practice session a link shows. A new share first
 * asks for the learner's existing token and inserts a row only when there is none. A visit goes
 * from the token to the row, whose learner and subject ids then load the subject itself.
 */
#include "resources/shares/shares_model.hpp"

#include <nlohmann/json.hpp>

namespace korvel::service {

// Asks for no learner, since whoever opens a link has only its token; the row tells whose subject
// to load.
std::optional<share_row> find_share(connection& db, const std::string& token) {
  auto q = db.prepare("SELECT token, learner_id, subject_type, subject_id FROM share WHERE token = :token");
  q->bind(":token", token);
  if (!q->step()) return std::nullopt;
  return share_row{q->text(0), q->text(1), q->text(2), q->text(3)};
}

std::optional<std::string> find_share_token(connection& db, const std::string& learner_id,
                                            const std::string& subject_type, const std::string& subject_id) {
  auto existing = db.prepare(
      "SELECT token FROM share WHERE learner_id = :learner AND subject_type = :type AND subject_id = :id");
  existing->bind(":learner", learner_id).bind(":type", subject_type).bind(":id", subject_id);
  if (!existing->step()) return std::nullopt;
  return existing->text(0);
}

// Does not look for an earlier link: the caller does that first, within the same transaction.
void insert_share(connection& db, const share_row& share, unix_seconds now) {
  auto insert = db.prepare(
      "INSERT INTO share (token, learner_id, subject_type, subject_id, created_at)"
      " VALUES (:token, :learner, :type, :id, :now)");
  insert->bind(":token", share.token)
      .bind(":learner", share.learner_id)
      .bind(":type", share.subject_type)
      .bind(":id", share.subject_id)
      .bind(":now", now)
      .run();
}

std::optional<shared_session> find_shared_session(connection& db, const std::string& learner_id,
                                                  const std::string& id) {
  // The learner is part of the condition, so another learner's session gives nothing, just as an
  // unknown id does.
  auto q = db.prepare(
      "SELECT s.status, s.completion, s.completed_at,"
      " (SELECT COUNT(*) FROM exercise_item i WHERE i.session_id = s.id)"
      " FROM exercise_session s WHERE s.id = :id AND s.learner_id = :learner");
  q->bind(":id", id).bind(":learner", learner_id);
  if (!q->step()) return std::nullopt;
  shared_session result;
  result.status = q->text(0);
  // Parsing with exceptions off turns broken JSON into a value that is no object, so it leaves the
  // score at 0, as a NULL column does.
  auto completion = nlohmann::json::parse(q->optional_text(1).value_or("{}"), nullptr, false);
  if (completion.is_object() && completion.contains("score") && completion["score"].is_number()) {
    result.score = completion["score"].get<double>();
  }
  result.completed_at = q->optional_integer(2).value_or(0);
  result.items = q->integer(3);
  return result;
}

}  // namespace korvel::service
