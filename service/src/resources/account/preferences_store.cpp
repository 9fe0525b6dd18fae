/*
 * Builds a learner's preferences in layers: the defaults, over them the stored JSON document, and
 * last the language of the active profile. Writing merges the given members into the document but
 * leaves the target language out, because that is kept only as the default row among the learner's
 * profiles, set by activate_learning_profile. Storing and activating each take more than one
 * statement and open no transaction, so the caller must hold one around them.
 */
#include "resources/account/preferences_store.hpp"

#include <regex>

#include "crypto/crypto.hpp"

namespace korvel::service {

namespace {

// The service's own values for what a learner has never set. The appearance is left out: a
// learner who never chose one keeps the look the application starts with on each device.
const nlohmann::json& preference_defaults() {
  // Defaults are filled in on reading and not copied into the stored document, so changing one
  // here changes it for every learner who has not set that member.
  static const nlohmann::json defaults = {
      {"fontSize", "md"},
      {"lookupGlass", "frosted"},
      {"lookupSections", {"definition", "translation", "examples"}},
      {"helpGuideEnabled", true},
      {"completedTours", nlohmann::json::array()},
      {"practiceTime", nullptr},
      {"reminderFrequency", "daily"},
      {"captureDigestMinutes", 30},
      {"captureNotificationLoudness", "active"},
      {"captureNotificationsEnabled", true},
      {"levelUpEnabled", true},
      {"lockScreenPracticeEnabled", true},
      {"practiceRemindersEnabled", true},
      {"systemAnnouncementsEnabled", true},
      {"weeklyReportEnabled", true},
      {"onboardingCompletedAt", nullptr},
  };
  return defaults;
}

// Gives an empty object when there is no row, when the text cannot be parsed and when it is not an
// object. Callers can then merge without a check; update() would throw on anything else.
nlohmann::json stored_document(connection& db, std::string_view learner_id) {
  auto q = db.prepare("SELECT document FROM preferences WHERE learner_id = :learner");
  q->bind(":learner", learner_id);
  if (!q->step()) return nlohmann::json::object();
  auto document = nlohmann::json::parse(q->text(0), nullptr, false);
  return document.is_object() ? document : nlohmann::json::object();
}

}  // namespace

bool is_practice_time(const std::string& text) {
  // "08:30" and "23:59" match the first form and "24:00" only the second; "24:01" and "8:30" match
  // neither.
  static const std::regex pattern("([01][0-9]|2[0-3]):[0-5][0-9]|24:00");
  return std::regex_match(text, pattern);
}

bool is_language_code(std::string_view code) {
  // At most one part may follow the language, so "zh-Hans" passes and "zh-Hans-CN" does not. The
  // language itself must be in lower case.
  static const std::regex pattern("[a-z]{2,3}(-[A-Za-z]{2,4})?");
  return std::regex_match(code.begin(), code.end(), pattern);
}

// A profile counts as active only when it is the default and not archived; a default that has been
// archived gives no value.
std::optional<active_profile> find_active_profile(connection& db, std::string_view learner_id) {
  auto q = db.prepare(
      "SELECT id, target_language FROM learning_profile WHERE learner_id = :learner AND is_default = 1 "
      "AND archived_at IS NULL");
  q->bind(":learner", learner_id);
  if (!q->step()) return std::nullopt;
  return active_profile{q->text(0), q->text(1)};
}

std::optional<std::string> standing_profile_language(connection& db, std::string_view learner_id,
                                                     std::string_view profile_id) {
  // The learner is part of the condition, so the id of another learner's profile gives no value,
  // just as an unknown id does.
  auto q = db.prepare(
      "SELECT target_language FROM learning_profile WHERE id = :id AND learner_id = :learner"
      " AND archived_at IS NULL");
  q->bind(":id", profile_id).bind(":learner", learner_id);
  if (!q->step()) return std::nullopt;
  return q->text(0);
}

nlohmann::json read_preferences(connection& db, std::string_view learner_id) {
  // auto makes a copy, so the update below does not touch the shared defaults.
  auto record = preference_defaults();
  // Members are replaced whole: a stored lookupSections of ["examples"] gives that one section,
  // not a mix with the default three. A stored null also wins over the default.
  record.update(stored_document(db, learner_id));
  if (auto profile = find_active_profile(db, learner_id))
    record["targetLanguage"] = profile->target_language;
  else
    record.erase("targetLanguage");
  return record;
}

void store_preferences(connection& db, std::string_view learner_id, const nlohmann::json& members,
                       unix_seconds now) {
  // Starts from the stored document so that members not given survive: {"fontSize": "lg"} changes
  // the font size and leaves the rest.
  auto document = stored_document(db, learner_id);
  for (const auto& [name, value] : members.items()) {
    if (name != "targetLanguage") document[name] = value;
  }
  auto q = db.prepare(
      "INSERT INTO preferences (learner_id, document, updated_at) VALUES (:learner, :document, :now) "
      "ON CONFLICT (learner_id) DO UPDATE SET document = excluded.document, updated_at = "
      "excluded.updated_at");
  q->bind(":learner", learner_id).bind(":document", document.dump()).bind(":now", now).run();
}

std::vector<learning_profile> list_learning_profiles(connection& db, std::string_view learner_id) {
  auto q = db.prepare(
      "SELECT id, target_language, is_default, archived_at FROM learning_profile WHERE learner_id = :learner "
      "ORDER BY created_at, rowid");
  q->bind(":learner", learner_id);
  std::vector<learning_profile> profiles;
  while (q->step()) {
    profiles.push_back({.id = q->text(0),
                        .target_language = q->text(1),
                        .is_default = q->integer(2) != 0,
                        .archived_at = q->optional_integer(3)});
  }
  return profiles;
}

void activate_learning_profile(connection& db, std::string_view learner_id, std::string_view language,
                               unix_seconds now) {
  // The row starts as not default and the update below turns it on. If the learner already has
  // this language, nothing is inserted, the new id is dropped, and the profile keeps its id and
  // its place in the list.
  auto create = db.prepare(
      "INSERT INTO learning_profile (id, learner_id, target_language, is_default, created_at) "
      "VALUES (:id, :learner, :language, 0, :now) ON CONFLICT (learner_id, target_language) DO NOTHING");
  create->bind(":id", new_uuid())
      .bind(":learner", learner_id)
      .bind(":language", language)
      .bind(":now", now)
      .run();
  // One statement sets the flag on all of the learner's profiles. With "de" active and "en"
  // requested, "de" goes to 0 and "en" to 1. The chosen profile is also taken out of the archive,
  // while the others keep their archived_at. It must run after the insert, or a new profile would
  // stay at 0.
  auto activate = db.prepare(
      "UPDATE learning_profile SET is_default = (target_language = :language), "
      "archived_at = CASE WHEN target_language = :language THEN NULL ELSE archived_at END "
      "WHERE learner_id = :learner");
  activate->bind(":language", language).bind(":learner", learner_id).run();
}

}  // namespace korvel::service
