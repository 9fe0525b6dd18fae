#pragma once

#include <memory>

#include "db/connection_pool.hpp"
#include "http/cors.hpp"
#include "http/http_types.hpp"
#include "identity/identity_server.hpp"
#include "identity/tokens.hpp"
#include "server/route_table.hpp"
#include "server/service_config.hpp"

namespace korvel::service {

// The whole service without the network: opens (and migrates) the database, loads the
// signing key, builds the route table and answers one request at a time on any thread.
class service_app {
 public:
  explicit service_app(service_config config);

  // Preflight, then the bearer check of /v1/ paths, then the route; every answer carries
  // the CORS headers of its origin, and every failure has the one error body.
  http_response handle(const http_request& request);

  const service_config& config() const { return m_config; }
  const identity_server& identity() const { return m_identity; }
  // Tests add routes of their own here.
  route_table& routes() { return m_routes; }
  connection_pool& database() { return m_pool; }

 private:
  http_response route(const http_request& request);

  service_config m_config;
  connection_pool m_pool;
  cors_policy m_cors;
  token_signer m_signer;
  identity_server m_identity;
  route_table m_routes;
};

}  // namespace korvel::service
