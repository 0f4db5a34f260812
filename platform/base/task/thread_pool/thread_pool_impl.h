// Internal to the task stand-in: the thread pool behind base::ThreadPool.
// Worker threads take ready sequences by priority; a sequence runs one task at
// a time, so its tasks run in order.
#ifndef BASE_TASK_THREAD_POOL_THREAD_POOL_IMPL_H_
#define BASE_TASK_THREAD_POOL_THREAD_POOL_IMPL_H_

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/task/common/pending_task.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/single_thread_task_runner.h"
#include "base/task/single_thread_task_runner_thread_mode.h"
#include "base/task/task_traits.h"
#include "base/task/thread_pool/thread_pool_instance.h"

namespace base {

class Thread;

namespace internal {

class PoolCore;

// A sequence of the pool. Parallel tasks each get a sequence of their own that
// is no runner anyone holds, so that they have no current default runner.
class PooledSequence : public SequencedTaskRunner {
 public:
  PooledSequence(scoped_refptr<PoolCore> core,
                 const TaskTraits& traits,
                 bool parallel);

  // SequencedTaskRunner:
  bool PostDelayedTask(const Location& from_here,
                       OnceClosure task,
                       TimeDelta delay) override;
  bool RunsTasksInCurrentSequence() const override;

  uint64_t id() const { return id_; }
  bool parallel() const { return parallel_; }
  const TaskTraits& traits() const { return traits_; }

 private:
  friend class PoolCore;
  ~PooledSequence() override;

  const scoped_refptr<PoolCore> core_;
  const TaskTraits traits_;
  const bool parallel_;
  const uint64_t id_;
  // Guarded by the core's mutex.
  std::deque<PendingTask> tasks_;
  bool scheduled_ = false;
};

class PooledParallelTaskRunner : public TaskRunner {
 public:
  PooledParallelTaskRunner(scoped_refptr<PoolCore> core,
                           const TaskTraits& traits);

  bool PostDelayedTask(const Location& from_here,
                       OnceClosure task,
                       TimeDelta delay) override;

 private:
  ~PooledParallelTaskRunner() override;

  const scoped_refptr<PoolCore> core_;
  const TaskTraits traits_;
};

class PoolCore : public RefCountedThreadSafe<PoolCore>, public TaskCounter {
 public:
  explicit PoolCore(std::string name);

  void SetMaxWorkers(size_t max_workers);

  // Queues |task| on |sequence|; false when the pool no longer takes it.
  bool PostTask(scoped_refptr<PooledSequence> sequence, PendingTask task);
  bool CanPost(TaskShutdownBehavior shutdown_behavior);

  scoped_refptr<SingleThreadTaskRunner> CreateSingleThreadTaskRunner(
      const TaskTraits& traits);

  bool IsIdle();
  void WaitUntilIdle();
  // Called, on whichever thread, each time the pool becomes idle.
  void SetIdleCallback(std::function<void()> callback);

  void Shutdown();
  void Join();

  // TaskCounter (for the pool's single-thread runners):
  bool WillQueueTask(TaskShutdownBehavior shutdown_behavior) override;
  void DidFinishTask() override;

 private:
  friend class RefCountedThreadSafe<PoolCore>;
  ~PoolCore() override;

  bool CanPostLocked(TaskShutdownBehavior shutdown_behavior) const;
  void EnqueueLocked(scoped_refptr<PooledSequence> sequence);
  scoped_refptr<PooledSequence> TakeReadySequenceLocked();
  size_t ReadySequenceCountLocked() const;
  // Returns the idle callback to run (outside the lock) when the pool became
  // idle.
  std::function<void()> FinishTasksLocked(size_t count);
  void WorkerMain();

  const std::string name_;
  std::mutex mutex_;
  std::condition_variable work_cv_;
  std::condition_variable idle_cv_;
  // Ready sequences, one queue per priority (index = TaskPriority).
  std::deque<scoped_refptr<PooledSequence>> ready_[3];
  // Tasks queued or running, in sequences and on the single-thread runners.
  size_t pending_tasks_ = 0;
  size_t idle_workers_ = 0;
  size_t max_workers_;
  std::vector<std::thread> workers_;
  std::vector<std::unique_ptr<Thread>> dedicated_threads_;
  std::function<void()> idle_callback_;
  bool shutdown_started_ = false;
  bool joining_ = false;
  bool stop_workers_ = false;
};

class ThreadPoolImpl : public ThreadPoolInstance {
 public:
  explicit ThreadPoolImpl(std::string_view name);
  ~ThreadPoolImpl() override;

  // ThreadPoolInstance:
  void Start(const InitParams& init_params) override;
  void Shutdown() override;
  void FlushForTesting() override;
  void JoinForTesting() override;

  scoped_refptr<TaskRunner> CreateTaskRunner(const TaskTraits& traits);
  scoped_refptr<SequencedTaskRunner> CreateSequencedTaskRunner(
      const TaskTraits& traits);
  scoped_refptr<SingleThreadTaskRunner> CreateSingleThreadTaskRunner(
      const TaskTraits& traits);

  PoolCore* core() { return core_.get(); }

 private:
  scoped_refptr<PoolCore> core_;
  bool joined_ = false;
};

}  // namespace internal
}  // namespace base

#endif  // BASE_TASK_THREAD_POOL_THREAD_POOL_IMPL_H_
