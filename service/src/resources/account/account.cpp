// DELETE /v1/account: the learner and everything of theirs.
#include "http/api_error.hpp"
#include "resources/resources.hpp"
#include "server/request_context.hpp"

namespace korvel::service {

namespace {

http_response delete_account(request_context& ctx) {
  // Every table of a learner references learner(id) with ON DELETE CASCADE, so this one
  // row takes their records, sessions and refresh tokens with it; their access tokens
  // are refused from now on because their sessions are gone.
  auto q = ctx.db().prepare("DELETE FROM learner WHERE id = :id");
  q->bind(":id", ctx.learner_id()).run();
  return http_response::no_content();
}

}  // namespace

void register_account_routes(route_table& routes) {
  routes.add("DELETE", "/v1/account", delete_account);
}

}  // namespace korvel::service
