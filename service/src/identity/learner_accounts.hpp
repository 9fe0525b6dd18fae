#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clock.hpp"
#include "db/sqlite.hpp"

// The learners the identity server knows: registration and the password check.
namespace korvel::service {

struct learner_record {
  std::string id;
  std::string email;
  std::string username;
  std::string given_name;
  std::string family_name;
  std::vector<std::string> roles;

  // "Given Family", either part left out when empty.
  std::string full_name() const;
};

struct registration_form {
  std::string email;
  std::string username;
  std::string given_name;
  std::string family_name;
  std::string password;
  std::string password_confirmation;
};

// What is wrong with a registration, field by field, in the words the page shows; empty when
// it may go ahead. Fields already taken by another learner are reported too.
struct registration_problem {
  std::string field;
  std::string message;
};
std::vector<registration_problem> check_registration(connection& db, const registration_form& form);

// Stores a learner from a form that passed check_registration.
learner_record create_learner(connection& db, const registration_form& form, int password_iterations,
                              unix_seconds now);

std::optional<learner_record> find_learner(connection& db, std::string_view id);
// The learner whose user name or e-mail address is `login` (any letter case).
std::optional<learner_record> find_learner_by_login(connection& db, std::string_view login);
bool password_matches(connection& db, std::string_view learner_id, std::string_view password);
// The stored password hash of a learner, if the learner is there.
std::optional<std::string> password_hash_of(connection& db, std::string_view learner_id);
// A stored hash in the form of real ones that no password matches: checking a password
// against it costs what checking against a learner's own does.
std::string unmatchable_password_hash(int iterations);

}  // namespace korvel::service
