#include "openapi_contract.hpp"
#include "service_fixture.hpp"

namespace korvel::service::testing {
namespace {

using contract_test = service_fixture;

TEST_F(contract_test, every_v1_route_is_in_the_contract) {
  for (const auto& route : app().routes().describe()) {
    auto space = route.find(' ');
    auto method = route.substr(0, space);
    auto path_template = route.substr(space + 1);
    if (!path_template.starts_with("/v1/")) continue;
    EXPECT_TRUE(openapi_contract::instance().has_operation(method, path_template)) << route;
  }
}

TEST_F(contract_test, the_unauthorized_answer_fits_the_contract) {
  auto answer = call("GET", "/v1/preferences");
  ASSERT_EQ(answer.status, 401);
  EXPECT_EQ(openapi_contract::instance().check_answer("GET", "/v1/preferences", 401, json_of(answer)),
            std::vector<std::string>{});
}

// The checker itself: each row is an answer it must refuse (or accept).
TEST(openapi_contract_check, refuses_what_breaks_the_schema) {
  openapi_contract contract(nlohmann::json::parse(R"({
    "components": {"schemas": {
      "Level": {"type": "string", "enum": ["a1", "b2"]},
      "Word": {"type": "object", "required": ["id", "level"], "additionalProperties": false,
               "properties": {"id": {"type": "string", "minLength": 1}, "level": {"$ref": "#/components/schemas/Level"},
                              "note": {"type": "string", "nullable": true},
                              "count": {"type": "integer", "minimum": 0},
                              "tags": {"type": "array", "items": {"type": "string"}}}},
      "Either": {"anyOf": [{"$ref": "#/components/schemas/Word"},
                           {"type": "object", "required": ["error"], "properties": {"error": {"type": "string"}}}]}
    }}})"));
  auto schema = nlohmann::json::parse(R"({"$ref": "#/components/schemas/Either"})");
  struct value_case {
    const char* value;
    bool fits;
  };
  const value_case cases[] = {
      {R"({"id": "w1", "level": "a1"})", true},
      {R"({"id": "w1", "level": "a1", "note": null, "count": 0, "tags": ["x"]})", true},
      {R"({"error": "x"})", true},
      {R"({"id": "w1"})", false},
      {R"({"id": "w1", "level": "c9"})", false},
      {R"({"id": "", "level": "a1"})", false},
      {R"({"id": "w1", "level": "a1", "count": -1})", false},
      {R"({"id": "w1", "level": "a1", "count": 1.5})", false},
      {R"({"id": "w1", "level": "a1", "tags": [1]})", false},
      {R"({"id": "w1", "level": "a1", "extra": true})", false},
      {R"({"id": 1, "level": "a1"})", false},
      {R"([])", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(contract.check_value(schema, nlohmann::json::parse(c.value)).empty(), c.fits) << c.value;
  }
}

}  // namespace
}  // namespace korvel::service::testing
