/*
 * Runs jobs on detached worker threads and reports when all of them are waiting. Two counters
 * under one mutex drive this: running_ covers a job from start to finish, while active_ also drops
 * during a bracketed wait. When active_ reaches zero with an empty queue, the observer is called
 * without the lock.
 */
#include "macos/internal/task_pool.h"

#include <thread>
#include <utility>

namespace macos_internal {

namespace {
// Initial-exec: no dynamic TLS block when the frameworks sit in a library
// loaded with dlopen.
[[gnu::tls_model("initial-exec")]] thread_local bool g_on_pool_thread = false;
}  // namespace

TaskPool& TaskPool::Get() {
  // Leaked: workers may still be parked on it while the process exits.
  static TaskPool* pool = new TaskPool();
  return *pool;
}

void TaskPool::Submit(std::function<void()> job) {
  std::lock_guard<std::mutex> lock(mutex_);
  jobs_.push_back(std::move(job));
  // A notified worker counts as idle until it takes its job, so the count is compared with the
  // whole queue. With one parked worker, two quick submissions see 1 >= 1, which notifies, then 1
  // >= 2, which starts a thread.
  if (idle_workers_ >= jobs_.size()) {
    work_available_.notify_one();
    return;
  }
  std::thread([this] { WorkerLoop(); }).detach();
}

void TaskPool::WorkerLoop() {
  g_on_pool_thread = true;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    ++idle_workers_;
    work_available_.wait(lock, [this] { return !jobs_.empty(); });
    --idle_workers_;
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    ++running_;
    ++active_;
    lock.unlock();
    job();
    // Destroys the job's captures while unlocked, since their destructors may submit work, and
    // before the job counts as finished.
    job = nullptr;
    lock.lock();
    --running_;
    --active_;
    if (running_ == 0 && jobs_.empty()) {
      idle_.notify_all();
    }
    if (active_ == 0 && jobs_.empty() && quiescence_observer_) {
      lock.unlock();
      NotifyMaybeQuiescent();
      lock.lock();
    }
  }
}

void TaskPool::EnterWait() {
  bool quiescent;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    --active_;
    quiescent = active_ == 0 && jobs_.empty() && quiescence_observer_;
  }
  if (quiescent) {
    NotifyMaybeQuiescent();
  }
}

void TaskPool::LeaveWait() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++active_;
}

bool TaskPool::IsQuiescent() {
  std::lock_guard<std::mutex> lock(mutex_);
  return active_ == 0 && jobs_.empty();
}

bool TaskPool::WaitUntilIdle(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  return idle_.wait_for(lock, timeout,
                        [this] { return running_ == 0 && jobs_.empty(); });
}

void TaskPool::SetQuiescenceObserver(std::function<void()> observer) {
  std::lock_guard<std::mutex> lock(mutex_);
  quiescence_observer_ = std::move(observer);
}

// The pool may have become busy again since the caller let go of the lock, so the observer has to
// check IsQuiescent itself.
void TaskPool::NotifyMaybeQuiescent() {
  std::function<void()> observer;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    observer = quiescence_observer_;
  }
  if (observer) {
    observer();
  }
}

bool TaskPool::OnPoolThread() {
  return g_on_pool_thread;
}

ScopedWait::ScopedWait() : on_pool_thread_(TaskPool::OnPoolThread()) {
  if (on_pool_thread_) {
    TaskPool::Get().EnterWait();
  }
}

ScopedWait::~ScopedWait() {
  if (on_pool_thread_) {
    TaskPool::Get().LeaveWait();
  }
}

}  // namespace macos_internal
