/*
 * Wraps SQLite connections, prepared statements and transactions so that failures surface as
 * sqlite_error and handles are released by destructors. A connection lends statements out as query
 * handles: a caller binds, steps and reads columns, and the ending handle puts the statement back
 * in the connection's cache under its SQL text. A query or transaction refers back to its
 * connection, which therefore has to outlive both.
 */
#include "db/sqlite.hpp"

#include <sqlite3.h>

#include <iostream>

namespace korvel::service {

namespace {

[[noreturn]] void fail(sqlite3* db, int code, std::string_view what) {
  throw sqlite_error(code, std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code)));
}

}  // namespace

bool sqlite_error::is_busy() const {
  // Extended result codes keep the primary code in the low byte: 517 (SQLITE_BUSY_SNAPSHOT) & 0xff
  // is 5, SQLITE_BUSY.
  int primary = m_code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

statement::statement(sqlite3* db, std::string_view sql) : m_db(db), m_sql(sql) {
  int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr);
  if (rc != SQLITE_OK) fail(db, rc, "cannot prepare \"" + m_sql + "\"");
}

statement::~statement() {
  sqlite3_finalize(m_stmt);
}

int statement::index_of(std::string_view name) const {
  // SQLite needs a NUL-terminated name, which a string_view doesn't promise. The name includes its
  // prefix, as in ":id".
  std::string key(name);
  int index = sqlite3_bind_parameter_index(m_stmt, key.c_str());
  if (index == 0) throw sqlite_error(SQLITE_RANGE, "no parameter " + key + " in \"" + m_sql + "\"");
  return index;
}

statement& statement::bind(std::string_view name, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's text may end
  // before the statement runs.
  int rc = sqlite3_bind_text(m_stmt, index_of(name), value.data(), static_cast<int>(value.size()),
                             SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) fail(m_db, rc, "cannot bind");
  return *this;
}

statement& statement::bind(std::string_view name, std::int64_t value) {
  int rc = sqlite3_bind_int64(m_stmt, index_of(name), value);
  if (rc != SQLITE_OK) fail(m_db, rc, "cannot bind");
  return *this;
}

statement& statement::bind(std::string_view name, std::nullopt_t) {
  int rc = sqlite3_bind_null(m_stmt, index_of(name));
  if (rc != SQLITE_OK) fail(m_db, rc, "cannot bind");
  return *this;
}

bool statement::step() {
  int rc = sqlite3_step(m_stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // fail never returns, so this path needs no return value.
  fail(m_db, rc, "cannot run \"" + m_sql + "\"");
}

void statement::run() {
  while (step()) {
  }
}

bool statement::is_null(int column) const {
  return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

std::string statement::text(int column) const {
  // The text is fetched before its size, because this call may convert the value to UTF-8 and so
  // change the byte count. A NULL column gives a null pointer and reads as an empty string;
  // optional_text keeps the two apart.
  auto data = sqlite3_column_text(m_stmt, column);
  auto size = sqlite3_column_bytes(m_stmt, column);
  return data ? std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size))
              : std::string();
}

std::optional<std::string> statement::optional_text(int column) const {
  if (is_null(column)) return std::nullopt;
  return text(column);
}

std::int64_t statement::integer(int column) const {
  // NULL reads as 0 here; use optional_integer where that difference matters.
  return sqlite3_column_int64(m_stmt, column);
}

std::optional<std::int64_t> statement::optional_integer(int column) const {
  if (is_null(column)) return std::nullopt;
  return integer(column);
}

void statement::reset() {
  // The result is ignored because it only repeats the error of the last step, which step() has
  // already thrown.
  sqlite3_reset(m_stmt);
  // Bindings survive a reset, so without this the next borrower could run with the previous one's
  // values.
  sqlite3_clear_bindings(m_stmt);
}

query::~query() {
  // A moved-from handle holds no statement and has nothing to return.
  if (m_stmt) m_owner->give_back(std::move(m_stmt));
}

connection::connection(const std::string& path) {
  int rc = sqlite3_open_v2(path.c_str(), &m_db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite can hand out a handle even when opening fails. The message is copied before the close
    // frees it, and the close happens here because the destructor doesn't run for a constructor
    // that throws.
    std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
    sqlite3_close(m_db);
    m_db = nullptr;
    throw sqlite_error(rc, "cannot open " + path + ": " + message);
  }
  set_busy_wait(default_busy_wait_ms);
  exec("PRAGMA foreign_keys = ON");
  if (path != ":memory:") {
    exec("PRAGMA journal_mode = WAL");
    exec("PRAGMA synchronous = NORMAL");
  }
}

connection::~connection() {
  // Cached statements must be finalized first: sqlite3_close refuses to close a connection that
  // still has some.
  m_cache.clear();
  sqlite3_close(m_db);
}

query connection::prepare(std::string_view sql) {
  auto found = m_cache.find(sql);
  if (found != m_cache.end()) {
    // The statement leaves the cache while in use, so two live queries with the same SQL never
    // share a cursor or bindings; the second one prepares its own.
    auto stmt = std::move(found->second);
    m_cache.erase(found);
    return query(*this, std::move(stmt));
  }
  return query(*this, std::make_unique<statement>(m_db, sql));
}

void connection::give_back(std::unique_ptr<statement> stmt) {
  stmt->reset();
  // Copied out first, since the statement that owns this text is moved in the next call.
  auto key = stmt->sql();
  // If an equal statement was returned earlier, try_emplace leaves that entry alone and the one
  // given here is destroyed on return.
  m_cache.try_emplace(std::move(key), std::move(stmt));
}

void connection::exec(std::string_view sql) {
  std::string text(sql);
  char* message = nullptr;
  int rc = sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    std::string what = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    throw sqlite_error(rc, what);
  }
}

std::int64_t connection::changes() const {
  return sqlite3_changes64(m_db);
}

void connection::set_busy_wait(int milliseconds) {
  sqlite3_busy_timeout(m_db, milliseconds);
}

bool connection::in_transaction() const {
  // SQLite switches autocommit off between BEGIN and the end of the transaction, so 0 means one is
  // open.
  return sqlite3_get_autocommit(m_db) == 0;
}

transaction::transaction(connection& db, kind k) : m_db(db) {
  m_db.exec(k == kind::immediate ? "BEGIN IMMEDIATE" : "BEGIN");
}

transaction::~transaction() {
  if (m_done) return;
  // An exception must not escape a destructor, which may already be running because of another
  // one, so the failure is only logged.
  try {
    m_db.exec("ROLLBACK");
  } catch (const std::exception& e) {
    std::cerr << "korvel-service: rollback failed: " << e.what() << "\n";
  }
}

void transaction::commit() {
  if (m_done) throw std::logic_error("the transaction has already ended");
  m_db.exec("COMMIT");
  // Set only after COMMIT succeeds; if it throws, for instance because the database is busy, the
  // destructor still rolls back.
  m_done = true;
}

}  // namespace korvel::service
