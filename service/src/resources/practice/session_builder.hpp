#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "clock.hpp"
#include "db/sqlite.hpp"

namespace korvel::analysis {
class wordnet;
}

// Sessions are built off the request threads: a request creates a Pending session and hands it
// here; one builder thread writes the items while the client polls the session.
namespace korvel::service {

// Queues the build of a Pending session of the database at `database_path`.
void build_in_background(const std::string& database_path, const std::string& session_id);

// The English WordNet of the analysis; null (with a line on standard error) when it cannot be read.
const analysis::wordnet* english_lexicon();

// Queues any other work that the client polls for (a dialogue being written) on the same thread.
void run_in_background(std::function<void()> job);

// Returns once no build is queued or running (a test waits for it before its database goes,
// so that no build is left running when the process ends).
void wait_for_background_builds();

// The daily session: for every learner active in the last week (a review or a sign-in) with
// due words, no session that can still be taken and none created today, a new "Cron" session,
// built at once. Gives how many were made.
int prepare_daily_sessions(connection& db, unix_seconds now);

inline constexpr std::chrono::seconds daily_session_interval{3600};
// A run that fails (the database is busy after a restart under load, say) is tried again
// soon, a bounded number of times, rather than an hour later.
inline constexpr std::chrono::seconds daily_session_retry_delay{15};
inline constexpr int daily_session_retries = 3;

// Waits that long (the job's thread sleeps; a test passes its own).
using wait_fn = std::function<void(std::chrono::seconds)>;

// One run of prepare_daily_sessions on its own connection, tried again after a failure;
// gives whether a try succeeded.
bool run_daily_sessions(const std::string& database_path, const clock_fn& clock, const wait_fn& wait);

// Runs the daily sessions on a thread of its own, at start and then every hour.
void start_daily_sessions(const std::string& database_path, clock_fn clock);

}  // namespace korvel::service
