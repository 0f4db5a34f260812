// Stand-in for the threads of Swift concurrency's global executor.
#ifndef MACOS_INTERNAL_TASK_POOL_H_
#define MACOS_INTERNAL_TASK_POOL_H_

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace macos_internal {

// Runs jobs on worker threads, starting a new worker whenever none is idle, so
// that a job that blocks (the stand-in's `await`) never starves another.
// Process-wide and never destroyed.
//
// It also counts the jobs that are running outside a stand-in wait; the virtual
// clock advances only when that count is zero, which is what makes mocked time
// deterministic.
class TaskPool {
 public:
  static TaskPool& Get();

  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;

  void Submit(std::function<void()> job);

  // Brackets every blocking wait of the stand-in made from a pool thread.
  void EnterWait();
  void LeaveWait();

  // True when no job is queued and every running job is inside a wait.
  bool IsQuiescent();

  // Waits until every submitted job has finished; false when `timeout` elapsed
  // first.
  bool WaitUntilIdle(std::chrono::milliseconds timeout);

  // Called (without the pool's lock) whenever the pool may have become
  // quiescent.
  void SetQuiescenceObserver(std::function<void()> observer);

  static bool OnPoolThread();

 private:
  TaskPool() = default;
  void WorkerLoop();
  void NotifyMaybeQuiescent();

  std::mutex mutex_;
  std::condition_variable work_available_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  size_t idle_workers_ = 0;
  size_t running_ = 0;
  size_t active_ = 0;
  std::function<void()> quiescence_observer_;
};

// Marks the calling pool thread as waiting for the lifetime of the object;
// no-op elsewhere.
class ScopedWait {
 public:
  ScopedWait();
  ScopedWait(const ScopedWait&) = delete;
  ScopedWait& operator=(const ScopedWait&) = delete;
  ~ScopedWait();

 private:
  const bool on_pool_thread_;
};

}  // namespace macos_internal

#endif  // MACOS_INTERNAL_TASK_POOL_H_
