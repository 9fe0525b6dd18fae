/*
 * Keeps pairing codes and the browser keys they turn into, as rows in the database. A code is
 * created, looked up while it waits, then exchanged for a key; the lookup and the exchange are
 * separate calls that the caller must put in one transaction. Codes are stored without the hyphen
 * they are shown with, so typed text has to be normalized before either call.
 */
#include "resources/account/capture_keys_model.hpp"

#include <cctype>

#include "crypto/crypto.hpp"

namespace korvel::service {

namespace {

// No 0/O or 1/I, which are easily mistaken when typed from a screen.
constexpr std::string_view code_alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr std::size_t code_length = 6;

}  // namespace

std::vector<capture_key> standing_capture_keys(connection& db, const std::string& learner_id) {
  auto q = db.prepare(
      "SELECT id, label, last_used_at FROM capture_key WHERE learner_id = :learner AND revoked_at IS NULL"
      " ORDER BY created_at DESC");
  q->bind(":learner", learner_id);
  std::vector<capture_key> keys;
  while (q->step()) keys.push_back({q->text(0), q->text(1), q->optional_integer(2)});
  return keys;
}

// The row stays and only gets a time of revocation. Requiring it to be null keeps the first time
// when a key is revoked twice, and makes the second call return false.
bool revoke_capture_key(connection& db, const std::string& learner_id, const std::string& id,
                        unix_seconds now) {
  auto q = db.prepare(
      "UPDATE capture_key SET revoked_at = :now WHERE id = :id AND learner_id = :learner AND revoked_at IS "
      "NULL");
  q->bind(":now", now).bind(":id", id).bind(":learner", learner_id).run();
  return db.changes() != 0;
}

// The expiry test is the exact complement of the delete in create_pairing_code: a code made at
// 1000 expires at 1120, can be claimed at 1119, and at 1120 is only fit to be forgotten.
std::optional<std::string> waiting_pairing_label(connection& db, const std::string& code, unix_seconds now) {
  auto q = db.prepare(
      "SELECT label FROM pairing_code WHERE code = :code AND claimed_at IS NULL AND expires_at > :now");
  q->bind(":code", code).bind(":now", now);
  if (!q->step()) return std::nullopt;
  return q->text(0);
}

// Does not test the code itself: call it only after waiting_pairing_label found the code, in the
// same transaction, or a used code would yield a second key.
std::string claim_pairing_code(connection& db, const std::string& learner_id, const std::string& code,
                               const std::string& label, unix_seconds now) {
  auto key_id = new_uuid();
  auto insert = db.prepare(
      "INSERT INTO capture_key (id, learner_id, label, created_at) VALUES (:id, :learner, :label, :now)");
  insert->bind(":id", key_id).bind(":learner", learner_id).bind(":label", label).bind(":now", now).run();
  auto mark =
      db.prepare("UPDATE pairing_code SET claimed_at = :now, capture_key_id = :key WHERE code = :code");
  mark->bind(":now", now).bind(":key", key_id).bind(":code", code).run();
  return key_id;
}

std::string normalize_pairing_code(std::string_view typed) {
  std::string code;
  // The character is unsigned because isalnum and toupper are undefined for negative values, which
  // bytes beyond ASCII can be in a plain char.
  for (unsigned char c : typed) {
    if (std::isalnum(c)) code += static_cast<char>(std::toupper(c));
  }
  return code;
}

std::optional<std::string> create_pairing_code(connection& db, std::string_view label, unix_seconds now) {
  transaction tx(db);
  // An expired code can never be claimed: it is forgotten, and the codes kept are bounded.
  auto forget = db.prepare("DELETE FROM pairing_code WHERE expires_at <= :now");
  forget->bind(":now", now).run();
  auto waiting = db.prepare("SELECT count(*) FROM pairing_code WHERE claimed_at IS NULL");
  // Claimed codes do not count towards the limit, and expired ones are already deleted, so this
  // counts just those still open to a claim.
  if (waiting->step() && waiting->integer(0) >= max_waiting_pairing_codes) return std::nullopt;
  for (;;) {
    auto bytes = random_bytes(code_length);
    std::string code;
    // The alphabet has 32 characters and 256 is a multiple of 32, so the remainder favours none of
    // them; byte 37 gives index 5, "F". Another alphabet length could skew the choice.
    for (unsigned char b : bytes) code += code_alphabet[b % code_alphabet.size()];
    auto q = db.prepare(
        "INSERT INTO pairing_code (code, label, created_at, expires_at) VALUES (:code, :label, :now, "
        ":expires) "
        "ON CONFLICT (code) DO NOTHING");
    q->bind(":code", code)
        .bind(":label", label)
        .bind(":now", now)
        .bind(":expires", now + pairing_code_seconds)
        .run();
    // A code still in use by another pairing is never handed out twice.
    if (db.changes() == 1) {
      tx.commit();
      // The hyphen is for reading only: "ABCDEF" is stored, "ABC-DEF" is handed out.
      return code.substr(0, 3) + "-" + code.substr(3);
    }
  }
}

}  // namespace korvel::service
