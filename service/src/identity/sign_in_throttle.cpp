/*
 * Password guessing is slowed by counting recent failures per account and per client address.
 * attempt_sign_in books a failure before it checks the password and removes it again on success,
 * so attempts still in progress count too. Pairing claims share the table and the counting, but
 * their caller has to ask pairing_claims_refused_until first and record each failure itself.
 */
#include "identity/sign_in_throttle.hpp"

#include "crypto/crypto.hpp"
#include "text/ascii_case.hpp"

#include <algorithm>

namespace korvel::service {

namespace {

// The time the `limit`-th most recent failure in the window ages out, if there are that many.
std::optional<unix_seconds> limit_reached_until(connection& db, const char* column, std::string_view value,
                                                int limit, unix_seconds now) {
  // The column name is joined into the SQL because names cannot be bound, so pass only literals.
  // With limit 3, a 900-second window and failures at 100, 200, 300 and 400, two rows are skipped
  // and 200 is found: refused until 1100. At 1100 the row at 200 no longer passes the > test, and
  // the two left are too few.
  auto q = db.prepare(std::string("SELECT occurred_at FROM sign_in_failure WHERE ") + column +
                      " = :value AND occurred_at > :since ORDER BY occurred_at DESC LIMIT 1 OFFSET :skip");
  q->bind(":value", value).bind(":since", now - failure_window_seconds).bind(":skip", limit - 1);
  if (!q->step()) return std::nullopt;
  return q->integer(0) + failure_window_seconds;
}

// Failed claims share the table of failed sign-ins under keys of their own.
std::string pairing_claim_key(std::string_view learner_id) {
  // The prefix differs from those of sign_in_account_key, so a successful sign-in does not wipe
  // out failed claims.
  return "pairing:" + std::string(learner_id);
}

}  // namespace

// Many clients can share a loopback address, for instance behind a proxy on the same host.
// Counting by it would let one client's failures lock out the rest, so these attempts count by
// account only.
bool address_names_one_client(std::string_view address) {
  return !address.empty() && !address.starts_with("127.") && address != "::1" &&
         !address.starts_with("::ffff:127.");
}

// A known learner is counted by id, so switching between user name and e-mail address gives no
// extra tries. Unknown logins are lowered first, so "Bob" and "bob" share one count.
std::string sign_in_account_key(std::string_view login, const std::optional<std::string>& learner_id) {
  if (learner_id) return "learner:" + *learner_id;
  return "login:" + lower_ascii(login);
}

std::optional<unix_seconds> sign_in_refused_until(connection& db, std::string_view account,
                                                  std::string_view address, unix_seconds now) {
  auto by_account = limit_reached_until(db, "account", account, failures_per_account, now);
  auto by_address = address_names_one_client(address)
                        ? limit_reached_until(db, "ip_address", address, failures_per_address, now)
                        : std::nullopt;
  if (!by_account) return by_address;
  if (!by_address) return by_account;
  // Both limits must have cleared, so the later time holds.
  return std::max(*by_account, *by_address);
}

std::optional<unix_seconds> pairing_claims_refused_until(connection& db, std::string_view learner_id,
                                                         unix_seconds now) {
  return limit_reached_until(db, "account", pairing_claim_key(learner_id), failed_pairing_claims, now);
}

void record_failed_pairing_claim(connection& db, std::string_view learner_id, unix_seconds now) {
  // The empty address keeps claims out of the count per address.
  record_sign_in_failure(db, pairing_claim_key(learner_id), "", now);
}

void record_sign_in_failure(connection& db, std::string_view account, std::string_view address,
                            unix_seconds now) {
  // Failures older than the window count for nothing: the table never holds more than a
  // quarter of an hour of them.
  auto forget = db.prepare("DELETE FROM sign_in_failure WHERE occurred_at <= :since");
  // The exact complement of the > test in limit_reached_until, so no row that still counts is
  // deleted.
  forget->bind(":since", now - failure_window_seconds).run();
  auto q = db.prepare(
      "INSERT INTO sign_in_failure (account, ip_address, occurred_at) VALUES (:account, :address, :now)");
  q->bind(":account", account).bind(":address", address).bind(":now", now).run();
}

// The rows go whole, so these failures also stop counting against the addresses they came from.
void clear_sign_in_failures(connection& db, std::string_view account) {
  auto q = db.prepare("DELETE FROM sign_in_failure WHERE account = :account");
  q->bind(":account", account).run();
}

sign_in_attempt attempt_sign_in(connection& db, std::string_view login, std::string_view password,
                                std::string_view address, unix_seconds now, int password_iterations) {
  sign_in_attempt attempt;
  std::string account;
  std::optional<std::string> stored_hash;
  {
    // Check and booking share one transaction; otherwise parallel attempts could all pass the
    // check before any of them was recorded.
    transaction tx(db);
    attempt.learner = find_learner_by_login(db, login);
    account = sign_in_account_key(login, attempt.learner ? std::optional(attempt.learner->id) : std::nullopt);
    attempt.refused_until = sign_in_refused_until(db, account, address, now);
    // Leaves without a commit and with learner possibly set, so callers must go by signed_in and
    // not by the learner's presence.
    if (attempt.refused_until) return attempt;
    record_sign_in_failure(db, account, address, now);
    if (attempt.learner) stored_hash = password_hash_of(db, attempt.learner->id);
    tx.commit();
  }
  // Runs after the commit, so the slow derivation does not hold the database. It also runs for an
  // unknown login, before the test below, so the response time does not tell whether the account
  // exists.
  bool right =
      verify_password(password, stored_hash.value_or(unmatchable_password_hash(password_iterations)));
  if (!attempt.learner || !stored_hash || !right) return attempt;
  clear_sign_in_failures(db, account);
  attempt.signed_in = true;
  return attempt;
}

}  // namespace korvel::service
