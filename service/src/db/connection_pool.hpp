#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "db/sqlite.hpp"

namespace korvel::service {

// Connections to one database file. A request borrows one for its whole run, so each
// connection is used by one thread at a time; idle ones are kept for the next request.
class connection_pool {
 public:
  explicit connection_pool(std::string path);

  class lease {
   public:
    lease(connection_pool& pool, std::unique_ptr<connection> db) : m_pool(&pool), m_db(std::move(db)) {}
    lease(lease&&) = default;
    ~lease();
    connection& operator*() { return *m_db; }
    connection* operator->() { return m_db.get(); }

   private:
    connection_pool* m_pool;
    std::unique_ptr<connection> m_db;
  };

  lease acquire();
  const std::string& path() const { return m_path; }

 private:
  static constexpr std::size_t max_idle = 16;

  std::string m_path;
  std::mutex m_mutex;
  std::vector<std::unique_ptr<connection>> m_idle;
};

}  // namespace korvel::service
