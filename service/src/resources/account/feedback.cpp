// What learners send about the program and its content: POST /v1/feedback, POST /v1/reports.
#include "crypto/crypto.hpp"
#include "http/api_error.hpp"
#include "http/body_reader.hpp"
#include "resources/resources.hpp"
#include "server/request_context.hpp"

namespace korvel::service {

namespace {

http_response receipt(const std::string& id) {
  return data_response({{"id", id}}, 201);
}

http_response submit_feedback(request_context& ctx) {
  auto json = ctx.json_body();
  body_reader body(json);
  auto id = new_uuid();
  auto q = ctx.db().prepare(
      "INSERT INTO feedback (id, learner_id, sentiment, category, message, created_at) "
      "VALUES (:id, :learner, :sentiment, :category, :message, :now)");
  q->bind(":id", id)
      .bind(":learner", ctx.learner_id())
      .bind(":sentiment", body.one_of("sentiment", {"love", "good", "meh", "bad"}))
      .bind(":category",
            body.one_of("category", {"general", "ui", "vocabulary", "practice", "performance", "feature"}))
      .bind(":message", body.text("message", 500))
      .bind(":now", ctx.now())
      .run();
  return receipt(id);
}

http_response submit_report(request_context& ctx) {
  auto json = ctx.json_body();
  body_reader body(json);
  auto target_type = body.one_of("targetType", {"vocabulary", "exercise_item"});
  auto issue_type =
      target_type == "vocabulary"
          ? body.one_of("issueType", {"definition", "pronunciation", "example", "synonyms", "level", "other"})
          : body.one_of("issueType", {"question_incorrect", "answer_key_incorrect", "unclear_instructions",
                                      "technical_issue", "other"});
  std::optional<std::string> suggestion;
  // A blank suggestion counts as none.
  if (body.has("suggestion") && json["suggestion"].is_string() &&
      json["suggestion"].get<std::string>().find_first_not_of(" \t\r\n") != std::string::npos) {
    suggestion = body.optional_text("suggestion", 2000);
  }
  auto id = new_uuid();
  auto q = ctx.db().prepare(
      "INSERT INTO content_report (id, learner_id, target_type, target_id, target_snapshot, issue_type, "
      "description, "
      "suggestion, created_at) VALUES (:id, :learner, :type, :target, :snapshot, :issue, :description, "
      ":suggestion, "
      ":now)");
  q->bind(":id", id)
      .bind(":learner", ctx.learner_id())
      .bind(":type", target_type)
      .bind(":target", body.text("targetId", 200))
      .bind(":snapshot", body.object("targetSnapshot").dump())
      .bind(":issue", issue_type)
      .bind(":description", body.text("description", 400))
      .bind(":suggestion", suggestion)
      .bind(":now", ctx.now())
      .run();
  return receipt(id);
}

}  // namespace

void register_feedback_routes(route_table& routes) {
  routes.add("POST", "/v1/feedback", submit_feedback);
  routes.add("POST", "/v1/reports", submit_report);
}

}  // namespace korvel::service
