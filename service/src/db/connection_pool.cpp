#include "db/connection_pool.hpp"

namespace korvel::service {

connection_pool::connection_pool(std::string path) : m_path(std::move(path)) {}

connection_pool::lease connection_pool::acquire() {
  {
    std::lock_guard lock(m_mutex);
    if (!m_idle.empty()) {
      auto db = std::move(m_idle.back());
      m_idle.pop_back();
      return lease(*this, std::move(db));
    }
  }
  return lease(*this, std::make_unique<connection>(m_path));
}

connection_pool::lease::~lease() {
  // A connection left inside a transaction is not handed to the next request.
  if (!m_db || m_db->in_transaction()) return;
  std::lock_guard lock(m_pool->m_mutex);
  if (m_pool->m_idle.size() < max_idle) m_pool->m_idle.push_back(std::move(m_db));
}

}  // namespace korvel::service
