/*
 * Brings a SQLite database from whatever schema version it has to the one this program knows. The
 * schema is a list of SQL scripts, and the database remembers in its `user_version` how many of
 * them it has run. migrate reads that number through schema_version, runs the scripts that follow
 * it in order and stores the new count, all in one transaction. The list is passed in rather than
 * read directly, so schema_migrations and migrate meet only in the caller.
 */
#include "db/migrations.hpp"

#include <string>

namespace korvel::service {

namespace {

// A step that has shipped is never edited; a change is a new step at the end.
// Tables that belong to a learner reference learner(id) with ON DELETE CASCADE, so
// deleting the account removes everything of theirs.
constexpr std::string_view steps[] = {
    /* 1: the identity server */ R"sql(
CREATE TABLE signing_key (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  private_key_pem TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE learner (
  id TEXT PRIMARY KEY,
  email TEXT NOT NULL UNIQUE COLLATE NOCASE,
  username TEXT NOT NULL UNIQUE COLLATE NOCASE,
  given_name TEXT NOT NULL DEFAULT '',
  family_name TEXT NOT NULL DEFAULT '',
  password_hash TEXT NOT NULL,
  roles TEXT NOT NULL DEFAULT '["learner"]',
  created_at INTEGER NOT NULL
);
CREATE TABLE auth_session (
  id TEXT PRIMARY KEY,
  learner_id TEXT NOT NULL REFERENCES learner(id) ON DELETE CASCADE,
  client_id TEXT NOT NULL,
  scope TEXT NOT NULL,
  auth_time INTEGER NOT NULL,
  created_at INTEGER NOT NULL,
  last_active_at INTEGER NOT NULL,
  ended_at INTEGER,
  device_name TEXT,
  device_type TEXT,
  os_name TEXT,
  os_version TEXT,
  app_version TEXT,
  ip_address TEXT
);
CREATE INDEX auth_session_learner ON auth_session (learner_id);
CREATE TABLE login_event (
  id INTEGER PRIMARY KEY,
  learner_id TEXT NOT NULL REFERENCES learner(id) ON DELETE CASCADE,
  session_id TEXT REFERENCES auth_session(id) ON DELETE SET NULL,
  status TEXT NOT NULL CHECK (status IN ('success', 'failed', 'suspicious')),
  ip_address TEXT,
  user_agent TEXT,
  occurred_at INTEGER NOT NULL
);
CREATE INDEX login_event_learner ON login_event (learner_id, occurred_at);
CREATE TABLE authorization_code (
  code_hash TEXT PRIMARY KEY,
  learner_id TEXT NOT NULL REFERENCES learner(id) ON DELETE CASCADE,
  client_id TEXT NOT NULL,
  redirect_uri TEXT NOT NULL,
  scope TEXT NOT NULL,
  code_challenge TEXT NOT NULL,
  nonce TEXT,
  auth_time INTEGER NOT NULL,
  login_event_id INTEGER REFERENCES login_event(id) ON DELETE SET NULL,
  expires_at INTEGER NOT NULL,
  used_at INTEGER,
  session_id TEXT REFERENCES auth_session(id) ON DELETE SET NULL
);
CREATE TABLE refresh_token (
  token_hash TEXT PRIMARY KEY,
  session_id TEXT NOT NULL REFERENCES auth_session(id) ON DELETE CASCADE,
  issued_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL,
  rotated_at INTEGER
);
CREATE INDEX refresh_token_session ON refresh_token (session_id);
)sql",
    /* 2: preferences */ R"sql(
CREATE TABLE preferences (
  learner_id TEXT PRIMARY KEY REFERENCES learner(id) ON DELETE CASCADE,
  document TEXT NOT NULL DEFAULT '{}',
  updated_at INTEGER NOT NULL
);
)sql",
    /* 3: words */ R"sql(
CREATE TABLE vocabulary (
  id INTEGER PRIMARY KEY,
  language TEXT NOT NULL,
  lemma TEXT NOT NULL,
  part_of_speech TEXT NOT NULL DEFAULT '',
  cefr_level TEXT,
  context TEXT,
  entry TEXT NOT NULL DEFAULT '{}',
  created_at INTEGER NOT NULL,
  UNIQUE (language, lemma, part_of_speech)
);
CREATE TABLE user_vocabulary (
  id INTEGER PRIMARY KEY,
  learner_id TEXT NOT NULL REFERENCES learner(id) ON DELETE CASCADE,
  vocabulary_id INTEGER NOT NULL REFERENCES vocabulary(id),
  profile_id TEXT,
  source_text TEXT,
  source_platform TEXT,
  source_title TEXT,
  source_host TEXT,
  source_url TEXT,
  capture_surface TEXT,
  created_at INTEGER NOT NULL,
  UNIQUE (learner_id, vocabulary_id)
);
CREATE INDEX user_vocabulary_learner ON user_vocabulary (learner_id, created_at);
)sql",
    /* 4: learning profiles, onboarding, notifications, capture keys, feedback */ R"sql(
CREATE TABLE learning_profile (
  id TEXT PRIMARY KEY,
  learner_id TEXT NOT NULL REFERENCES learner(id) ON DELETE CASCADE,
  target_language TEXT NOT NULL,
  is_default INTEGER NOT NULL DEFAULT 0,
  archived_at INTEGER,
  created_at INTEGER NOT NULL,
  UNIQUE (learner_id, target_language)
);
CREATE TABLE onboarding_answer (
  learner_id TEXT PRIMARY KEY REFERENCES learner(id) ON DELETE CASCADE,
  submission TEXT NOT NULL,
  completed_at INTEGER NOT NULL
);
CREATE TABLE notification (
  id TEXT PRIMARY KEY,
  learner_id TEXT NOT NULL REFERENCES learner(id) ON DELETE CASCADE,
  type TEXT NOT NULL,
  payload TEXT NOT NULL DEFAULT '{}',
  read_at INTEGER,
  created_at INTEGER NOT NULL
);
CREATE INDEX notification_learner ON notification (learner_id, created_at);
CREATE TABLE push_device (
  learner_id TEXT NOT NULL REFERENCES learner(id) ON DELETE CASCADE,
  push_token TEXT NOT NULL,
  platform TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  PRIMARY KEY (learner_id, push_token)
);
CREATE TABLE capture_key (
  id TEXT PRIMARY KEY,
  learner_id TEXT NOT NULL REFERENCES learner(id) ON DELETE CASCADE,
  label TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  last_used_at INTEGER,
  revoked_at INTEGER
);
CREATE TABLE pairing_code (
  code TEXT PRIMARY KEY,
  label TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL,
  claimed_at INTEGER,
  capture_key_id TEXT REFERENCES capture_key(id) ON DELETE SET NULL
);
CREATE TABLE feedback (
  id TEXT PRIMARY KEY,
  learner_id TEXT NOT NULL REFERENCES learner(id) ON DELETE CASCADE,
  sentiment TEXT NOT NULL,
  category TEXT NOT NULL,
  message TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE content_report (
  id TEXT PRIMARY KEY,
  learner_id TEXT NOT NULL REFERENCES learner(id) ON DELETE CASCADE,
  target_type TEXT NOT NULL,
  target_id TEXT NOT NULL,
  target_snapshot TEXT NOT NULL,
  issue_type TEXT NOT NULL,
  description TEXT NOT NULL,
  suggestion TEXT,
  created_at INTEGER NOT NULL
);
)sql",
    /* 5: the practice schedule, exercise sessions, challenges and board names */ R"sql(
CREATE TABLE practice_schedule (
  user_vocabulary_id INTEGER PRIMARY KEY REFERENCES user_vocabulary(id) ON DELETE CASCADE,
  box INTEGER NOT NULL CHECK (box BETWEEN 1 AND 5),
  due_at INTEGER NOT NULL
);
CREATE TABLE exercise_session (
  id TEXT PRIMARY KEY,
  learner_id TEXT NOT NULL REFERENCES learner(id) ON DELETE CASCADE,
  language TEXT,
  status TEXT NOT NULL,
  source TEXT NOT NULL,
  words TEXT NOT NULL DEFAULT '[]',
  created_at INTEGER NOT NULL,
  completed_at INTEGER,
  completion TEXT
);
CREATE INDEX exercise_session_learner ON exercise_session (learner_id, created_at);
CREATE TABLE exercise_item (
  id TEXT PRIMARY KEY,
  session_id TEXT NOT NULL REFERENCES exercise_session(id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  type TEXT NOT NULL,
  prompt TEXT NOT NULL,
  answer_key TEXT NOT NULL,
  graded_by TEXT NOT NULL,
  word_ids TEXT NOT NULL DEFAULT '[]'
);
CREATE INDEX exercise_item_session ON exercise_item (session_id, position);
CREATE TABLE exercise_attempt (
  item_id TEXT PRIMARY KEY REFERENCES exercise_item(id) ON DELETE CASCADE,
  session_id TEXT NOT NULL REFERENCES exercise_session(id) ON DELETE CASCADE,
  submitted_answer TEXT NOT NULL,
  correct_answer TEXT NOT NULL,
  is_correct INTEGER NOT NULL,
  word_results TEXT NOT NULL DEFAULT '{}',
  response_time_ms INTEGER NOT NULL,
  answered_at INTEGER NOT NULL
);
CREATE INDEX exercise_attempt_session ON exercise_attempt (session_id);
CREATE TABLE practice_review (
  id INTEGER PRIMARY KEY,
  user_vocabulary_id INTEGER NOT NULL REFERENCES user_vocabulary(id) ON DELETE CASCADE,
  session_id TEXT REFERENCES exercise_session(id) ON DELETE SET NULL,
  reviewed_at INTEGER NOT NULL,
  box INTEGER NOT NULL,
  is_correct INTEGER NOT NULL,
  rescued INTEGER NOT NULL
);
CREATE INDEX practice_review_word ON practice_review (user_vocabulary_id, reviewed_at);
CREATE TABLE challenge (
  token TEXT PRIMARY KEY,
  session_id TEXT NOT NULL UNIQUE REFERENCES exercise_session(id) ON DELETE CASCADE,
  learner_id TEXT NOT NULL REFERENCES learner(id) ON DELETE CASCADE,
  display_name TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL
);
CREATE TABLE challenge_entry (
  id INTEGER PRIMARY KEY,
  token TEXT NOT NULL REFERENCES challenge(token) ON DELETE CASCADE,
  display_name TEXT NOT NULL,
  score_tenths INTEGER NOT NULL,
  completed_at INTEGER NOT NULL
);
CREATE TABLE board_name (
  learner_id TEXT PRIMARY KEY REFERENCES learner(id) ON DELETE CASCADE,
  display_name TEXT NOT NULL
);
)sql",
    /* 6: failed sign-ins of the last quarter of an hour */ R"sql(
CREATE TABLE sign_in_failure (
  account TEXT NOT NULL,
  ip_address TEXT NOT NULL,
  occurred_at INTEGER NOT NULL
);
CREATE INDEX sign_in_failure_account ON sign_in_failure (account, occurred_at);
CREATE INDEX sign_in_failure_address ON sign_in_failure (ip_address, occurred_at);
)sql",
    /* 7: what a learner sends about a word is their own */ R"sql(
ALTER TABLE user_vocabulary ADD COLUMN entry TEXT NOT NULL DEFAULT '{}';
ALTER TABLE user_vocabulary ADD COLUMN cefr_level TEXT;
ALTER TABLE user_vocabulary ADD COLUMN context TEXT;
UPDATE user_vocabulary SET
  entry = (SELECT v.entry FROM vocabulary v WHERE v.id = user_vocabulary.vocabulary_id),
  cefr_level = (SELECT v.cefr_level FROM vocabulary v WHERE v.id = user_vocabulary.vocabulary_id),
  context = (SELECT v.context FROM vocabulary v WHERE v.id = user_vocabulary.vocabulary_id);
)sql",
    /* 8: public share links of saved words and practice sessions */ R"sql(
CREATE TABLE share (
  token TEXT PRIMARY KEY,
  learner_id TEXT NOT NULL REFERENCES learner(id) ON DELETE CASCADE,
  subject_type TEXT NOT NULL,
  subject_id TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  UNIQUE (learner_id, subject_type, subject_id)
);
)sql",
    /* challenges: a session may be sent again once its challenge ran out; opponents are learners */ R"sql(
CREATE TABLE challenge_next (
  token TEXT PRIMARY KEY,
  session_id TEXT NOT NULL REFERENCES exercise_session(id) ON DELETE CASCADE,
  learner_id TEXT NOT NULL REFERENCES learner(id) ON DELETE CASCADE,
  display_name TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL
);
INSERT INTO challenge_next SELECT token, session_id, learner_id, display_name, created_at, expires_at
  FROM challenge;
CREATE TABLE challenge_entry_next (
  id INTEGER PRIMARY KEY,
  token TEXT NOT NULL REFERENCES challenge_next(token) ON DELETE CASCADE,
  learner_id TEXT REFERENCES learner(id) ON DELETE CASCADE,
  display_name TEXT NOT NULL,
  score_tenths INTEGER NOT NULL,
  completed_at INTEGER NOT NULL
);
INSERT INTO challenge_entry_next (id, token, display_name, score_tenths, completed_at)
  SELECT id, token, display_name, score_tenths, completed_at FROM challenge_entry;
DROP TABLE challenge_entry;
DROP TABLE challenge;
ALTER TABLE challenge_next RENAME TO challenge;
ALTER TABLE challenge_entry_next RENAME TO challenge_entry;
CREATE INDEX challenge_session ON challenge (session_id, created_at);
CREATE UNIQUE INDEX challenge_entry_learner ON challenge_entry (token, learner_id);
)sql",
    /* dialogues written from a learner's saved words of one theme */ R"sql(
CREATE TABLE dialogue (
  id TEXT PRIMARY KEY,
  learner_id TEXT NOT NULL REFERENCES learner(id) ON DELETE CASCADE,
  status TEXT NOT NULL CHECK (status IN ('pending', 'ready', 'failed')),
  title TEXT NOT NULL DEFAULT '',
  context TEXT NOT NULL,
  source_language TEXT NOT NULL DEFAULT '',
  target_language TEXT NOT NULL,
  turns TEXT NOT NULL DEFAULT '[]',
  heard_count INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL
);
CREATE INDEX dialogue_learner ON dialogue (learner_id, created_at);
)sql",
    /* saved phrases and their practice history */ R"sql(
CREATE TABLE user_phrase (
  id INTEGER PRIMARY KEY,
  learner_id TEXT NOT NULL REFERENCES learner(id) ON DELETE CASCADE,
  profile_id TEXT,
  source_text TEXT NOT NULL,
  source_language TEXT NOT NULL,
  target_language TEXT NOT NULL,
  function TEXT NOT NULL DEFAULT '',
  renderings TEXT NOT NULL,
  selected_index INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL
);
CREATE INDEX user_phrase_learner ON user_phrase (learner_id, target_language, created_at);
CREATE TABLE phrase_schedule (
  user_phrase_id INTEGER PRIMARY KEY REFERENCES user_phrase(id) ON DELETE CASCADE,
  box INTEGER NOT NULL CHECK (box BETWEEN 1 AND 5),
  due_at INTEGER NOT NULL
);
CREATE TABLE phrase_review (
  id INTEGER PRIMARY KEY,
  user_phrase_id INTEGER NOT NULL REFERENCES user_phrase(id) ON DELETE CASCADE,
  session_id TEXT REFERENCES exercise_session(id) ON DELETE SET NULL,
  reviewed_at INTEGER NOT NULL,
  box INTEGER NOT NULL,
  is_correct INTEGER NOT NULL
);
CREATE INDEX phrase_review_phrase ON phrase_review (user_phrase_id, reviewed_at);
)sql",
    /* word counts kept beside the saved words (statistics, list totals) by the words' own triggers */ R"sql(
CREATE TABLE word_count (
  learner_id TEXT NOT NULL REFERENCES learner(id) ON DELETE CASCADE,
  language TEXT NOT NULL,
  cefr_level TEXT,
  context TEXT,
  source_platform TEXT,
  words INTEGER NOT NULL
);
CREATE INDEX word_count_learner ON word_count (learner_id, language);
CREATE TABLE word_day (
  learner_id TEXT NOT NULL REFERENCES learner(id) ON DELETE CASCADE,
  language TEXT NOT NULL,
  day INTEGER NOT NULL,
  words INTEGER NOT NULL,
  PRIMARY KEY (learner_id, language, day)
) WITHOUT ROWID;
INSERT INTO word_count (learner_id, language, cefr_level, context, source_platform, words)
  SELECT u.learner_id, v.language, u.cefr_level, u.context, u.source_platform, COUNT(*)
  FROM user_vocabulary u JOIN vocabulary v ON v.id = u.vocabulary_id
  GROUP BY u.learner_id, v.language, u.cefr_level, u.context, u.source_platform;
INSERT INTO word_day (learner_id, language, day, words)
  SELECT u.learner_id, v.language, u.created_at / 86400, COUNT(*)
  FROM user_vocabulary u JOIN vocabulary v ON v.id = u.vocabulary_id
  GROUP BY u.learner_id, v.language, u.created_at / 86400;
-- One change of a word's count: +1 for a word that comes, -1 for one that goes. The triggers
-- of the saved words insert into this view, and its own trigger moves both tables.
CREATE VIEW word_count_change AS
  SELECT learner_id, vocabulary_id, cefr_level, context, source_platform, created_at, 0 AS delta
  FROM user_vocabulary WHERE 0;
CREATE TRIGGER word_count_changed INSTEAD OF INSERT ON word_count_change BEGIN
  INSERT INTO word_count (learner_id, language, cefr_level, context, source_platform, words)
    SELECT NEW.learner_id, v.language, NEW.cefr_level, NEW.context, NEW.source_platform, 0
    FROM vocabulary v WHERE v.id = NEW.vocabulary_id AND NEW.delta > 0 AND NOT EXISTS (
      SELECT 1 FROM word_count c WHERE c.learner_id = NEW.learner_id AND c.language = v.language
      AND c.cefr_level IS NEW.cefr_level AND c.context IS NEW.context
      AND c.source_platform IS NEW.source_platform);
  UPDATE word_count SET words = words + NEW.delta
    WHERE learner_id = NEW.learner_id AND language = (SELECT language FROM vocabulary WHERE id = NEW.vocabulary_id)
    AND cefr_level IS NEW.cefr_level AND context IS NEW.context AND source_platform IS NEW.source_platform;
  INSERT INTO word_day (learner_id, language, day, words)
    SELECT NEW.learner_id, language, NEW.created_at / 86400, 0 FROM vocabulary
    WHERE id = NEW.vocabulary_id AND NEW.delta > 0
    ON CONFLICT (learner_id, language, day) DO NOTHING;
  UPDATE word_day SET words = words + NEW.delta
    WHERE learner_id = NEW.learner_id AND language = (SELECT language FROM vocabulary WHERE id = NEW.vocabulary_id)
    AND day = NEW.created_at / 86400;
  DELETE FROM word_count WHERE learner_id = NEW.learner_id AND words <= 0;
  DELETE FROM word_day WHERE learner_id = NEW.learner_id AND words <= 0;
END;
CREATE TRIGGER word_counted AFTER INSERT ON user_vocabulary BEGIN
  INSERT INTO word_count_change
    VALUES (NEW.learner_id, NEW.vocabulary_id, NEW.cefr_level, NEW.context, NEW.source_platform, NEW.created_at, 1);
END;
CREATE TRIGGER word_uncounted AFTER DELETE ON user_vocabulary BEGIN
  INSERT INTO word_count_change
    VALUES (OLD.learner_id, OLD.vocabulary_id, OLD.cefr_level, OLD.context, OLD.source_platform, OLD.created_at, -1);
END;
CREATE TRIGGER word_recounted
AFTER UPDATE OF learner_id, vocabulary_id, cefr_level, context, source_platform, created_at ON user_vocabulary BEGIN
  INSERT INTO word_count_change
    VALUES (OLD.learner_id, OLD.vocabulary_id, OLD.cefr_level, OLD.context, OLD.source_platform, OLD.created_at, -1);
  INSERT INTO word_count_change
    VALUES (NEW.learner_id, NEW.vocabulary_id, NEW.cefr_level, NEW.context, NEW.source_platform, NEW.created_at, 1);
END;
)sql",
    /* the saved phrase an exercise item practises */ R"sql(
ALTER TABLE exercise_item ADD COLUMN phrase_id INTEGER REFERENCES user_phrase(id) ON DELETE SET NULL;
)sql",
};

}  // namespace

// A script's place in the array is its version: the entry at index 0 leads to version 1, and the
// array has 13 entries, so a fully migrated database is at version 13. The labels inside the array
// stop counting after 8, but the rule goes on: the challenges script makes version 9 and the
// phrase_id column version 13. Inserting, removing or swapping entries would make existing
// databases skip a script or run one twice. The span points at static data, so it stays valid for
// the whole run of the program.
std::span<const std::string_view> schema_migrations() {
  // The word count script fills word_count and word_day from the saved words first and creates its
  // triggers after that, so existing words count once. From then on a new word inserts a zero row
  // if none fits and adds 1 to it; a removed word subtracts 1, and rows that reach 0 are deleted.
  // A word moved from A1 to A2 subtracts under A1 and adds under A2. The comparisons use IS
  // because level, context and platform may be NULL, and `=` would never match those rows. The day
  // is created_at / 86400, so 172805 falls on day 2.
  return steps;
}

// `user_version` is an integer in the database file's header that SQLite keeps for the application
// and does not interpret. A new database has 0 there, which here means that no script has run, so
// an empty file needs no special case. The number says only how many scripts ran; it does not look
// at the tables. A database whose tables were made some other way would still report 0, and
// migrate would start at the first CREATE TABLE and fail on a name that exists.
int schema_version(connection& db) {
  auto q = db.prepare("PRAGMA user_version");
  q->step();
  // SQLite stores this value as a signed 32-bit number, so narrowing it to int loses nothing.
  return static_cast<int>(q->integer(0));
}

// Can be called on each start: a database that is up to date runs no script and gets its own
// version written again. A new database runs all the scripts it is given. One at version 8, given
// the 13 of schema_migrations, runs those at index 8 to 12, from the challenges to the phrase_id
// column, and ends at 13. A database from a newer program is refused before anything is changed.
void migrate(connection& db, std::span<const std::string_view> steps_to_apply) {
  transaction tx(db);
  int version = schema_version(db);
  // The target is the length of the list passed in, not of the built-in one. A caller that passes
  // just the first 8 scripts gets a database at version 8, and a later call with the whole list
  // carries on from there.
  int target = static_cast<int>(steps_to_apply.size());
  // Going back is not possible, since the scripts only lead forward. Without this test the loop
  // would do nothing and the lower number would then be written over the higher one; the newer
  // program would later run scripts again on tables that already have them. Equal versions pass.
  if (version > target) {
    throw sqlite_error(0, "the database has schema version " + std::to_string(version) +
                              ", newer than this program's " + std::to_string(target));
  }
  // Version `i` means that the entries below index `i` have run, so `i` is also the index of the
  // next one. Order matters because scripts build on earlier ones and on the rows already there.
  // Script 7 copies entry, level and context from the shared vocabulary into each learner's saved
  // word. Script 9 copies challenges into new tables, drops the old entries before the challenges
  // they refer to, and then renames; SQLite carries the reference to challenge_next along. Entries
  // copied there have no learner_id, which the unique index allows because SQLite treats NULLs as
  // distinct.
  for (int i = version; i < target; ++i) db.exec(steps_to_apply[static_cast<std::size_t>(i)]);
  // Pragmas take no bound values; the version is an integer we computed.
  db.exec("PRAGMA user_version = " + std::to_string(target));
  // Commit comes after the version is written. If a script throws, this line is not reached and
  // the database is not left committed halfway, with some tables made and the old number still
  // stored; the next start would then stumble over those tables. This is also why the version is
  // written once at the end and not after each script: a run from 8 to 13 that fails at the script
  // for 11 commits neither 9 nor 10.
  tx.commit();
}

}  // namespace korvel::service
