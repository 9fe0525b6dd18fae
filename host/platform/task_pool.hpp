// A small pool of worker threads: the task runtime of the bridge's long commands
// and of the asset scheme's decompression. Tasks run in the order they were
// queued, several at once; a task's exception is caught and dropped.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace korvel::platform {

class task_pool {
 public:
  explicit task_pool(unsigned threads);
  // Lets the running tasks finish, drops the queued ones and joins the threads.
  ~task_pool();
  task_pool(const task_pool&) = delete;
  task_pool& operator=(const task_pool&) = delete;

  // Queues `task`. Any thread.
  void spawn(std::function<void()> task);

 private:
  void work();

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<std::function<void()>> m_queue;
  bool m_stopping = false;
  std::vector<std::thread> m_threads;
};

}  // namespace korvel::platform
