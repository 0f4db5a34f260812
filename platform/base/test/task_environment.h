// Stand-in for the platform's base::test::TaskEnvironment: gives a test a main
// thread with a task queue (the current default runner) and a thread pool of
// real worker threads. With TimeSource::MOCK_TIME, time stands still until the
// test advances it, and every delayed task (main thread, pool, named threads)
// follows the mock clock; RunLoop::Run() fast-forwards to the next delayed task
// when the main thread and the pool are idle. At destruction, tasks queued on
// the pool run; delayed and main-thread tasks are dropped; every runner refuses
// later tasks. Lives on the test's main thread.
#ifndef BASE_TEST_TASK_ENVIRONMENT_H_
#define BASE_TEST_TASK_ENVIRONMENT_H_

#include <atomic>
#include <memory>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/common/thread_task_queue.h"
#include "base/task/single_thread_task_runner.h"
#include "base/time/clock.h"
#include "base/time/tick_clock.h"
#include "base/time/time.h"

namespace base {

namespace internal {
class ThreadPoolImpl;
}

namespace test {

class TaskEnvironment : public internal::ThreadTaskQueue::IdleHandler {
 public:
  enum class TimeSource { DEFAULT, SYSTEM_TIME, MOCK_TIME };
  enum class MainThreadType { DEFAULT, UI, IO };
  enum class ThreadPoolExecutionMode { ASYNC, DEFAULT = ASYNC };
  enum class ThreadingMode {
    MULTIPLE_THREADS,
    MAIN_THREAD_ONLY,
    DEFAULT = MULTIPLE_THREADS
  };

  // Traits in any order, e.g. TaskEnvironment(TimeSource::MOCK_TIME,
  // MainThreadType::UI).
  template <typename... Traits>
  explicit TaskEnvironment(Traits... traits)
      : TaskEnvironment(MakeParams(traits...)) {}
  TaskEnvironment(const TaskEnvironment&) = delete;
  TaskEnvironment& operator=(const TaskEnvironment&) = delete;
  ~TaskEnvironment() override;

  scoped_refptr<SingleThreadTaskRunner> GetMainThreadTaskRunner();
  bool MainThreadIsIdle();

  // Runs main-thread and pool tasks until neither has a ready task (named
  // threads are not waited for). Does not advance mock time.
  void RunUntilIdle();
  // MOCK_TIME only: runs every task due within |delta|, in run-time order,
  // advancing the clock to each; the clock ends |delta| later.
  void FastForwardBy(TimeDelta delta);
  // MOCK_TIME only: fast-forwards until no delayed task is left.
  void FastForwardUntilNoTasksRemain();
  // MOCK_TIME only: moves the clock without running tasks.
  void AdvanceClock(TimeDelta delta);
  // Runs the main thread until QuitClosure() is run.
  void RunUntilQuit();
  RepeatingClosure QuitClosure();

  // MOCK_TIME only.
  const TickClock* GetMockTickClock() const;
  const Clock* GetMockClock() const;
  TimeTicks NowTicks() const;

  size_t GetPendingMainThreadTaskCount();
  // Zero when a task is ready; TimeDelta::Max() when none is pending.
  TimeDelta NextMainThreadPendingTaskDelay();
  bool NextTaskIsDelayed();

 private:
  struct Params {
    TimeSource time_source = TimeSource::DEFAULT;
    ThreadingMode threading_mode = ThreadingMode::MULTIPLE_THREADS;
  };
  class MockClock;

  static void Apply(Params& params, TimeSource value) {
    params.time_source = value;
  }
  static void Apply(Params& params, MainThreadType) {}
  static void Apply(Params& params, ThreadPoolExecutionMode) {}
  static void Apply(Params& params, ThreadingMode value) {
    params.threading_mode = value;
  }
  template <typename... Traits>
  static Params MakeParams(Traits... traits) {
    Params params;
    (Apply(params, traits), ...);
    return params;
  }

  explicit TaskEnvironment(Params params);

  // internal::ThreadTaskQueue::IdleHandler:
  bool OnIdle() override;

  bool PoolIsIdle();
  void PostDueTasks();
  // Advances mock time to the next delayed task if it is due by |limit|; false
  // if there is none.
  bool AdvanceToNextTask(TimeTicks limit);

  const Params params_;
  scoped_refptr<internal::ThreadTaskQueue> main_queue_;
  std::unique_ptr<internal::ThreadTaskQueue::ScopedBind> bind_;
  std::unique_ptr<MockClock> mock_clock_;
  internal::ThreadPoolImpl* thread_pool_ = nullptr;
  RepeatingClosure quit_closure_;
  std::shared_ptr<std::atomic<bool>> quit_;
};

// A TaskEnvironment without a thread pool.
class SingleThreadTaskEnvironment : public TaskEnvironment {
 public:
  template <typename... Traits>
  explicit SingleThreadTaskEnvironment(Traits... traits)
      : TaskEnvironment(ThreadingMode::MAIN_THREAD_ONLY, traits...) {}
};

}  // namespace test
}  // namespace base

#endif  // BASE_TEST_TASK_ENVIRONMENT_H_
