/*
 * Each function here runs one small step of a sign-in's life in SQL. A login event's id travels
 * inside the code's grant; redeeming the code hands that grant back, after which a session can be
 * created and linked to both rows. Refresh tokens hang on the session, so ending it disables them
 * without touching their rows. Plain codes and tokens exist only in return values and arguments,
 * which is why lookups hash their input first. No transaction is opened here: a caller that needs
 * several steps to stand or fall together has to open one around them.
 */
#include "identity/identity_store.hpp"

#include "crypto/crypto.hpp"

namespace korvel::service {

std::int64_t record_login_event(connection& db, std::string_view learner_id, std::string_view status,
                                std::string_view ip_address, std::string_view user_agent, unix_seconds now) {
  auto q = db.prepare(
      "INSERT INTO login_event (learner_id, status, ip_address, user_agent, occurred_at) "
      "VALUES (:learner, :status, :ip, :agent, :now) RETURNING id");
  q->bind(":learner", learner_id).bind(":status", status).bind(":ip", ip_address).bind(":agent", user_agent);
  q->bind(":now", now);
  // The one step both performs the insert and makes the RETURNING row readable, so the id must be
  // read from this same statement.
  q->step();
  return q->integer(0);
}

std::string create_authorization_code(connection& db, const code_grant& grant, unix_seconds expires_at) {
  auto code = random_token();
  auto q = db.prepare(
      "INSERT INTO authorization_code (code_hash, learner_id, client_id, redirect_uri, scope, "
      "code_challenge, "
      "nonce, auth_time, login_event_id, expires_at) VALUES (:hash, :learner, :client, :redirect, :scope, "
      ":challenge, :nonce, :auth_time, :login_event, :expires)");
  q->bind(":hash", sha256_hex(code))
      .bind(":learner", grant.learner_id)
      .bind(":client", grant.client_id)
      .bind(":redirect", grant.redirect_uri)
      .bind(":scope", grant.scope)
      .bind(":challenge", grant.code_challenge)
      .bind(":nonce", grant.nonce)
      .bind(":auth_time", grant.auth_time)
      .bind(":login_event", grant.login_event_id)
      .bind(":expires", expires_at)
      .run();
  // The last chance to see the code: the row has only its hash, from which it cannot be recovered.
  return code;
}

// Expired and used codes still give their grant, so the caller must look at both flags before
// acting on it. With a used code, issued_session_id lets the caller find the session that the
// earlier redemption led to.
std::optional<redeemed_code> redeem_authorization_code(connection& db, std::string_view code,
                                                       unix_seconds now) {
  auto hash = sha256_hex(code);
  auto q = db.prepare(
      "SELECT learner_id, client_id, redirect_uri, scope, code_challenge, nonce, auth_time, login_event_id, "
      "expires_at, used_at, session_id FROM authorization_code WHERE code_hash = :hash");
  q->bind(":hash", hash);
  if (!q->step()) return std::nullopt;
  redeemed_code out;
  // Filled by position: columns 0 to 7 of the SELECT follow the member order of code_grant, and a
  // change to one needs the same change in the other.
  out.grant = {q->text(0), q->text(1),          q->text(2),    q->text(3),
               q->text(4), q->optional_text(5), q->integer(6), q->optional_integer(7)};
  // The expiry second itself is already too late: with expires_at 1000, a call at 999 finds the
  // code valid and one at 1000 finds it expired.
  out.expired = q->integer(8) <= now;
  out.already_used = !q->is_null(9);
  out.issued_session_id = q->optional_text(10);
  // The flags were read before this mark, so a first redemption reports already_used as false. An
  // expired code is marked too, and a repeated use keeps the time of the first.
  auto mark =
      db.prepare("UPDATE authorization_code SET used_at = :now WHERE code_hash = :hash AND used_at IS NULL");
  mark->bind(":now", now).bind(":hash", hash).run();
  return out;
}

std::string create_session(connection& db, const session_start& start, unix_seconds now) {
  auto id = new_uuid();
  auto q = db.prepare(
      "INSERT INTO auth_session (id, learner_id, client_id, scope, auth_time, created_at, last_active_at, "
      "ip_address) "
      "VALUES (:id, :learner, :client, :scope, :auth_time, :now, :now, :ip)");
  q->bind(":id", id)
      .bind(":learner", start.learner_id)
      .bind(":client", start.client_id)
      .bind(":scope", start.scope)
      .bind(":auth_time", start.auth_time)
      .bind(":now", now)
      .bind(":ip", start.ip_address)
      .run();
  return id;
}

// Run after create_session. Without this link a second redemption of the code would have no
// issued_session_id to report.
void link_code_to_session(connection& db, std::string_view code, std::string_view session_id,
                          std::optional<std::int64_t> login_event_id) {
  auto q = db.prepare("UPDATE authorization_code SET session_id = :session WHERE code_hash = :hash");
  q->bind(":session", session_id).bind(":hash", sha256_hex(code)).run();
  if (login_event_id) {
    auto event = db.prepare("UPDATE login_event SET session_id = :session WHERE id = :id");
    event->bind(":session", session_id).bind(":id", *login_event_id).run();
  }
}

// A repeated call keeps the first end time, and an unknown id changes nothing, so callers need not
// check beforehand.
void end_session(connection& db, std::string_view session_id, unix_seconds now) {
  auto q = db.prepare("UPDATE auth_session SET ended_at = :now WHERE id = :id AND ended_at IS NULL");
  q->bind(":now", now).bind(":id", session_id).run();
}

// The learner is part of the match: an open session paired with another learner's id counts as
// inactive.
bool session_active(connection& db, std::string_view session_id, std::string_view learner_id) {
  auto q =
      db.prepare("SELECT 1 FROM auth_session WHERE id = :id AND learner_id = :learner AND ended_at IS NULL");
  q->bind(":id", session_id).bind(":learner", learner_id);
  return q->step();
}

void touch_session(connection& db, std::string_view session_id, unix_seconds now) {
  // Written at most once a minute, so that reads stay reads. A database another writer holds is
  // not waited for: the stamp is left to a later request, and this one goes on.
  auto q = db.prepare(
      "UPDATE auth_session SET last_active_at = :now WHERE id = :id AND last_active_at < :now - 60");
  // With last_active_at at 1000, a call at 1060 compares 1000 < 1000 and writes nothing; one at
  // 1061 writes.
  q->bind(":now", now).bind(":id", session_id);
  // The wait belongs to the connection, not to this statement, so the rethrow and the normal exit
  // both have to restore it. They set the default, not whatever value was in force before.
  db.set_busy_wait(0);
  try {
    q->run();
  } catch (const sqlite_error& error) {
    if (!error.is_busy()) {
      db.set_busy_wait(connection::default_busy_wait_ms);
      throw;
    }
  }
  db.set_busy_wait(connection::default_busy_wait_ms);
}

// Neither the session's state nor an earlier token is looked at here. A token issued for an ended
// session is stored, but rotate_refresh_token refuses it.
std::string issue_refresh_token(connection& db, std::string_view session_id, unix_seconds now,
                                unix_seconds expires_at) {
  auto token = random_token();
  auto q = db.prepare(
      "INSERT INTO refresh_token (token_hash, session_id, issued_at, expires_at) VALUES (:hash, :session, "
      ":now, "
      ":expires)");
  q->bind(":hash", sha256_hex(token))
      .bind(":session", session_id)
      .bind(":now", now)
      .bind(":expires", expires_at);
  q->run();
  return token;
}

// Unknown, replayed, expired and ended all give the same empty result. A replay also writes the
// session's end, so a caller with an open transaction must commit it even when nothing is
// returned. The successor token comes from a separate issue_refresh_token call.
std::optional<refresh_grant> rotate_refresh_token(connection& db, std::string_view token, unix_seconds now) {
  auto hash = sha256_hex(token);
  refresh_grant grant;
  bool rotated = false, current = false, session_open = false;
  {
    auto q = db.prepare(
        "SELECT s.id, s.learner_id, s.scope, s.auth_time, r.rotated_at IS NOT NULL, r.expires_at > :now, "
        "s.ended_at IS NULL FROM refresh_token r JOIN auth_session s ON s.id = r.session_id "
        "WHERE r.token_hash = :hash");
    q->bind(":hash", hash).bind(":now", now);
    if (!q->step()) return std::nullopt;
    grant = {q->text(0), q->text(1), q->text(2), q->integer(3)};
    rotated = q->integer(4) != 0;
    current = q->integer(5) != 0;
    session_open = q->integer(6) != 0;
  }
  // Tested before expiry, so replaying a token that has since expired still ends the session.
  if (rotated) {
    // A token that was already exchanged is back: one of its two holders is not the
    // learner. Its whole sign-in ends, so the thief's newer token stops working too
    // (RFC 6819 section 5.2.2.3).
    end_session(db, grant.session_id, now);
    return std::nullopt;
  }
  // Plain expiry or an ended session is no sign of a replay, so nothing is written.
  if (!current || !session_open) return std::nullopt;
  // The condition on rotated_at makes the use single even when two requests race; the
  // loser of such a race is a replay as well.
  auto mark = db.prepare(
      "UPDATE refresh_token SET rotated_at = :now WHERE token_hash = :hash AND rotated_at IS NULL");
  mark->bind(":now", now).bind(":hash", hash).run();
  // The count belongs to the update just run, so no other statement may come between. One row
  // means this call did the rotation; zero means another request did it after the SELECT above.
  if (db.changes() != 1) {
    end_session(db, grant.session_id, now);
    return std::nullopt;
  }
  return grant;
}

// Expiry, rotation and the session's end are not checked, so even an old token leads to the
// session to be ended.
std::optional<std::string> session_of_refresh_token(connection& db, std::string_view token) {
  auto q = db.prepare("SELECT session_id FROM refresh_token WHERE token_hash = :hash");
  q->bind(":hash", sha256_hex(token));
  if (!q->step()) return std::nullopt;
  return q->text(0);
}

}  // namespace korvel::service
