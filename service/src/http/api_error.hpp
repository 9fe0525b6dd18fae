#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "db/page_request.hpp"
#include "http/http_types.hpp"
#include "text/json_text.hpp"

// The one shape of every JSON answer. Success: {"data": ...}, lists add
// "pagination": {"page", "limit", "total"}. Failure: {"errorCode", "params",
// "message", "code"}, where `code` repeats the HTTP status.
namespace korvel::service {

// Thrown by handlers and models for a failure the caller should see; the route
// wrapper turns it into the error body.
class api_error : public std::runtime_error {
 public:
  api_error(int status, std::string error_code, const std::string& message,
            nlohmann::json params = nlohmann::json::object())
      : std::runtime_error(message),
        m_status(status),
        m_error_code(std::move(error_code)),
        m_params(std::move(params)) {}

  int status() const { return m_status; }
  const std::string& error_code() const { return m_error_code; }
  const nlohmann::json& params() const { return m_params; }

 private:
  int m_status;
  std::string m_error_code;
  nlohmann::json m_params;
};

http_response json_response(int status, const nlohmann::json& body);
http_response error_response(const api_error& error);
// The error body for a status that no handler described (unknown path, body too large...).
http_response error_response_for_status(int status);

http_response data_response(const nlohmann::json& data, int status = 200);

// Reads `page` (from 1) and `limit` (1 to max_limit) from the query; a value that is
// not such a number answers 400.
page_request read_page_request(const http_request& request, int default_limit = 20, int max_limit = 100);
http_response page_response(const nlohmann::json& items, const page_request& page, std::int64_t total);

// The request body as a JSON object; anything else answers 400.
nlohmann::json json_object_body(const http_request& request);

}  // namespace korvel::service
