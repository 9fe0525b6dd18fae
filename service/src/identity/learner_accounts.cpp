/*
 * Learner rows are written from registration forms and read back by id or login.
 * check_registration combines format tests with queries for values already taken; create_learner
 * repeats none of them, so the check has to come first, within the same transaction if no other
 * registration may slip in between. Roles are stored as JSON text and decoded on reading. Password
 * hashes stay out of learner_record and are fetched by a query of their own.
 */
#include "identity/learner_accounts.hpp"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "crypto/crypto.hpp"
#include "http/text_length.hpp"

namespace korvel::service {

namespace {

// read_learner picks these up by position, so the order here and the indexes there must change
// together.
constexpr const char* learner_columns = "id, email, username, given_name, family_name, roles";

learner_record read_learner(statement& row) {
  learner_record learner{row.text(0), row.text(1), row.text(2), row.text(3), row.text(4), {}};
  // With exceptions turned off, malformed text parses to a discarded value that is not an array.
  // Such a learner loads with no roles instead of making the lookup fail, and array entries that
  // are not strings are skipped.
  auto roles = nlohmann::json::parse(row.text(5), nullptr, false);
  if (roles.is_array()) {
    for (const auto& role : roles) {
      if (role.is_string()) learner.roles.push_back(role.get<std::string>());
    }
  }
  return learner;
}

bool plausible_email(std::string_view email) {
  auto at = email.find('@');
  if (at == 0 || at == std::string_view::npos || email.size() > 254) return false;
  auto domain = email.substr(at + 1);
  auto dot = domain.find('.');
  return dot != std::string_view::npos && dot > 0 && dot + 1 < domain.size() &&
         std::none_of(email.begin(), email.end(),
                      [](unsigned char c) { return std::isspace(c) || c < 0x20; });
}

// '@' is not allowed here while plausible_email demands one, so no login can be one learner's user
// name and another's e-mail address. find_learner_by_login relies on that when it compares both
// columns.
bool plausible_username(std::string_view name) {
  return name.size() >= 3 && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](unsigned char c) {
           return std::isalnum(c) || c == '.' || c == '_' || c == '-';
         });
}

// The statement text must name its placeholder :value; the value itself is bound and never becomes
// part of the SQL.
bool taken(connection& db, const char* sql, std::string_view value) {
  auto q = db.prepare(sql);
  q->bind(":value", value);
  return q->step();
}

// Names and the e-mail address go into every token as JSON text, which must be UTF-8.
bool valid_utf8(const std::string& text) {
  // Building the JSON value checks nothing; it is dump() that throws type_error on invalid UTF-8,
  // so the result is thrown away and only the exception matters.
  try {
    (void)nlohmann::json(text).dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

}  // namespace

std::string learner_record::full_name() const {
  if (given_name.empty()) return family_name;
  if (family_name.empty()) return given_name;
  return given_name + " " + family_name;
}

// Each else-if chain reports at most one problem, so the database is asked only about well-formed
// values, and a password that is too short is not also reported as different from its repetition.
// Both name fields report under "givenName".
std::vector<registration_problem> check_registration(connection& db, const registration_form& form) {
  std::vector<registration_problem> problems;
  if (!plausible_email(form.email) || !valid_utf8(form.email)) {
    problems.push_back({"email", "Enter a valid e-mail address."});
  } else if (taken(db, "SELECT 1 FROM learner WHERE email = :value", form.email)) {
    problems.push_back({"email", "An account with this e-mail address already exists."});
  }
  if (!plausible_username(form.username)) {
    problems.push_back({"username", "A user name has 3 to 64 letters, digits, dots, dashes or underscores."});
  } else if (taken(db, "SELECT 1 FROM learner WHERE username = :value", form.username)) {
    problems.push_back({"username", "This user name is taken."});
  }
  if (character_count(form.given_name) > 100 || character_count(form.family_name) > 100) {
    problems.push_back({"givenName", "Names are at most 100 characters long."});
  } else if (!valid_utf8(form.given_name) || !valid_utf8(form.family_name)) {
    problems.push_back({"givenName", "Names can only hold valid characters."});
  }
  if (character_count(form.password) < 8) {
    problems.push_back({"password", "The password needs at least 8 characters."});
  } else if (form.password != form.password_confirmation) {
    problems.push_back({"passwordConfirmation", "The two passwords differ."});
  }
  return problems;
}

learner_record create_learner(connection& db, const registration_form& form, int password_iterations,
                              unix_seconds now) {
  // The role is fixed here; nothing in the form can influence it.
  learner_record learner{new_uuid(),      form.email,       form.username,
                         form.given_name, form.family_name, {"learner"}};
  auto q = db.prepare(
      "INSERT INTO learner (id, email, username, given_name, family_name, password_hash, roles, created_at) "
      "VALUES (:id, :email, :username, :given, :family, :hash, :roles, :now)");
  // The password is hashed while the values are being bound, so a caller's open transaction lasts
  // that much longer.
  q->bind(":id", learner.id)
      .bind(":email", learner.email)
      .bind(":username", learner.username)
      .bind(":given", learner.given_name)
      .bind(":family", learner.family_name)
      .bind(":hash", hash_password(form.password, password_iterations))
      .bind(":roles", nlohmann::json(learner.roles).dump())
      .bind(":now", now)
      .run();
  return learner;
}

std::optional<learner_record> find_learner(connection& db, std::string_view id) {
  auto q = db.prepare(std::string("SELECT ") + learner_columns + " FROM learner WHERE id = :id");
  q->bind(":id", id);
  if (!q->step()) return std::nullopt;
  return read_learner(*q);
}

std::optional<learner_record> find_learner_by_login(connection& db, std::string_view login) {
  auto q = db.prepare(std::string("SELECT ") + learner_columns +
                      " FROM learner WHERE username = :login OR email = :login");
  q->bind(":login", login);
  if (!q->step()) return std::nullopt;
  return read_learner(*q);
}

// An unknown learner gives false without any key derivation, so the answer comes sooner than for a
// wrong password.
bool password_matches(connection& db, std::string_view learner_id, std::string_view password) {
  auto hash = password_hash_of(db, learner_id);
  return hash && verify_password(password, *hash);
}

std::optional<std::string> password_hash_of(connection& db, std::string_view learner_id) {
  auto q = db.prepare("SELECT password_hash FROM learner WHERE id = :id");
  q->bind(":id", learner_id);
  if (!q->step()) return std::nullopt;
  return q->text(0);
}

// The cost of a check follows the iteration count written into the string, so pass the count that
// create_learner is given.
std::string unmatchable_password_hash(int iterations) {
  // A hash of all zero bytes: no password's derived key is that.
  return "pbkdf2-sha256$" + std::to_string(iterations) + "$" + base64url_encode(std::string(16, '\0')) + "$" +
         base64url_encode(std::string(32, '\0'));
}

}  // namespace korvel::service
