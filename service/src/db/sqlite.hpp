#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// A thin RAII layer over SQLite's C interface. Values always travel as bound
// parameters (":name"); SQL text never holds them.
namespace korvel::service {

class sqlite_error : public std::runtime_error {
 public:
  sqlite_error(int code, const std::string& message) : std::runtime_error(message), m_code(code) {}
  int code() const { return m_code; }
  // Whether another connection (another process, say) held the database past the wait.
  bool is_busy() const;

 private:
  int m_code;
};

class statement {
 public:
  statement(sqlite3* db, std::string_view sql);
  ~statement();
  statement(const statement&) = delete;
  statement& operator=(const statement&) = delete;

  statement& bind(std::string_view name, std::string_view value);
  statement& bind(std::string_view name, const char* value) { return bind(name, std::string_view(value)); }
  statement& bind(std::string_view name, std::int64_t value);
  statement& bind(std::string_view name, int value) { return bind(name, static_cast<std::int64_t>(value)); }
  statement& bind(std::string_view name, std::nullopt_t);
  template <typename T>
  statement& bind(std::string_view name, const std::optional<T>& value) {
    return value ? bind(name, *value) : bind(name, std::nullopt);
  }

  // Moves to the next row: true while there is one.
  bool step();
  // Runs a statement that returns no rows.
  void run();

  bool is_null(int column) const;
  std::string text(int column) const;
  std::optional<std::string> optional_text(int column) const;
  std::int64_t integer(int column) const;
  std::optional<std::int64_t> optional_integer(int column) const;

  void reset();
  const std::string& sql() const { return m_sql; }

 private:
  int index_of(std::string_view name) const;

  sqlite3* m_db;
  sqlite3_stmt* m_stmt = nullptr;
  std::string m_sql;
};

class connection;

// A prepared statement borrowed from its connection's cache; it is reset and given
// back when this handle ends, so a half-read result never keeps a read open.
class query {
 public:
  query(connection& owner, std::unique_ptr<statement> stmt) : m_owner(&owner), m_stmt(std::move(stmt)) {}
  query(query&&) = default;
  ~query();

  statement& operator*() { return *m_stmt; }
  statement* operator->() { return m_stmt.get(); }

 private:
  connection* m_owner;
  std::unique_ptr<statement> m_stmt;
};

// One database connection, used by one thread at a time. Opens the file with a busy
// timeout, foreign keys on and, for files, write-ahead logging.
class connection {
 public:
  explicit connection(const std::string& path);
  ~connection();
  connection(const connection&) = delete;
  connection& operator=(const connection&) = delete;

  query prepare(std::string_view sql);
  // Runs SQL without values (schema steps, pragmas, transaction control).
  void exec(std::string_view sql);

  std::int64_t changes() const;
  bool in_transaction() const;
  // How long a statement waits for a database another connection holds before it fails busy.
  void set_busy_wait(int milliseconds);
  static constexpr int default_busy_wait_ms = 5000;
  sqlite3* handle() { return m_db; }

 private:
  friend class query;
  void give_back(std::unique_ptr<statement> stmt);

  sqlite3* m_db = nullptr;
  std::map<std::string, std::unique_ptr<statement>, std::less<>> m_cache;
};

// BEGIN on construction; rolls back on destruction unless committed. Writes use the
// immediate kind, which takes the write lock up front instead of failing half-way.
class transaction {
 public:
  enum class kind { deferred, immediate };
  explicit transaction(connection& db, kind k = kind::immediate);
  ~transaction();
  transaction(const transaction&) = delete;
  transaction& operator=(const transaction&) = delete;

  void commit();

 private:
  connection& m_db;
  bool m_done = false;
};

}  // namespace korvel::service
