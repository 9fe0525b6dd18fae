/*
 * Checks how the route table picks a route for a method and a path, and what it reports when none
 * fits. A handful of overlapping routes is registered first, then a table of lookups is compared
 * with the template, the parameters and the path_known flag that find() gives back.
 */
#include <gtest/gtest.h>

#include "server/route_table.hpp"

namespace korvel::service {
namespace {

TEST(route_table, picks_the_most_literal_template_and_reads_parameters) {
  route_table routes;
  auto answer = [](int status) {
    return [status](request_context&) { return http_response::text(status, "", ""); };
  };
  routes.add("DELETE", "/v1/sessions/{sessionId}", answer(1));
  routes.add("GET", "/v1/sessions/current", answer(2));
  routes.add("PUT", "/v1/sessions/current", answer(3));
  routes.add("GET", "/v1/exercises/sessions/{id}/items/{itemId}/attempts", answer(4));

  struct lookup_case {
    const char* method;
    const char* path;
    const char* template_found;  // nullptr: no route
    bool path_known;
    param_list params;
  };
  // path_known separates two kinds of miss: POST on a known path has no route but a known path,
  // while a trailing slash or an unknown name leaves the path unknown as well. HEAD is answered by
  // the GET route.
  const lookup_case cases[] = {
      {"GET", "/v1/sessions/current", "/v1/sessions/current", true, {}},
      {"HEAD", "/v1/sessions/current", "/v1/sessions/current", true, {}},
      {"DELETE", "/v1/sessions/abc", "/v1/sessions/{sessionId}", true, {{"sessionId", "abc"}}},
      // The literal route has no DELETE; the parameter route takes "current" as its id.
      {"DELETE", "/v1/sessions/current", "/v1/sessions/{sessionId}", true, {{"sessionId", "current"}}},
      {"POST", "/v1/sessions/current", nullptr, true, {}},
      {"GET",
       "/v1/exercises/sessions/s1/items/i 2/attempts",
       "/v1/exercises/sessions/{id}/items/{itemId}/attempts",
       true,
       {{"id", "s1"}, {"itemId", "i 2"}}},
      {"GET", "/v1/sessions/", nullptr, false, {}},
      {"GET", "/v1/sessions/current/", nullptr, false, {}},
      {"GET", "/v1/nothing", nullptr, false, {}},
  };
  // A 405 names what the path does answer.
  EXPECT_EQ(routes.find("POST", "/v1/sessions/current").allowed_methods, "DELETE, GET, HEAD, PUT, OPTIONS");
  // Only the parameter template fits "abc". "current" fits both templates, so its list joins
  // DELETE from one with GET and PUT from the other.
  EXPECT_EQ(routes.find("POST", "/v1/sessions/abc").allowed_methods, "DELETE, OPTIONS");
  for (const auto& c : cases) {
    auto result = routes.find(c.method, c.path);
    EXPECT_EQ(result.path_known, c.path_known) << c.method << " " << c.path;
    if (!c.template_found) {
      EXPECT_FALSE(result.found) << c.method << " " << c.path;
      // A miss has no route to read, so the template and parameter checks are skipped.
      continue;
    }
    ASSERT_TRUE(result.found) << c.method << " " << c.path;
    EXPECT_EQ(*result.found->path_template, c.template_found) << c.method << " " << c.path;
    EXPECT_EQ(result.found->path_params, c.params) << c.method << " " << c.path;
  }
}

}  // namespace
}  // namespace korvel::service
