#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/sqlite.hpp"
#include "http/http_types.hpp"
#include "identity/tokens.hpp"
#include "server/request_context.hpp"
#include "server/route_table.hpp"
#include "server/service_config.hpp"

// The OpenID Connect identity server of the service's one realm: discovery, signing keys,
// the sign-in and registration pages (authorization code flow with PKCE S256), the token
// endpoint (code exchange and refresh-token rotation), revocation (RFC 7009) and sign-out.
namespace korvel::service {

class identity_server {
 public:
  identity_server(const service_config& config, const token_signer& signer);

  void register_routes(route_table& routes) const;

  // The caller of a /v1/ call: a valid, unexpired access token of a session that still stands.
  std::optional<learner_identity> authenticate(connection& db, const http_request& request) const;

  // "korvel://callback" and "<browser origin>/callback" for each configured origin.
  const std::vector<std::string>& redirect_uris() const { return m_redirect_uris; }

 private:
  http_response discovery() const;
  http_response authorization_page(request_context& ctx, bool registration) const;
  http_response sign_in(request_context& ctx) const;
  http_response registration(request_context& ctx) const;
  http_response token(request_context& ctx) const;
  http_response revoke(request_context& ctx) const;
  http_response sign_out(request_context& ctx) const;

  const service_config& m_config;
  const token_signer& m_signer;
  std::vector<std::string> m_redirect_uris;
};

}  // namespace korvel::service
