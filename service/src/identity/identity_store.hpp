#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "clock.hpp"
#include "db/sqlite.hpp"

// What the identity server keeps between requests: login events, authorization codes,
// sign-in sessions and refresh tokens. Codes and refresh tokens are stored as SHA-256
// hashes, so a copy of the database does not hand out working credentials.
namespace korvel::service {

std::int64_t record_login_event(connection& db, std::string_view learner_id, std::string_view status,
                                std::string_view ip_address, std::string_view user_agent, unix_seconds now);

struct code_grant {
  std::string learner_id;
  std::string client_id;
  std::string redirect_uri;
  std::string scope;
  std::string code_challenge;
  std::optional<std::string> nonce;
  unix_seconds auth_time = 0;
  std::optional<std::int64_t> login_event_id;
};

// Stores a new single-use code for the grant and gives the code itself.
std::string create_authorization_code(connection& db, const code_grant& grant, unix_seconds expires_at);

struct redeemed_code {
  code_grant grant;
  bool already_used = false;
  bool expired = false;
  // The session a previous redemption started, when there was one.
  std::optional<std::string> issued_session_id;
};
// Marks the code used and gives what it granted; nothing for an unknown code.
std::optional<redeemed_code> redeem_authorization_code(connection& db, std::string_view code,
                                                       unix_seconds now);

struct session_start {
  std::string learner_id;
  std::string client_id;
  std::string scope;
  unix_seconds auth_time = 0;
  std::string ip_address;
};
std::string create_session(connection& db, const session_start& start, unix_seconds now);
void link_code_to_session(connection& db, std::string_view code, std::string_view session_id,
                          std::optional<std::int64_t> login_event_id);
// Ends a session: its refresh tokens stop working and its access tokens are refused.
void end_session(connection& db, std::string_view session_id, unix_seconds now);
bool session_active(connection& db, std::string_view session_id, std::string_view learner_id);
void touch_session(connection& db, std::string_view session_id, unix_seconds now);

std::string issue_refresh_token(connection& db, std::string_view session_id, unix_seconds now,
                                unix_seconds expires_at);

struct refresh_grant {
  std::string session_id;
  std::string learner_id;
  std::string scope;
  unix_seconds auth_time = 0;
};
// Uses up a refresh token: gives its session when the token is current (not rotated,
// not expired, its session not ended) and marks it rotated, so it works only once. A
// token that was already used ends its session: every token of that sign-in stops working.
std::optional<refresh_grant> rotate_refresh_token(connection& db, std::string_view token, unix_seconds now);
// The session of a refresh token, used or not; for revocation.
std::optional<std::string> session_of_refresh_token(connection& db, std::string_view token);

}  // namespace korvel::service
