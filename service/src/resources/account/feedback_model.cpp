/*
 * Writes learner feedback and content reports, one new row for each call. Both functions make a
 * fresh id, bind it with the caller's values and time, run the insert and hand the id back.
 * Nothing looks for an earlier row, so the same text sent twice is stored twice under two ids.
 */
#include "resources/account/feedback_model.hpp"

#include "crypto/crypto.hpp"

namespace korvel::service {

std::string store_feedback(connection& db, const std::string& learner_id, const feedback_note& note,
                           unix_seconds now) {
  auto id = new_uuid();
  auto q = db.prepare(
      "INSERT INTO feedback (id, learner_id, sentiment, category, message, created_at)"
      " VALUES (:id, :learner, :sentiment, :category, :message, :now)");
  q->bind(":id", id)
      .bind(":learner", learner_id)
      .bind(":sentiment", note.sentiment)
      .bind(":category", note.category)
      .bind(":message", note.message)
      .bind(":now", now)
      .run();
  return id;
}

std::string store_content_report(connection& db, const std::string& learner_id, const content_report& report,
                                 unix_seconds now) {
  auto id = new_uuid();
  auto q = db.prepare(
      "INSERT INTO content_report (id, learner_id, target_type, target_id, target_snapshot, issue_type,"
      " description, suggestion, created_at)"
      " VALUES (:id, :learner, :type, :target, :snapshot, :issue, :description, :suggestion, :now)");
  // The snapshot is a JSON value, so it is stored as its serialized text. dump() throws on a
  // string that is not valid UTF-8, and then no row is written.
  q->bind(":id", id)
      .bind(":learner", learner_id)
      .bind(":type", report.target_type)
      .bind(":target", report.target_id)
      .bind(":snapshot", report.target_snapshot.dump())
      .bind(":issue", report.issue_type)
      .bind(":description", report.description)
      .bind(":suggestion", report.suggestion)
      .bind(":now", now)
      .run();
  return id;
}

}  // namespace korvel::service
