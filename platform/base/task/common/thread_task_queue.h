// Internal to the task stand-in: the task queue of a thread that runs its own
// loop (a test's main thread, a base::Thread, a thread-pool thread bound to one
// runner). It is that thread's SingleThreadTaskRunner and what RunLoop runs.
#ifndef BASE_TASK_COMMON_THREAD_TASK_QUEUE_H_
#define BASE_TASK_COMMON_THREAD_TASK_QUEUE_H_

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

#include "base/task/common/pending_task.h"
#include "base/task/single_thread_task_runner.h"
#include "base/threading/platform_thread.h"

namespace base {
namespace internal {

class ThreadTaskQueue : public SingleThreadTaskRunner {
 public:
  // Called by RunLoop::Run on the bound thread when no task is ready. Returns
  // true when it made progress (for example, advanced mock time so that a
  // delayed task became due).
  class IdleHandler {
   public:
    virtual bool OnIdle() = 0;

   protected:
    virtual ~IdleHandler() = default;
  };

  // Binds |queue| to the current thread for the scope: it becomes the thread's
  // default runner and the queue RunLoop runs.
  class ScopedBind {
   public:
    explicit ScopedBind(scoped_refptr<ThreadTaskQueue> queue);
    ScopedBind(const ScopedBind&) = delete;
    ScopedBind& operator=(const ScopedBind&) = delete;
    ~ScopedBind();

   private:
    scoped_refptr<ThreadTaskQueue> queue_;
    ThreadTaskQueue* previous_;
    SingleThreadTaskRunner::CurrentDefaultHandle handle_;
  };

  // |counter|, if given, counts this queue's tasks and must outlive it.
  explicit ThreadTaskQueue(TaskCounter* counter = nullptr);

  // The queue bound to the current thread, or null.
  static ThreadTaskQueue* GetCurrent();

  // SingleThreadTaskRunner:
  bool PostDelayedTask(const Location& from_here,
                       OnceClosure task,
                       TimeDelta delay) override;
  bool RunsTasksInCurrentSequence() const override;

  // On the bound thread. Runs the oldest ready task; false when there was none.
  bool RunOneTask();
  bool HasReadyTasks();
  size_t ReadyTaskCount();

  // Waits until a task is ready or Wakeup() was called after |seen_generation|
  // was read. With a |deadline| (on the real clock), returns false if it passed
  // first.
  uint64_t WakeGeneration();
  bool WaitForWork(uint64_t seen_generation,
                   std::optional<std::chrono::steady_clock::time_point>
                       deadline = std::nullopt);
  // Thread-safe.
  void Wakeup();

  // Refuses further tasks and drops the queued ones.
  void Shutdown();

  void set_idle_handler(IdleHandler* handler) { idle_handler_ = handler; }
  IdleHandler* idle_handler() const { return idle_handler_; }

 private:
  ~ThreadTaskQueue() override;

  TaskCounter* const counter_;
  std::atomic<PlatformThreadId> thread_id_{kInvalidThreadId};
  IdleHandler* idle_handler_ = nullptr;

  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<PendingTask> tasks_;
  uint64_t generation_ = 0;
  bool accepting_ = true;
};

}  // namespace internal
}  // namespace base

#endif  // BASE_TASK_COMMON_THREAD_TASK_QUEUE_H_
