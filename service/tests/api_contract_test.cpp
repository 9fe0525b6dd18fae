/*
 * Checks how a contract judges JSON: values against its schemas, patterns against long texts, the
 * lookup of an operation's body schema, and whole request bodies. Most tests use a small contract
 * written out below, which is parsed once and shared; the pattern and lookup tests also use the
 * one built into the program. The check method returns a list of problems, each naming a field,
 * and an empty list means the value fits. contract_checked_body builds on the same rules,
 * returning the parsed body or throwing an api_error.
 */
#include "contract/api_contract.hpp"

#include <gtest/gtest.h>

#include "contract/request_body.hpp"
#include "http/api_error.hpp"

namespace korvel::service {
namespace {

const api_contract& small_contract() {
  // Parsed on the first call and kept until the program ends, so the returned reference stays
  // valid across tests. The tests rely on its details: "get" has no requestBody, "maybe" has a
  // nullable branch while "flag" has none, and "code" has both a maxLength and a pattern.
  static const api_contract contract(nlohmann::json::parse(R"({
    "paths": {"/v1/words": {"post": {"requestBody": {"content": {"application/json": {
      "schema": {"$ref": "#/components/schemas/Word"}}}}}, "get": {}}},
    "components": {"schemas": {
      "Level": {"type": "string", "enum": ["a1", "b2"]},
      "Word": {"type": "object", "required": ["id", "level"], "additionalProperties": false,
               "properties": {"id": {"type": "string", "minLength": 1, "maxLength": 3}, "level": {"$ref": "#/components/schemas/Level"},
                              "note": {"type": "string", "nullable": true},
                              "count": {"type": "integer", "minimum": 0},
                              "time": {"type": "string", "pattern": "^[0-2][0-9]:[0-5][0-9]$"},
                              "code": {"type": "string", "maxLength": 4, "pattern": "^[a-z]+$"},
                              "tags": {"type": "array", "maxItems": 2, "uniqueItems": true, "items": {"type": "string"}},
                              "flag": {"anyOf": [{"type": "boolean"}, {"type": "string", "enum": ["true"]}]},
                              "maybe": {"anyOf": [{"type": "boolean"}, {"type": "string", "nullable": true}]},
                              "names": {"type": "object", "maxProperties": 2, "additionalProperties": {"type": "string"}}}},
      "Either": {"anyOf": [{"$ref": "#/components/schemas/Word"},
                           {"type": "object", "required": ["error"], "properties": {"error": {"type": "string"}}}]}
    }}})"));
  return contract;
}

// Each row is a value the check must accept, or refuse naming the member at fault.
TEST(api_contract, checks_values_against_a_schema) {
  // Either takes a Word or an object with "error", so a refused row has to fail both shapes:
  // {"id": "w1"} lacks "level" for the first and "error" for the second.
  auto schema = nlohmann::json::parse(R"({"$ref": "#/components/schemas/Either"})");
  struct value_case {
    // Kept as JSON text and parsed in the loop, so a row fixes exactly how a number is written,
    // such as 4.0 or 1e19.
    const char* value;
    bool fits;
  };
  const value_case cases[] = {
      {R"({"id": "w1", "level": "a1"})", true},
      {R"({"id": "w1", "level": "a1", "note": null, "count": 0, "tags": ["x"], "time": "08:30"})", true},
      {R"({"error": "x"})", true},
      {R"({"id": "w1"})", false},
      {R"({"id": "w1", "level": "c9"})", false},
      {R"({"id": "", "level": "a1"})", false},
      {R"({"id": "w1", "level": "a1", "count": -1})", false},
      {R"({"id": "w1", "level": "a1", "count": 1.5})", false},
      {R"({"id": "w1", "level": "a1", "count": 4.0})", true},                   // whole, written as a float
      {R"({"id": "w1", "level": "a1", "count": 9223372036854775807})", true},   // 2^63-1
      {R"({"id": "w1", "level": "a1", "count": 9223372036854775808})", false},  // beyond 64 bits
      {R"({"id": "w1", "level": "a1", "count": 1e19})", false},
      {R"({"id": "日本語", "level": "a1"})", true},  // three characters, nine bytes
      {R"({"id": "日本語x", "level": "a1"})", false},
      {R"({"id": "w\u0000", "level": "a1"})", false},
      {R"({"id": "w1", "level": "a1", "tags": [1]})", false},
      {R"({"id": "w1", "level": "a1", "tags": ["a", "b", "c"]})", false},
      {R"({"id": "w1", "level": "a1", "time": "8:30"})", false},
      {R"({"id": "w1", "level": "a1", "extra": true})", false},
      {R"({"id": "w1", "level": "a1", "tags": ["a", "a"]})", false},  // each once
      {R"({"id": "w1", "level": "a1", "flag": true, "maybe": null})", true},
      {R"({"id": "w1", "level": "a1", "flag": null})", false},  // no shape of it takes null
      {R"({"id": "w1", "level": "a1", "names": {"a": "x", "b": "y"}})", true},
      {R"({"id": "w1", "level": "a1", "names": {"a": "x", "b": "y", "c": "z"}})", false},
      {R"({"id": 1, "level": "a1"})", false},
      {R"([])", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(small_contract().check(schema, nlohmann::json::parse(c.value)).empty(), c.fits) << c.value;
  }
}

TEST(api_contract, names_the_member_at_fault) {
  // Checks against Word directly, not through the anyOf of Either, so a fault belongs to one shape
  // and one member can be named.
  auto schema = nlohmann::json::parse(R"({"$ref": "#/components/schemas/Word"})");
  struct named_case {
    const char* value;
    const char* field;
  };
  // The field is a path into the value: in ["a", 2] the element at index 1 is wrong, hence
  // "tags[1]". A missing member is named too, although the value doesn't hold it.
  const named_case cases[] = {
      {R"({"id": "w1"})", "level"},
      {R"({"id": "w1", "level": "a1", "tags": ["a", 2]})", "tags[1]"},
      {R"({"id": "w1", "level": "a1", "extra": 1})", "extra"},
      {R"({"id": "w1", "level": "a1", "note": 3})", "note"},
      // Over its length: refused as too long, and its pattern never runs.
      {R"({"id": "w1", "level": "a1", "code": "ABCDEFG"})", "code"},
  };
  for (const auto& c : cases) {
    auto problems = small_contract().check(schema, nlohmann::json::parse(c.value));
    // Exactly one problem, which matters for the "code" row: "ABCDEFG" has 7 characters where 4
    // are allowed, and its capitals would also fail ^[a-z]+$, so a pattern that ran would show as
    // a second problem.
    ASSERT_EQ(problems.size(), 1u) << c.value;
    EXPECT_EQ(problems[0].field, c.field) << c.value;
  }
}

// Every schema of the contract that carries a pattern.
void patterned(const nlohmann::json& node, std::vector<nlohmann::json>& out) {
  if (node.is_object()) {
    // Stores a copy of the node and still goes on into its members, so schemas nested below one
    // with a pattern are found as well.
    if (node.contains("pattern")) out.push_back(node);
    for (const auto& [name, member] : node.items()) patterned(member, out);
  } else if (node.is_array()) {
    for (const auto& member : node) patterned(member, out);
  }
}

// A backtracking matcher recursed once a character: a level of some 26,000 spaces and "b1"
// fitted `^\s*[abcABC][12]\s*$` and ended the process. Every pattern of the contract answers
// on long text, and the check of the schema around it refuses what is too long.
TEST(api_contract, every_pattern_of_the_contract_answers_on_long_hostile_text) {
  std::vector<nlohmann::json> schemas;
  patterned(api_contract::built_in().document(), schemas);
  // With no schemas the loop below would pass without checking anything.
  ASSERT_FALSE(schemas.empty());
  const std::string long_texts[] = {
      std::string(300'000, ' ') + "b1",
      "b1" + std::string(300'000, ' '),
      std::string(300'000, '\n') + "08:30",
      std::string(300'000, 'A'),
      std::string(150'000, 'x') + std::string(150'000, ' '),
  };
  for (const auto& schema : schemas) {
    const auto pattern = schema["pattern"].get<std::string>();
    // The pattern is run directly as well as through the check, because the check may refuse a
    // text for its length without ever running the pattern. The result is ignored; what counts is
    // that the call returns.
    for (const auto& text : long_texts) {
      (void)matches_pattern(pattern, text);
      EXPECT_FALSE(api_contract::built_in().check(schema, text).empty())
          << pattern << ": a text of " << text.size() << " characters was accepted";
    }
  }
  // What the patterns say still holds.
  struct match_case {
    const char* pattern;
    const char* text;
    bool matches;
  };
  // \S has no anchors and finds the "x" inside " \t x ", so a match may lie anywhere in the text
  // unless ^ and $ pin it. In "DE\n" the two letters satisfy {2,3}, and the row fails only because
  // $ doesn't match before a trailing newline.
  const match_case cases[] = {
      {R"(^\s*[abcABC][12]\s*$)", " B2 ", true},
      {R"(^\s*[abcABC][12]\s*$)", "b3", false},
      {R"(\S)", " \t x ", true},
      {R"(\S)", " \t\n ", false},
      {"^[A-Z]{2,3}$", "DEU", true},
      {"^[A-Z]{2,3}$", "DEUT", false},
      {"^[A-Z]{2,3}$", "DE\n", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(matches_pattern(c.pattern, c.text), c.matches) << c.pattern << " " << c.text;
}

TEST(api_contract, finds_the_schema_of_an_operations_body) {
  EXPECT_NE(small_contract().request_body_schema("POST", "/v1/words"), nullptr);
  // An operation without a body and a path the contract doesn't know both give null.
  EXPECT_EQ(small_contract().request_body_schema("GET", "/v1/words"), nullptr);
  EXPECT_EQ(small_contract().request_body_schema("POST", "/v1/nothing"), nullptr);
  // The contract built into the program is the service's own, parsed.
  EXPECT_NE(api_contract::built_in().request_body_schema("PATCH", "/v1/preferences"), nullptr);
}

// A body that does not fit is refused with the one error body; one that fits comes back parsed.
TEST(api_contract, a_request_body_is_refused_with_the_one_error_body) {
  // The dereference needs a schema to be found; the test above checks that for this same
  // operation.
  const auto& schema = *small_contract().request_body_schema("POST", "/v1/words");
  struct body_case {
    const char* body;
    const char* error_code;
    // Null where the body as a whole is at fault; the field checks are then skipped.
    const char* field;
  };
  // 1e400 is too large for a double and already fails in parsing, so it counts as invalid JSON,
  // unlike 1e19 in the table above, which parses and is refused by the schema. ["w1"] parses but
  // is no object, so no member is named.
  const body_case cases[] = {
      {R"({"id": "w1", "level": "c9"})", "common.invalid_field", "level"},
      {R"({"id": "w1", "level": "a1", "count": 1e400})", "common.invalid_json", nullptr},
      {R"(["w1"])", "common.invalid_body", nullptr},
      {"{", "common.invalid_json", nullptr},
  };
  for (const auto& c : cases) {
    http_request request;
    request.body = c.body;
    try {
      contract_checked_body(small_contract(), schema, request);
      // Reached only if nothing was thrown; it records the failure without leaving the loop, so
      // the other rows still run.
      ADD_FAILURE() << c.body << " was accepted";
    } catch (const api_error& error) {
      EXPECT_EQ(error.status(), 400) << c.body;
      EXPECT_EQ(error.error_code(), c.error_code) << c.body;
      if (c.field) {
        // The empty default turns a missing "field" into a readable mismatch instead of an
        // exception.
        EXPECT_EQ(error.params().value("field", ""), c.field) << c.body;
        EXPECT_NE(std::string(error.what()).find(c.field), std::string::npos) << error.what();
      }
    }
  }
  http_request fitting;
  fitting.body = R"({"id": "w1", "level": "a1"})";
  EXPECT_EQ(contract_checked_body(small_contract(), schema, fitting)["level"], "a1");
}

}  // namespace
}  // namespace korvel::service
