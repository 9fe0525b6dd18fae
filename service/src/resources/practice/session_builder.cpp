/*
 * Runs session builds and other queued jobs one after another on a single detached thread, and
 * makes the daily sessions on a thread of their own. Callers push closures into a shared queue;
 * the worker takes the oldest, runs it without holding the lock and then wakes those who wait for
 * it to be idle. A queued build opens its own connection from the database path, so no connection
 * passes between threads. The daily job does not use the queue: it creates and builds its sessions
 * directly, one learner after another.
 */
#include "resources/practice/session_builder.hpp"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <iostream>
#include <mutex>
#include <thread>
#include <utility>

#include <sqlite3.h>

#include "analysis/lexicon_analyzer.hpp"
#include "resources/practice/learner_calendar.hpp"
#include "resources/practice/schedule.hpp"
#include "resources/practice/sessions_model.hpp"
#include "resources/resources.hpp"

namespace korvel::service {

// A failure to load ends here as null, which the callers hand on to build_session, so the build
// still goes ahead. The pointer belongs to the shared analyzer and must not be deleted.
const analysis::wordnet* english_lexicon() {
  try {
    return &shared_lexicon_analyzer().database();
  } catch (const std::exception& error) {
    std::cerr << "korvel-service: practice without WordNet: " << error.what() << "\n";
    return nullptr;
  }
}

namespace {

// One thread for the whole process; jobs run in the order they came.
class builder {
 public:
  void add(std::function<void()> job) {
    std::lock_guard lock(m_mutex);
    m_jobs.push_back(std::move(job));
    // The thread starts with the first job. The flag is read and set under the lock, so two
    // callers arriving together cannot start two threads.
    if (!m_started) {
      m_started = true;
      std::thread([this] { run(); }).detach();
    }
    m_wake.notify_one();
  }

 private:
  void run() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(m_mutex);
        // The condition is tested before sleeping, so a job queued before the thread got here is
        // not missed.
        m_wake.wait(lock, [this] { return !m_jobs.empty(); });
        job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Set under the same lock as the pop; otherwise wait_until_idle could find the queue empty
        // and nothing building just before this job runs.
        m_building = true;
      }
      // Run without the lock, so that add can queue more meanwhile. A job has to handle its own
      // exceptions, since one that escapes a thread ends the process.
      job();
      {
        std::lock_guard lock(m_mutex);
        m_building = false;
      }
      m_idle.notify_all();
    }
  }

 public:
  // Must not be called from a job: m_building stays true until that job returns, so the wait would
  // not end.
  void wait_until_idle() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_building; });
  }

  // A database busy for longer than a connection waits (a burst of writes on a slow machine)
  // must not leave the session waiting for ever: the build is tried again a little later.
  static void build_with_retries(const std::string& database_path, const std::string& session_id) {
    constexpr int attempts = 10;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
      // A database that went away (a test's, removed) has nothing left to build.
      if (!std::filesystem::exists(database_path)) return;
      try {
        connection db(database_path);
        build_session(db, session_id, english_lexicon());
        return;
      } catch (const sqlite_error& error) {
        // An extended SQLite code keeps its primary code in the low byte: SQLITE_BUSY_SNAPSHOT is
        // 517, and 517 & 0xff is 5, SQLITE_BUSY.
        int primary = error.code() & 0xff;
        bool busy = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
        std::cerr << "korvel-service: building practice session " << session_id << " failed: " << error.what()
                  << (busy && attempt < attempts ? " (trying again)" : "") << "\n";
        if (!busy) return;
        // The waits grow from 250 ms to 2250 ms before the tenth try, 11.25 s in all besides the
        // tries themselves. Jobs queued behind this one wait as well.
        std::this_thread::sleep_for(std::chrono::milliseconds(250 * attempt));
      } catch (const std::exception& error) {
        std::cerr << "korvel-service: building practice session " << session_id << " failed: " << error.what()
                  << "\n";
        return;
      }
    }
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_idle;
  std::deque<std::function<void()>> m_jobs;
  bool m_started = false;
  bool m_building = false;
};

builder& shared_builder() {
  // Never deleted: the detached thread uses the mutex and the queue until the process ends, so
  // destroying them at exit would take them away under it.
  static auto* shared = new builder();
  return *shared;
}

}  // namespace

void build_in_background(const std::string& database_path, const std::string& session_id) {
  shared_builder().add(
      [database_path, session_id] { builder::build_with_retries(database_path, session_id); });
}

void run_in_background(std::function<void()> job) {
  shared_builder().add(std::move(job));
}

void wait_for_background_builds() {
  shared_builder().wait_until_idle();
}

int prepare_daily_sessions(connection& db, unix_seconds now) {
  // Learners with an active profile's language (or none) who reviewed or signed in this week.
  auto learners = db.prepare(
      "SELECT l.id, (SELECT p.target_language FROM learning_profile p WHERE p.learner_id = l.id"
      " AND p.is_default = 1 AND p.archived_at IS NULL) FROM learner l WHERE"
      " EXISTS (SELECT 1 FROM auth_session a WHERE a.learner_id = l.id AND a.last_active_at >= :week)"
      " OR EXISTS (SELECT 1 FROM practice_review r JOIN user_vocabulary u ON u.id = r.user_vocabulary_id"
      " WHERE u.learner_id = l.id AND r.reviewed_at >= :week)");
  learners->bind(":week", now - 7 * schedule_day);
  // All learners are read out first, so the query is no longer being stepped while the loop below
  // writes sessions.
  std::vector<word_scope> scopes;
  while (learners->step()) scopes.push_back({learners->text(0), learners->optional_text(1)});

  int made = 0;
  for (const auto& scope : scopes) {
    // Comes before the check for an open session, so that the check sees the state after expiry.
    expire_stale_sessions(db, scope.learner_id, now);
    if (practice_group_size(db, scope, practice_group::now, now) == 0 || open_session_id(db, scope)) continue;
    auto calendar = calendar_of(db, scope.learner_id);
    // MAX over no rows still gives one row, holding NULL, so a learner without sessions leaves the
    // value empty. Sessions of every language and origin count, not only those made here.
    auto last = db.prepare("SELECT MAX(created_at) FROM exercise_session WHERE learner_id = :learner");
    last->bind(":learner", scope.learner_id);
    last->step();
    // Calendar days are compared, not a span of 24 hours: a session from 23:30 yesterday does not
    // hold back one at 00:30 today.
    if (auto created = last->optional_integer(0);
        created && calendar.day_of(*created) == calendar.day_of(now))
      continue;
    auto id = create_session(db, scope, "Cron", now);
    build_session(db, id, english_lexicon());
    ++made;
  }
  return made;
}

bool run_daily_sessions(const std::string& database_path, const clock_fn& clock, const wait_fn& wait) {
  for (int attempt = 0;; ++attempt) {
    try {
      connection db(database_path);
      prepare_daily_sessions(db, clock());
      return true;
    } catch (const std::exception& error) {
      std::cerr << "korvel-service: preparing the daily sessions failed: " << error.what() << "\n";
    }
    // Attempts count from 0, so three retries mean at most four runs with three waits between
    // them, and no wait after the last failure.
    if (attempt == daily_session_retries) return false;
    wait(daily_session_retry_delay);
  }
}

void start_daily_sessions(const std::string& database_path, clock_fn clock) {
  std::thread([database_path, clock] {
    auto sleep = [](std::chrono::seconds delay) { std::this_thread::sleep_for(delay); };
    for (;;) {
      run_daily_sessions(database_path, clock, sleep);
      // The hour counts from the end of a run, not its start. Running hourly still gives a learner
      // no second session in a day, because of the created-today check.
      sleep(daily_session_interval);
    }
  }).detach();
}

}  // namespace korvel::service
