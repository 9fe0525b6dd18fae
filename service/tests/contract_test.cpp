#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "openapi_contract.hpp"
#include "resources/practice/exercise_items.hpp"
#include "service_fixture.hpp"

namespace korvel::service::testing {
namespace {

using contract_test = service_fixture;

// The path of a template with each parameter "1": it names nothing, so operations that look
// their parameters up first answer 404.
std::string path_naming_nothing(std::string path) {
  for (auto open = path.find('{'); open != std::string::npos; open = path.find('{'))
    path.replace(open, path.find('}', open) - open + 1, "1");
  return path;
}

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

// What a new learner is answered for a valid body that names nothing of theirs (the path's ids
// are "1", the body's ids and texts the contract's examples): the lookup or check behind the
// body's own, which shows the body was taken. Every other operation accepts its body.
struct refusal_after_the_body {
  std::string operation;
  bool every_member;
  int status;
  std::string error_code;
};
const std::vector<refusal_after_the_body> refusals_after_the_body = {
    {"POST /v1/challenges", false, 404, "exercises.session.not_found"},
    {"POST /v1/challenges", true, 404, "exercises.session.not_found"},
    {"POST /v1/dialogues", false, 422, "dialogue.dialogue.not_enough_words"},
    {"POST /v1/dialogues", true, 422, "dialogue.dialogue.not_enough_words"},
    {"POST /v1/exercises/sessions/{id}/items/{itemId}/attempts", false, 404, "exercises.session.not_found"},
    {"POST /v1/exercises/sessions/{id}/items/{itemId}/attempts", true, 404, "exercises.session.not_found"},
    {"POST /v1/phrases/analyze", false, 422, "analysis.word.unknown"},
    {"POST /v1/phrases/analyze", true, 422, "analysis.word.unknown"},
    {"POST /v1/shares", false, 404, "shares.subject.not_found"},
    {"POST /v1/shares", true, 404, "shares.subject.not_found"},
    {"PATCH /v1/user-phrases/{id}/selection", false, 404, "phrasebook.phrase.not_found"},
    {"PATCH /v1/user-phrases/{id}/selection", true, 404, "phrasebook.phrase.not_found"},
    {"POST /v1/vocabularies", true, 404, "preferences.profile.not_found"},
};

// The contract tells a client what it may send: a body the contract calls valid is never
// refused as malformed, and a member it does not name is refused exactly when it says so.
TEST_F(contract_test, bodies_the_contract_calls_valid_are_accepted) {
  const auto& contract = openapi_contract::instance();
  int n = 0;
  std::size_t checked = 0;
  std::set<std::size_t> refusals_met;
  for (const auto& operation : contract.body_operations()) {
    auto name = operation.method + " " + operation.path_template;
    if (!app().routes().find(operation.method, operation.path_template).found) {
      ADD_FAILURE() << name << " is in the contract but not served";
      continue;
    }
    auto path = path_naming_nothing(operation.path_template);
    for (bool every_member : {false, true}) {
      auto learner = new_learner("learner" + std::to_string(n++));
      auto body = contract.example_value(operation.schema, every_member);
      auto answer = call_as(learner.access_token, operation.method, path, body.dump());
      ++checked;
      auto refusal =
          std::find_if(refusals_after_the_body.begin(), refusals_after_the_body.end(),
                       [&](const auto& r) { return r.operation == name && r.every_member == every_member; });
      if (refusal == refusals_after_the_body.end()) {
        EXPECT_EQ(answer.status / 100, 2) << name << " " << body.dump() << "\n" << answer.body;
      } else {
        refusals_met.insert(static_cast<std::size_t>(refusal - refusals_after_the_body.begin()));
        EXPECT_TRUE(is_error_body(answer, refusal->status, refusal->error_code))
            << name << " " << body.dump();
      }
      if (!every_member || !body.is_object()) continue;
      // A text member the service refuses when blank says minLength in the contract.
      const auto& members = contract.properties_of(operation.schema);
      for (const auto& [name, value] : body.items()) {
        if (!value.is_string() || !members.contains(name)) continue;
        auto blank = body;
        blank[name] = "";
        auto answer_blank = call_as(learner.access_token, operation.method, path, blank.dump());
        bool refused = answer_blank.status == 400 && answer_blank.body.find(name) != std::string::npos;
        EXPECT_EQ(refused, contract.min_length(members[name]) > 0)
            << operation.method << " " << path << " with a blank " << name << " answered "
            << answer_blank.status;
      }
      auto stranger = new_learner("learner" + std::to_string(n++));
      body["memberNobodyNamed"] = true;
      auto extra = call_as(stranger.access_token, operation.method, path, body.dump());
      EXPECT_EQ(extra.status == 400, !contract.allows_unknown_members(operation.schema))
          << operation.method << " " << path << " with an unknown member answered " << extra.status << ": "
          << extra.body;
    }
  }
  EXPECT_EQ(checked, 2 * contract.body_operations().size());
  EXPECT_EQ(refusals_met.size(), refusals_after_the_body.size())
      << "an operation listed above no longer refuses";
}

// Where a body's schema leaves text, a list or a map without an upper bound, nothing in the
// contract tells a client what the service keeps (400,000 synonyms were stored, and a page of
// five words then weighed 7 MB). Every text a body takes has a length, or its choices; every
// list a length; every map a number of members.
TEST(contract_bounds, every_text_list_and_map_a_body_takes_is_bounded) {
  const auto& contract = openapi_contract::instance();
  std::vector<std::string> unbounded;
  std::function<void(const nlohmann::json&, const std::string&, int)> walk =
      [&](const nlohmann::json& schema_or_ref, const std::string& where, int depth) {
        const auto& schema = contract.resolve(schema_or_ref);
        if (!schema.is_object() || depth > 12) return;
        for (const char* keyword : {"allOf", "anyOf", "oneOf"}) {
          for (const auto& part : schema.value(keyword, nlohmann::json::array()))
            walk(part, where, depth + 1);
        }
        auto type = schema.value("type", "");
        if (type == "string" && !schema.contains("maxLength") && !schema.contains("enum"))
          unbounded.push_back(where + " (text)");
        if (type == "array") {
          if (!schema.contains("maxItems")) unbounded.push_back(where + " (list)");
          if (schema.contains("items")) walk(schema["items"], where + "[]", depth + 1);
        }
        if (schema.contains("properties")) {
          for (const auto& [name, member] : schema["properties"].items())
            walk(member, where + "." + name, depth + 1);
        }
        if (schema.contains("additionalProperties") && schema["additionalProperties"] != false) {
          if (!schema.contains("maxProperties")) unbounded.push_back(where + " (map)");
          if (schema["additionalProperties"].is_object())
            walk(schema["additionalProperties"], where + ".*", depth + 1);
        }
      };
  for (const auto& operation : contract.body_operations())
    walk(operation.schema, operation.method + " " + operation.path_template, 0);
  EXPECT_EQ(unbounded, std::vector<std::string>{});
}

// What the handlers refused beyond the contract, or took against it, is now the contract's, and
// refused by the one check naming the member at fault.
TEST_F(contract_test, the_service_refuses_what_its_contract_refuses_naming_the_member) {
  auto learner = new_learner("ada");
  auto repeated = [](const std::string& text, std::size_t times) {
    nlohmann::json list = nlohmann::json::array();
    for (std::size_t i = 0; i < times; ++i) list.push_back(text + std::to_string(i));
    return list;
  };
  const nlohmann::json rendering = {{"text", std::string(2001, 'x')},
                                    {"kind", "fixed"},
                                    {"register", "neutral"},
                                    {"literalness", "literal"}};
  struct refusal {
    const char* path;
    nlohmann::json body;
    const char* field;
  };
  const refusal cases[] = {
      {"/v1/lexicons/analyze", {{"word", std::string(501, 'x')}, {"selectedText", "x"}}, "word"},
      {"/v1/lexicons/analyze", {{"word", "   "}, {"selectedText", "x"}}, "word"},
      {"/v1/phrases/analyze", {{"sourceText", std::string(501, 'x')}}, "sourceText"},
      {"/v1/user-phrases", {{"sourceText", "hello"}, {"renderings", {rendering}}}, "renderings[0].text"},
      {"/v1/vocabularies", {{"language", "en"}, {"lemma", "garden"}, {"formal", nullptr}}, "formal"},
      {"/v1/vocabularies", {{"language", "en"}, {"lemma", "garden"}, {"informal", nullptr}}, "informal"},
      {"/v1/vocabularies",
       {{"language", "en"}, {"lemma", "garden"}, {"synonyms", repeated("s", 51)}},
       "synonyms"},
      {"/v1/vocabularies",
       {{"language", "en"}, {"lemma", "garden"}, {"examples", repeated("e", 21)}},
       "examples"},
      {"/extension/pairings", {{"label", std::string(101, 'x')}}, "label"},
  };
  for (const auto& c : cases) {
    auto answer = call_as(learner.access_token, "POST", c.path, c.body.dump());
    EXPECT_TRUE(is_error_body(answer, 400, "common.invalid_field"))
        << c.path << " " << c.field << ": " << answer.body;
    EXPECT_EQ(json_of(answer)["params"]["field"], c.field) << c.path << ": " << answer.body;
  }
  // At their stated bounds the same bodies are taken.
  auto fitting = rendering;
  fitting["text"] = std::string(2000, 'x');
  EXPECT_EQ(call_as(learner.access_token, "POST", "/v1/user-phrases",
                    nlohmann::json{{"sourceText", "hello"}, {"renderings", {fitting}}}.dump())
                .status,
            201);
  EXPECT_EQ(
      call_as(learner.access_token, "POST", "/v1/vocabularies",
              nlohmann::json{{"language", "en"}, {"lemma", "garden"}, {"synonyms", repeated("s", 50)}}.dump())
          .status,
      201);
  EXPECT_TRUE(openapi_contract::instance().has_operation("POST", "/extension/pairings"));
}

// A body that breaks its operation's schema is refused before any handler reads it, with the
// one error body naming the member at fault.
TEST_F(contract_test, bodies_that_break_the_contract_are_refused_naming_the_member) {
  const auto& contract = openapi_contract::instance();
  auto learner = new_learner("ada");
  int checked = 0;
  for (const auto& operation : contract.body_operations()) {
    if (!app().routes().find(operation.method, operation.path_template).found) continue;
    auto path = path_naming_nothing(operation.path_template);
    auto valid = contract.example_value(operation.schema, true);
    if (!valid.is_object()) continue;
    std::vector<std::pair<nlohmann::json, std::string>> broken;
    const auto& schema = contract.resolve(operation.schema);
    for (const auto& name : schema.value("required", nlohmann::json::array())) {
      auto body = valid;
      body.erase(name.get<std::string>());
      broken.emplace_back(body, name.get<std::string>());
    }
    for (const auto& [name, value] : valid.items()) {
      if (!value.is_string()) continue;
      auto body = valid;
      body[name] = 7;
      broken.emplace_back(body, name);
    }
    for (const auto& [body, field] : broken) {
      auto answer = call_as(learner.access_token, operation.method, path, body.dump());
      EXPECT_TRUE(is_error_body(answer, 400, "common.invalid_field"))
          << operation.method << " " << path << " " << body.dump() << ": " << answer.body;
      EXPECT_EQ(json_of(answer)["params"]["field"], field)
          << operation.method << " " << path << " " << body.dump();
      ++checked;
    }
  }
  EXPECT_GT(checked, 20);
}

// The service's exercise types are a copy of the contract's list, kept beside their makers: a
// type added to one and not the other would be refused as a filter or never made.
TEST(contract_exercise_types, the_service_lists_the_contracts_exercise_types_in_its_order) {
  const auto& schema = openapi_contract::instance().resolve({{"$ref", "#/components/schemas/ExerciseType"}});
  std::vector<std::string> in_contract = schema.at("enum");
  std::vector<std::string> in_service;
  for (const auto& type : exercise_types) in_service.emplace_back(type.name);
  EXPECT_EQ(in_service, in_contract);
}

}  // namespace
}  // namespace korvel::service::testing
