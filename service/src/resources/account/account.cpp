// DELETE /v1/account: the learner and everything of theirs.
#include "http/api_error.hpp"
#include "resources/account/account_model.hpp"
#include "resources/resources.hpp"
#include "server/request_context.hpp"

namespace korvel::service {

namespace {

http_response delete_account(request_context& ctx) {
  // Their access tokens are refused from now on because their sessions are gone.
  delete_learner(ctx.db(), ctx.learner_id());
  return http_response::no_content();
}

}  // namespace

void register_account_routes(route_table& routes) {
  routes.add("DELETE", "/v1/account", delete_account);
}

}  // namespace korvel::service
