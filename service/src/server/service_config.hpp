#pragma once

#include <string>
#include <vector>

#include "clock.hpp"
#include "crypto/crypto.hpp"

namespace korvel::service {

struct service_config {
  // The SQLite database file; it is created, and its schema brought up to date, at start.
  std::string database_path;
  // Where clients reach the service, without a trailing slash: "http://127.0.0.1:8787".
  // The identity server's issuer is this address followed by `realm_path`.
  std::string public_url;
  // Origins besides the desktop windows' own that may call the service from a page
  // (the address a browser serves the front end from). Each may also receive sign-in
  // answers at its "/callback" path.
  std::vector<std::string> browser_origins;
  clock_fn clock = system_now;

  int access_token_seconds = 900;
  int refresh_token_seconds = 30 * 24 * 3600;
  int authorization_code_seconds = 60;
  int password_hash_iterations = korvel::service::password_hash_iterations;

  std::string issuer() const { return public_url + realm_path; }

  static constexpr const char* realm_path = "/realms/korvel";
};

}  // namespace korvel::service
