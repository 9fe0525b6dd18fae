/*
 * Builds the service from its configuration and turns each request into one response. A request
 * passes the preflight check, then the token check for "/v1/" paths, route lookup, the contract
 * check of its body and at last the handler. Failures along the routed part are thrown and become
 * error responses in one place, so handlers need not build them. CORS headers are added after
 * that, and so reach error answers too.
 */
#include "service_app.hpp"

#include <iostream>

#include "contract/request_body.hpp"
#include "db/migrations.hpp"
#include "http/api_error.hpp"
#include "identity/identity_store.hpp"
#include "resources/resources.hpp"
#include "server/request_context.hpp"

namespace korvel::service {

namespace {

// Gives back the pool it was given, so that the migration can run inside the constructor's
// initializer list, ahead of the first query.
connection_pool& migrated(connection_pool& pool) {
  auto db = pool.acquire();
  migrate(*db);
  return pool;
}

std::vector<std::string> allowed_origins(const service_config& config) {
  std::vector<std::string> origins = {app_origin};
  origins.insert(origins.end(), config.browser_origins.begin(), config.browser_origins.end());
  return origins;
}

// Reads or writes the database, so the schema must be in place before this is called.
rsa_key signing_key(connection_pool& pool, const service_config& config) {
  auto db = pool.acquire();
  return load_or_create_signing_key(*db, config.clock());
}

// The exception's text goes to the error stream only; the client gets the plain 500 answer.
http_response internal_error(const http_request& request, const std::exception& error) {
  std::cerr << "korvel-service: " << request.method << " " << request.path << " failed: " << error.what()
            << "\n";
  return error_response_for_status(500);
}

// What a busy answer asks the client to wait before it asks again, in seconds.
constexpr int busy_retry_after_seconds = 2;

}  // namespace

// Members are built in the order the class declares them, which this list relies on: the pool
// needs the stored configuration, and the signer needs a migrated pool. `config` has been moved
// from after the first line, so the later ones read `m_config`.
service_app::service_app(service_config config)
    : m_config(std::move(config)),
      m_pool(m_config.database_path),
      m_cors(allowed_origins(m_config)),
      m_signer(m_config, signing_key(migrated(m_pool), m_config)),
      m_identity(m_config, m_signer) {
  m_identity.register_routes(m_routes);
  register_resources(m_routes);
}

http_response service_app::handle(const http_request& request) {
  // A preflight is answered before the token check.
  if (auto preflight = m_cors.preflight(request)) return std::move(*preflight);
  auto response = route(request);
  for (auto& header : m_cors.response_headers(request)) response.headers.push_back(std::move(header));
  return response;
}

http_response service_app::route(const http_request& request) {
  try {
    std::optional<learner_identity> learner;
    // Decided by the prefix alone, before the lookup: an unknown "/v1/" path without a valid token
    // gets 401, not 404.
    bool needs_learner = request.path.starts_with("/v1/");
    if (needs_learner) {
      // The handle lives only in this block and is gone before the handler runs with the pool.
      auto db = m_pool.acquire();
      learner = m_identity.authenticate(*db, request);
      if (learner) touch_session(*db, learner->session_id, m_config.clock());
      if (!learner) {
        auto refused = error_response(api_error(401, "common.unauthorized", "Sign in to continue."));
        // A request that sent no token is only told the scheme; a token that failed is named
        // invalid, so the client refreshes it (RFC 6750 section 3.1).
        refused.headers.emplace_back("WWW-Authenticate", request.header("Authorization").empty()
                                                             ? "Bearer"
                                                             : "Bearer error=\"invalid_token\"");
        return refused;
      }
    }
    auto found = m_routes.find(request.method, request.path);
    if (!found.found && found.path_known) {
      auto refused = error_response_for_status(405);
      refused.headers.emplace_back("Allow", found.allowed_methods);
      return refused;
    }
    if (!found.found) return error_response_for_status(404);
    // A body the contract describes is checked against it before any handler reads it.
    std::optional<nlohmann::json> body;
    const auto& contract = api_contract::built_in();
    const auto& path_template = *found.found->path_template;
    const auto* schema = contract.request_body_schema(request.method, path_template);
    // An empty body the contract does not require skips the check, and the handler then finds no
    // parsed body. An empty body that is required still goes through it.
    bool left_out = request.body.empty() && !contract.request_body_required(request.method, path_template);
    if (schema && !left_out) body = contract_checked_body(contract, *schema, request);
    request_context ctx(request, std::move(found.found->path_params), std::move(learner), m_pool, m_config,
                        std::move(body));
    return (*found.found->handler)(ctx);
  } catch (const api_error& error) {
    // The handlers are tried in order, so the specific types must stay above `std::exception`,
    // which would otherwise take them all and answer 500.
    return error_response(error);
  } catch (const nlohmann::json::exception& error) {
    // A body member of the wrong type or missing where a handler reads it strictly.
    return error_response(api_error(400, "common.invalid_body",
                                    "The request body does not have the expected shape.",
                                    {{"detail", error.what()}}));
  } catch (const std::invalid_argument& error) {
    return error_response(api_error(400, "common.bad_request", error.what()));
  } catch (const sqlite_error& error) {
    if (!error.is_busy()) return internal_error(request, error);
    // Another process holds the database (a copy being taken, say): worth asking again soon.
    auto busy =
        error_response(api_error(503, "common.service_busy", "The service is busy. Try again in a moment."));
    busy.headers.emplace_back("Retry-After", std::to_string(busy_retry_after_seconds));
    return busy;
  } catch (const std::exception& error) {
    return internal_error(request, error);
  }
}

}  // namespace korvel::service
