// A practice answer as the service reads it: the body, its answer time (a whole number of
// milliseconds within what a session lives), the answer graded against each kind of key,
// and the times of a session's answers summed as the completion sums them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "contract/request_body.hpp"
#include "http/api_error.hpp"
#include "http/body_reader.hpp"
#include "resources/practice/grading.hpp"
#include "resources/practice/sessions_model.hpp"

namespace {

using nlohmann::json;
using namespace korvel::service;

const json typed_key = {{"correctAnswer", "colour"}, {"acceptedAnswers", {"color", "Farbe"}}};
const json choice_key = {{"correctOptionId", "b"}};
const json pairs_key = {
    {"pairs",
     {{{"vocabularyId", "1"}, {"correctValue", "dog"}}, {{"vocabularyId", "2"}, {"correctValue", "cat"}}}}};

void read_time(const json& value) {
  auto time = integer_within(value, 0, max_response_time_ms);
  if (time && (*time < 0 || *time > max_response_time_ms)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  http_request request;
  request.body.assign(reinterpret_cast<const char*>(data), size);
  json body;
  try {
    body = json_object_body(request);
  } catch (const api_error&) {
    return 0;  // a refused body is an answer, not a fault
  }
  if (body.contains("responseTimeMs")) read_time(body["responseTimeMs"]);

  // A body the contract lets through is read by the handler as it stands: the time is a whole
  // number in range and the answer an object.
  const auto& contract = api_contract::built_in();
  static const auto* attempt_schema =
      contract.request_body_schema("POST", "/v1/exercises/sessions/{id}/items/{itemId}/attempts");
  try {
    auto checked = contract_checked_body(contract, *attempt_schema, request);
    auto time = checked["responseTimeMs"].get<std::int64_t>();
    if (time < 0 || time > max_response_time_ms || !checked["submittedAnswer"].is_object()) std::abort();
  } catch (const api_error&) {
  }

  // A completion sums every answer's time; each is at most the longest an answer may take.
  if (body.contains("times") && body["times"].is_array()) {
    std::int64_t total = 0;
    for (const auto& time : body["times"]) {
      if (auto ms = integer_within(time, 0, max_response_time_ms)) total += *ms;
    }
    if (total < 0) std::abort();
  }

  std::vector<std::int64_t> word_ids = {1, 2};
  const auto& submitted = body.contains("submittedAnswer") ? body["submittedAnswer"] : body;
  try {
    for (const auto& [graded_by, key] :
         {std::pair{"ExactMatch", &typed_key}, std::pair{"ExactMatch", &choice_key},
          std::pair{"SetMatch", &pairs_key}}) {
      auto grade = grade_answer(graded_by, *key, submitted, word_ids);
      (void)grade.correct_answer.dump();
    }
  } catch (const json::exception&) {
    // The service answers a member of the wrong type with 400.
  }
  return 0;
}
