#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "db/connection_pool.hpp"
#include "http/http_types.hpp"
#include "server/service_config.hpp"

namespace korvel::service {

// Who made a /v1/ call: the learner and the sign-in session their access token belongs to.
struct learner_identity {
  std::string id;
  std::string session_id;
};

// What a handler gets: the request, its path parameters, the caller, the time and a
// database connection that is borrowed on first use and given back when the request ends.
class request_context {
 public:
  // `checked_body`: the JSON body, already checked against the operation's schema in the contract.
  request_context(const http_request& incoming, param_list path_params,
                  std::optional<learner_identity> caller, connection_pool& pool,
                  const service_config& settings, std::optional<nlohmann::json> checked_body = std::nullopt)
      : request(incoming),
        config(settings),
        m_path_params(std::move(path_params)),
        m_learner(std::move(caller)),
        m_body(std::move(checked_body)),
        m_pool(pool) {}

  const http_request& request;
  const service_config& config;

  connection& db();
  unix_seconds now() const { return config.clock(); }

  // The caller of a /v1/ call (the bearer check has already run); 401 elsewhere.
  const learner_identity& learner() const;
  const std::string& learner_id() const { return learner().id; }

  // A parameter of the route's template, as it stood in the path ("" when the template has none by that
  // name).
  std::string path_param(std::string_view name) const;
  // The request body as a JSON object, as the contract describes it; 400 for anything else.
  const nlohmann::json& json_body();

 private:
  param_list m_path_params;
  std::optional<learner_identity> m_learner;
  std::optional<nlohmann::json> m_body;
  connection_pool& m_pool;
  std::optional<connection_pool::lease> m_lease;
};

}  // namespace korvel::service
