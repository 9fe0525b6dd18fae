// One shared state object of the application, behind its own lock.
//
// The application holds each registered state type once (see app::state<T>()).
// Rules every caller keeps:
//  - hold the lock only to copy, replace or update the value (with_lock);
//  - never take a second state's lock, run a window operation or wait for the
//    main thread while holding one;
//  - any thread may use any state.
#pragma once

#include <mutex>
#include <utility>

namespace korvel::platform {

template <typename T>
class managed_state {
 public:
  explicit managed_state(T initial) : m_value(std::move(initial)) {}
  managed_state(const managed_state&) = delete;
  managed_state& operator=(const managed_state&) = delete;

  // A copy of the value, taken under the lock.
  T get() const {
    std::lock_guard lock(m_mutex);
    return m_value;
  }

  // Replaces the value under the lock.
  void set(T value) {
    std::lock_guard lock(m_mutex);
    m_value = std::move(value);
  }

  // Runs `fn(T&)` under the lock and returns what it returns. Keep `fn` short.
  template <typename F>
  decltype(auto) with_lock(F&& fn) {
    std::lock_guard lock(m_mutex);
    return std::forward<F>(fn)(m_value);
  }

 private:
  mutable std::mutex m_mutex;
  T m_value;
};

}  // namespace korvel::platform
