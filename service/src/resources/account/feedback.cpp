// What learners send about the program and its content: POST /v1/feedback, POST /v1/reports.

#include <set>

#include "http/api_error.hpp"
#include "http/body_reader.hpp"
#include "resources/account/feedback_model.hpp"
#include "resources/resources.hpp"
#include "server/request_context.hpp"

namespace korvel::service {

namespace {

// Both kinds of message are answered alike: 201 with the id of what was stored.
http_response receipt(const std::string& id) {
  return data_response({{"id", id}}, 201);
}

// Members are read without a test for presence, so the body must have been checked against the
// contract before it gets here.
http_response submit_feedback(request_context& ctx) {
  const auto& body = ctx.json_body();
  // Filled by position with three strings: a swapped pair would still compile.
  feedback_note note{body["sentiment"].get<std::string>(), body["category"].get<std::string>(),
                     body["message"].get<std::string>()};
  auto id = store_feedback(ctx.db(), ctx.learner_id(), note, ctx.now());
  return receipt(id);
}

http_response submit_report(request_context& ctx) {
  const auto& body = ctx.json_body();
  auto target_type = body["targetType"].get<std::string>();
  auto issue_type = body["issueType"].get<std::string>();
  // Which issues fit depends on what is reported, a rule across members that the contract
  // does not hold.
  static const std::set<std::string> word_issues = {"definition", "pronunciation", "example",
                                                    "synonyms",   "level",         "other"};
  static const std::set<std::string> item_issues = {"question_incorrect", "answer_key_incorrect",
                                                    "unclear_instructions", "technical_issue", "other"};
  // Any target type but "vocabulary" is held to the item issues. So "synonyms" fits a vocabulary
  // report and is rejected for the rest, "technical_issue" the other way round, and "other" fits
  // both.
  if (!(target_type == "vocabulary" ? word_issues : item_issues).contains(issue_type))
    body_reader::reject("issueType", "is not an issue of a " + target_type + ".");
  std::optional<std::string> suggestion;
  // A blank suggestion counts as none.
  if (body.contains("suggestion") &&
      body["suggestion"].get_ref<const std::string&>().find_first_not_of(" \t\r\n") != std::string::npos) {
    // Blanks are only tested for, not trimmed: " a typo " is kept with its spaces, while "  "
    // leaves the suggestion unset.
    suggestion = body["suggestion"].get<std::string>();
  }
  // The snapshot is handed on as the JSON value it came as, while the other members are taken out
  // as strings.
  content_report report{target_type, body["targetId"].get<std::string>(),    body["targetSnapshot"],
                        issue_type,  body["description"].get<std::string>(), suggestion};
  auto id = store_content_report(ctx.db(), ctx.learner_id(), report, ctx.now());
  return receipt(id);
}

}  // namespace

void register_feedback_routes(route_table& routes) {
  routes.add("POST", "/v1/feedback", submit_feedback);
  routes.add("POST", "/v1/reports", submit_report);
}

}  // namespace korvel::service
