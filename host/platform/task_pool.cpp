/*
 * Workers share one queue under a mutex and sleep on a condition variable until a task or the stop
 * flag arrives.
 */
#include "platform/task_pool.hpp"

namespace korvel::platform {

task_pool::task_pool(unsigned threads) {
  // Without at least one worker, queued tasks would never run.
  if (threads == 0) threads = 1;
  for (unsigned i = 0; i < threads; ++i) m_threads.emplace_back([this] { work(); });
}

task_pool::~task_pool() {
  {
    // Setting the flag under the lock keeps a worker from missing the wake-up between its check
    // and its sleep.
    std::lock_guard lock(m_mutex);
    m_stopping = true;
    m_queue.clear();
  }
  m_wake.notify_all();
  for (auto& thread : m_threads) thread.join();
}

void task_pool::spawn(std::function<void()> task) {
  {
    std::lock_guard lock(m_mutex);
    m_queue.push_back(std::move(task));
  }
  m_wake.notify_one();
}

void task_pool::work() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
      if (m_stopping) return;
      // The task is moved out so that it runs unlocked and may itself call spawn.
      task = std::move(m_queue.front());
      m_queue.pop_front();
    }
    try {
      task();
    } catch (...) {
      // A task's failure stays inside the task; the pool keeps serving.
    }
  }
}

}  // namespace korvel::platform
