#include "server/request_context.hpp"

#include "http/api_error.hpp"

namespace korvel::service {

connection& request_context::db() {
  if (!m_lease) m_lease.emplace(m_pool.acquire());
  return **m_lease;
}

const learner_identity& request_context::learner() const {
  if (!m_learner) throw api_error(401, "common.unauthorized", "Sign in to continue.");
  return *m_learner;
}

std::string request_context::path_param(std::string_view name) const {
  return find_param(m_path_params, name).value_or(std::string());
}

const nlohmann::json& request_context::json_body() {
  if (!m_body) m_body = json_object_body(request);
  return *m_body;
}

}  // namespace korvel::service
