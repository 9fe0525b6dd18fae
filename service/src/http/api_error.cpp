/*
 * Builds the service's JSON answers, for success and for failure, and reads the inputs that
 * handlers share: paging values and a JSON object body. Answers all pass through json_response,
 * and error bodies are formed in error_response from an api_error. The readers throw api_error
 * with status 400 instead of returning a failure, so a handler can use their result directly.
 */
#include "http/api_error.hpp"

#include <charconv>

#include "http/json_nesting.hpp"

namespace korvel::service {

namespace {

struct status_error {
  int status;
  const char* code;
  const char* message;
};

// Searched by status in error_response_for_status; a status without a row gets one of the two
// general answers there.
constexpr status_error status_errors[] = {
    {400, "common.bad_request", "The request is not valid."},
    {401, "common.unauthorized", "Sign in to continue."},
    {403, "common.forbidden", "This request is not allowed."},
    {404, "common.not_found", "Nothing is here."},
    {405, "common.method_not_allowed", "This method is not allowed here."},
    {408, "common.request_timeout", "The request took too long to arrive."},
    {413, "common.payload_too_large", "The request body is too large."},
    {414, "common.uri_too_long", "The request address is too long."},
    {415, "common.unsupported_media_type", "The request body has an unsupported type."},
    {416, "common.range_not_satisfiable", "The requested range is not available."},
    {500, "common.internal_error", "Something went wrong on the service."},
    {501, "common.not_implemented", "The request uses a transfer coding the service does not know."},
};

// Returns the fallback only when the parameter is absent. A present but unusable value is an
// error, and the fallback itself isn't checked against max.
int read_positive(const http_request& request, const char* name, int fallback, int max) {
  auto text = request.query_value(name);
  if (!text) return fallback;
  int value = 0;
  auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  // from_chars skips no spaces and accepts no plus sign, and it stops at the first character that
  // isn't a digit. So "10x" parses as 10 but fails the end check, "" and "+5" fail with an error,
  // a number too large for int reports out of range, and "0" or "-3" falls below 1.
  if (error != std::errc{} || end != text->data() + text->size() || value < 1 || value > max) {
    throw api_error(
        400, "common.invalid_pagination",
        std::string("`") + name + "` must be a whole number from 1 to " + std::to_string(max) + ".",
        {{"field", name}, {"max", max}});
  }
  return value;
}

}  // namespace

http_response json_response(int status, const nlohmann::json& body) {
  return http_response::text(status, "application/json; charset=utf-8", json_text(body));
}

http_response error_response(const api_error& error) {
  // A braced list whose entries are all pairs starting with a string becomes a JSON object. Params
  // that aren't an object are replaced by {}, so clients can rely on the member's type.
  return json_response(error.status(),
                       {{"errorCode", error.error_code()},
                        {"params", error.params().is_object() ? error.params() : nlohmann::json::object()},
                        {"message", error.what()},
                        {"code", error.status()}});
}

http_response error_response_for_status(int status) {
  for (const auto& known : status_errors) {
    if (known.status == status) return error_response(api_error(status, known.code, known.message));
  }
  // The status itself is kept and only the code and text are general: 503 is answered as 503 with
  // "common.internal_error", while 409 gets "common.bad_request" below.
  if (status >= 500) return error_response(api_error(status, "common.internal_error", "The service failed."));
  return error_response(api_error(status, "common.bad_request", "The request is not valid."));
}

http_response data_response(const nlohmann::json& data, int status) {
  return json_response(status, {{"data", data}});
}

page_request read_page_request(const http_request& request, int default_limit, int max_limit) {
  page_request page;
  // The cap keeps row offsets small: page 1000000 with limit 100 starts at row 99999900. As an
  // ordinary case, page=3 and limit=20 give offset 40.
  page.page = read_positive(request, "page", 1, 1000000);
  page.limit = read_positive(request, "limit", default_limit, max_limit);
  return page;
}

http_response page_response(const nlohmann::json& items, const page_request& page, std::int64_t total) {
  // The items are sent as given, so the caller must already have cut them to this page; total
  // counts the rows of the whole list.
  return json_response(
      200, {{"data", items}, {"pagination", {{"page", page.page}, {"limit", page.limit}, {"total", total}}}});
}

nlohmann::json json_object_body(const http_request& request) {
  // Checked on the raw text, so a body nested too deeply is refused before any JSON value is built
  // from it.
  if (json_nested_deeper_than(request.body, max_json_nesting)) {
    throw api_error(
        400, "common.invalid_json",
        "The request body is nested more than " + std::to_string(max_json_nesting) + " levels deep.");
  }
  // The last argument turns parser exceptions off; bad input, an empty body included, comes back
  // as a discarded value and becomes a 400 below.
  auto body = nlohmann::json::parse(request.body, nullptr, false);
  if (body.is_discarded()) throw api_error(400, "common.invalid_json", "The request body is not valid JSON.");
  // Valid JSON of another kind, such as [1] or "a", gets its own error code, so clients can tell
  // it from a syntax error.
  if (!body.is_object())
    throw api_error(400, "common.invalid_body", "The request body must be a JSON object.");
  return body;
}

}  // namespace korvel::service
