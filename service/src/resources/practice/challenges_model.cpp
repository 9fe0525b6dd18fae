/*
 * Holds the SQL behind challenges: the session they come from, the links, their entries and the
 * sender's list. Selects that return a challenge begin with the same four columns, so one reader
 * serves them all and extra columns follow from index 4. No function here opens a transaction or
 * reads the clock. The caller passes the times in, and `create_challenge` wraps the session
 * lookup, the search for an earlier challenge and the insert in one transaction.
 */
#include "resources/practice/challenges_model.hpp"

namespace korvel::service {

namespace {

// `read_challenge` reads these by position, so their order must match it, and a query using them
// must name the table `c`.
constexpr std::string_view challenge_columns = "c.token, c.session_id, c.created_at, c.expires_at";
// Times are whole seconds, so two challenges can share `created_at`; the higher rowid then counts
// as the later one.
constexpr std::string_view latest_of_session =
    " WHERE c.session_id = :id ORDER BY c.created_at DESC, c.rowid DESC LIMIT 1";

// The statement must already stand on a row; this does not step it.
challenge_record read_challenge(statement& row) {
  return {row.text(0), row.text(1), row.integer(2), row.integer(3)};
}

std::optional<challenge_record> first_challenge(statement& q) {
  if (!q.step()) return std::nullopt;
  return read_challenge(q);
}

}  // namespace

// Another learner's session gives the same empty result as an unknown id. Word items are counted
// by comparing stored text, so an item without words has to be stored as exactly `[]`.
std::optional<challenge_source> find_challenge_source(connection& db, const std::string& learner_id,
                                                      const std::string& session_id) {
  auto session = db.prepare(
      "SELECT status, (SELECT COUNT(*) FROM exercise_item i WHERE i.session_id = s.id AND i.word_ids <> '[]')"
      " FROM exercise_session s WHERE s.id = :id AND s.learner_id = :learner");
  session->bind(":id", session_id).bind(":learner", learner_id);
  if (!session->step()) return std::nullopt;
  return challenge_source{session->text(0), session->integer(1)};
}

// Checks no owner and also returns a challenge that has run out; `create_challenge` checks the
// owner first and compares `expires_at` afterwards.
std::optional<challenge_record> latest_challenge_of_session(connection& db, const std::string& session_id) {
  auto q = db.prepare("SELECT " + std::string(challenge_columns) + " FROM challenge c" +
                      std::string(latest_of_session));
  q->bind(":id", session_id);
  return first_challenge(*q);
}

std::optional<challenge_record> latest_challenge_of_session(connection& db, const std::string& session_id,
                                                            const std::string& learner_id) {
  // The learner condition sits in the join because the shared tail brings its own WHERE.
  auto q = db.prepare("SELECT " + std::string(challenge_columns) +
                      " FROM challenge c JOIN exercise_session s ON s.id = c.session_id"
                      " AND s.learner_id = :learner" +
                      std::string(latest_of_session));
  q->bind(":id", session_id).bind(":learner", learner_id);
  return first_challenge(*q);
}

void insert_challenge(connection& db, const challenge_record& challenge, const std::string& learner_id,
                      const std::string& display_name) {
  auto insert = db.prepare(
      "INSERT INTO challenge (token, session_id, learner_id, display_name, created_at, expires_at)"
      " VALUES (:token, :session, :learner, :name, :now, :expires)");
  insert->bind(":token", challenge.token)
      .bind(":session", challenge.session_id)
      .bind(":learner", learner_id)
      .bind(":name", display_name)
      .bind(":now", challenge.created_at)
      .bind(":expires", challenge.expires_at)
      .run();
}

// Finds expired links too, since `show_challenge` still opens them for their creator.
std::optional<challenge_link> find_challenge(connection& db, const std::string& token) {
  auto q = db.prepare("SELECT " + std::string(challenge_columns) +
                      ", c.learner_id, c.display_name FROM challenge c WHERE c.token = :token");
  q->bind(":token", token);
  if (!q->step()) return std::nullopt;
  return challenge_link{read_challenge(*q), q->text(4), q->text(5)};
}

std::vector<challenge_item> challenge_items(connection& db, const std::string& session_id) {
  using nlohmann::json;
  auto q = db.prepare(
      "SELECT id, type, prompt, answer_key, graded_by, word_ids FROM exercise_item WHERE session_id = :id"
      " ORDER BY position");
  q->bind(":id", session_id);
  std::vector<challenge_item> items;
  while (q->step()) {
    challenge_item item{q->text(0),
                        q->text(1),
                        json::parse(q->text(2), nullptr, false),
                        json::parse(q->text(3), nullptr, false),
                        q->text(4),
                        {}};
    // Text that is not JSON parses to a discarded value instead of throwing, and it fails the
    // integer test, so the item gets no ids. `[3,"x",5]` gives 3 and 5.
    for (const auto& id : json::parse(q->text(5), nullptr, false)) {
      if (id.is_number_integer()) item.word_ids.push_back(id.get<std::int64_t>());
    }
    items.push_back(std::move(item));
  }
  return items;
}

bool has_answered_challenge(connection& db, const std::string& token, const std::string& learner_id) {
  auto taken = db.prepare("SELECT 1 FROM challenge_entry WHERE token = :token AND learner_id = :learner");
  taken->bind(":token", token).bind(":learner", learner_id);
  return taken->step();
}

void insert_challenge_entry(connection& db, const std::string& token, const std::string& learner_id,
                            const std::string& display_name, std::int64_t score_tenths, unix_seconds now) {
  auto add = db.prepare(
      "INSERT INTO challenge_entry (token, learner_id, display_name, score_tenths, completed_at)"
      " VALUES (:token, :learner, :name, :score, :now)");
  // The score is stored as whole tenths: 85 is shown as 8.5 in the sender's list.
  add->bind(":token", token)
      .bind(":learner", learner_id)
      .bind(":name", display_name)
      .bind(":score", score_tenths)
      .bind(":now", now)
      .run();
}

sent_challenge_page find_sent_challenges(connection& db, const std::string& learner_id, unix_seconds now,
                                         unix_seconds grace, int limit) {
  // The count and the page share this text, so both follow one rule. The brackets keep the learner
  // condition over all the alternatives. With a grace of 604800, an unanswered challenge that
  // expires at 1000 is listed while `now` is below 605800.
  constexpr std::string_view listed =
      " FROM challenge c JOIN exercise_session s ON s.id = c.session_id WHERE c.learner_id = :learner"
      " AND (c.expires_at > :now OR c.expires_at > :now - :grace"
      " OR EXISTS (SELECT 1 FROM challenge_entry e WHERE e.token = c.token))";
  auto bind = [&](statement& q) { q.bind(":learner", learner_id).bind(":now", now).bind(":grace", grace); };
  sent_challenge_page page;
  auto count = db.prepare("SELECT COUNT(*)" + std::string(listed));
  bind(*count);
  // COUNT(*) without grouping yields one row even when nothing matches, so the result of the step
  // needs no check.
  count->step();
  // Counted without the limit: 25 listed challenges with a limit of 10 give 10 items and a total
  // of 25.
  page.total = count->integer(0);
  auto rows = db.prepare("SELECT " + std::string(challenge_columns) +
                         ", s.completion, (SELECT COUNT(*) FROM exercise_item i WHERE i.session_id = s.id)" +
                         std::string(listed) + " ORDER BY c.created_at DESC, c.rowid DESC LIMIT :limit");
  bind(*rows);
  rows->bind(":limit", limit);
  while (rows->step()) {
    sent_challenge sent{read_challenge(*rows), rows->optional_text(4), rows->integer(5), {}};
    // Runs once per listed challenge while `rows` is still being stepped, so it needs a statement
    // of its own. The id settles the order of answers given in the same second.
    auto opponents = db.prepare(
        "SELECT display_name, score_tenths FROM challenge_entry WHERE token = :token ORDER BY completed_at, "
        "id");
    opponents->bind(":token", sent.challenge.token);
    while (opponents->step()) sent.opponents.push_back({opponents->text(0), opponents->integer(1)});
    page.items.push_back(std::move(sent));
  }
  return page;
}

}  // namespace korvel::service
