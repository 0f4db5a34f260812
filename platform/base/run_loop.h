// Stand-in for the platform's RunLoop: runs the current thread's tasks until
// quit (or until idle). Quit() and QuitClosure() may be used from any thread;
// quitting before Run() makes Run() return at once.
#ifndef BASE_RUN_LOOP_H_
#define BASE_RUN_LOOP_H_

#include <atomic>
#include <memory>

#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"

namespace base {

namespace internal {
class ThreadTaskQueue;
}

class RunLoop {
 public:
  enum class Type { kDefault, kNestableTasksAllowed };

  // Needs a thread with a task queue: a TaskEnvironment's main thread or a
  // base::Thread.
  explicit RunLoop(Type type = Type::kDefault);
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;
  ~RunLoop();

  // Runs tasks until Quit(). Under a mock-time TaskEnvironment, time is
  // fast-forwarded to the next delayed task whenever the main thread and the
  // thread pool are idle.
  void Run(const Location& location = Location::Current());
  // Runs the tasks ready now (and those they post) and returns when none is
  // left.
  void RunUntilIdle();

  bool AnyQuitCalled() const;
  void Quit();
  void QuitWhenIdle();
  RepeatingClosure QuitClosure();
  RepeatingClosure QuitWhenIdleClosure();

  // For tests: while it lives, a Run() on this thread that lasts longer than
  // |timeout| of real time runs |on_timeout| and returns.
  class ScopedRunTimeoutForTest {
   public:
    ScopedRunTimeoutForTest(TimeDelta timeout, RepeatingClosure on_timeout);
    ScopedRunTimeoutForTest(const ScopedRunTimeoutForTest&) = delete;
    ScopedRunTimeoutForTest& operator=(const ScopedRunTimeoutForTest&) = delete;
    ~ScopedRunTimeoutForTest();

    TimeDelta timeout() const { return timeout_; }
    const RepeatingClosure& on_timeout() const { return on_timeout_; }

   private:
    const TimeDelta timeout_;
    const RepeatingClosure on_timeout_;
    const ScopedRunTimeoutForTest* const previous_;
  };

  static bool IsRunningOnCurrentThread();
  static bool IsNestedOnCurrentThread();
  static void QuitCurrentWhenIdleDeprecated();
  static RepeatingClosure QuitCurrentWhenIdleClosureDeprecated();

 private:
  struct State;

  std::shared_ptr<State> state_;
};

}  // namespace base

#endif  // BASE_RUN_LOOP_H_
