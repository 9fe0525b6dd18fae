#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "clock.hpp"
#include "db/sqlite.hpp"

// The challenges a learner sent: one row per link, each made from a completed session.
namespace korvel::service {

struct challenge_record {
  std::string token;
  std::string session_id;
  unix_seconds created_at = 0;
  unix_seconds expires_at = 0;
};

// A learner's session as far as sending it matters: its status and how many of its items ask
// about words. Nothing when the session is not the learner's.
struct challenge_source {
  std::string status;
  std::int64_t word_item_count = 0;
};
std::optional<challenge_source> find_challenge_source(connection& db, const std::string& learner_id,
                                                      const std::string& session_id);

// A session's newest challenge: the one it was sent with last. With a learner, only when the
// session is theirs.
std::optional<challenge_record> latest_challenge_of_session(connection& db, const std::string& session_id);
std::optional<challenge_record> latest_challenge_of_session(connection& db, const std::string& session_id,
                                                            const std::string& learner_id);

void insert_challenge(connection& db, const challenge_record& challenge, const std::string& learner_id,
                      const std::string& display_name);

// A challenge with the learner who sent it and the name they sent it under.
struct challenge_link {
  challenge_record challenge;
  std::string creator_id;
  std::string creator_name;
};
std::optional<challenge_link> find_challenge(connection& db, const std::string& token);

// A question of the challenged session, as stored when the session was made.
struct challenge_item {
  std::string id;
  std::string type;
  nlohmann::json prompt;
  nlohmann::json answer_key;
  std::string graded_by;
  std::vector<std::int64_t> word_ids;
};
// The session's questions in their order.
std::vector<challenge_item> challenge_items(connection& db, const std::string& session_id);

bool has_answered_challenge(connection& db, const std::string& token, const std::string& learner_id);
void insert_challenge_entry(connection& db, const std::string& token, const std::string& learner_id,
                            const std::string& display_name, std::int64_t score_tenths, unix_seconds now);

struct opponent_score {
  std::string display_name;
  std::int64_t score_tenths = 0;
};
// A sent challenge as the sender's list shows it.
struct sent_challenge {
  challenge_record challenge;
  std::optional<std::string> completion;  // the session's stored completion
  std::int64_t item_count = 0;
  std::vector<opponent_score> opponents;  // in the order they answered
};
struct sent_challenge_page {
  std::vector<sent_challenge> items;
  std::int64_t total = 0;
};
// The learner's listed challenges, newest first: open ones, answered ones, and unanswered ones
// for `grace` seconds after they ran out.
sent_challenge_page find_sent_challenges(connection& db, const std::string& learner_id, unix_seconds now,
                                         unix_seconds grace, int limit);

}  // namespace korvel::service
