#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "clock.hpp"
#include "db/sqlite.hpp"
#include "identity/learner_accounts.hpp"

// Failed sign-ins slow a password guesser down: after a few failures for one account, or
// many from one address, within a quarter of an hour, further attempts are refused without
// looking at the password until the oldest of those failures is a quarter of an hour old.
// Failures are counted by address only where an address is one client's: every client of a
// service on loopback comes from the same one, and counting there would let anyone lock
// every learner out with guesses at names nobody has.
namespace korvel::service {

inline constexpr int failures_per_account = 5;
inline constexpr int failures_per_address = 20;
inline constexpr unix_seconds failure_window_seconds = 15 * 60;

// Whether failures from `address` are one client's (not loopback's, which every client shares).
bool address_names_one_client(std::string_view address);

// The account a sign-in is for: the learner's id when the login names one, else the login
// as typed, folded to lower case (so guesses at unknown names are counted too).
std::string sign_in_account_key(std::string_view login, const std::optional<std::string>& learner_id);

// When attempts for this account or from this address may start again; nothing when they may now.
std::optional<unix_seconds> sign_in_refused_until(connection& db, std::string_view account,
                                                  std::string_view address, unix_seconds now);
void record_sign_in_failure(connection& db, std::string_view account, std::string_view address,
                            unix_seconds now);
// A right password ends the account's count.
void clear_sign_in_failures(connection& db, std::string_view account);

// One sign-in with a login and a password.
struct sign_in_attempt {
  std::optional<learner_record> learner;      // whom the login names, if anyone
  std::optional<unix_seconds> refused_until;  // past the limit: no password was checked
  bool signed_in = false;                     // the password is the learner's
};
// The attempt is counted as a failure before its password is checked, in one transaction with
// the look at the count, so that guesses sent at once are counted one after another and none
// past the limit is checked; a right password then ends the account's count. A login that
// names nobody costs the same hash work as a wrong password, so the time an answer takes does
// not tell whether an account exists. Opens its own transaction.
sign_in_attempt attempt_sign_in(connection& db, std::string_view login, std::string_view password,
                                std::string_view address, unix_seconds now, int password_iterations);

// Claims of browser pairing codes that name no waiting code, counted per learner: a code is
// six characters, and unbounded guessing would pair a stranger's browser with one's account.
inline constexpr int failed_pairing_claims = 10;
std::optional<unix_seconds> pairing_claims_refused_until(connection& db, std::string_view learner_id,
                                                         unix_seconds now);
void record_failed_pairing_claim(connection& db, std::string_view learner_id, unix_seconds now);

}  // namespace korvel::service
