#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

// A cache that keeps at most a fixed number of values, dropping the one least recently used
// when a new one would exceed it. Values are handed out shared, so one still in use stays whole
// after the cache dropped it. Safe to use from several threads.
namespace korvel::analysis {

template <typename Key, typename Value>
class recent_cache {
 public:
  explicit recent_cache(std::size_t capacity) : m_capacity(capacity < 1 ? 1 : capacity) {}

  // The value kept under `key`, now the most recently used; null when none is kept.
  std::shared_ptr<const Value> find(const Key& key) {
    std::lock_guard lock(m_mutex);
    auto found = m_index.find(key);
    if (found == m_index.end()) return nullptr;
    m_recent.splice(m_recent.begin(), m_recent, found->second);
    return found->second->second;
  }

  // Keeps `value` under `key` and gives it back; a value already kept under `key` (read by
  // another thread meanwhile) stays and is given instead.
  std::shared_ptr<const Value> keep(const Key& key, Value value) {
    std::lock_guard lock(m_mutex);
    if (auto found = m_index.find(key); found != m_index.end()) {
      m_recent.splice(m_recent.begin(), m_recent, found->second);
      return found->second->second;
    }
    m_recent.emplace_front(key, std::make_shared<const Value>(std::move(value)));
    m_index.emplace(key, m_recent.begin());
    if (m_recent.size() > m_capacity) {
      m_index.erase(m_recent.back().first);
      m_recent.pop_back();
    }
    return m_recent.front().second;
  }

  std::size_t size() const {
    std::lock_guard lock(m_mutex);
    return m_recent.size();
  }

 private:
  using entry = std::pair<Key, std::shared_ptr<const Value>>;
  std::size_t m_capacity;
  mutable std::mutex m_mutex;
  std::list<entry> m_recent;  // most recently used first
  std::map<Key, typename std::list<entry>::iterator> m_index;
};

}  // namespace korvel::analysis
