// Stand-in for the platform's base::ThreadPool: posts tasks to the process's
// thread pool and makes runners on it. Needs a pool (ThreadPoolInstance, or a
// TaskEnvironment in tests).
#ifndef BASE_TASK_THREAD_POOL_H_
#define BASE_TASK_THREAD_POOL_H_

#include <utility>

#include "base/functional/callback.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/single_thread_task_runner.h"
#include "base/task/single_thread_task_runner_thread_mode.h"
#include "base/task/task_runner.h"
#include "base/task/task_traits.h"
#include "base/time/time.h"

namespace base {

// A static front for the installed pool. Overloads without traits fill in default ones, and plain
// posts become delayed posts with zero delay, so they end in the out-of-line functions, which
// CHECK that a pool exists.
class ThreadPool {
 public:
  ThreadPool() = delete;

  // The two overloads differ in argument count, so the {} passed on can only stand for TaskTraits
  // and this can't call itself.
  static bool PostTask(const Location& from_here, OnceClosure task) {
    return PostTask(from_here, {}, std::move(task));
  }
  static bool PostTask(const Location& from_here,
                       const TaskTraits& traits,
                       OnceClosure task) {
    // TimeDelta() is zero, which isn't positive, so the runner queues the task at once instead of
    // giving it to the DelayedTaskManager.
    return PostDelayedTask(from_here, traits, std::move(task), TimeDelta());
  }
  static bool PostDelayedTask(const Location& from_here,
                              OnceClosure task,
                              TimeDelta delay) {
    return PostDelayedTask(from_here, {}, std::move(task), delay);
  }
  // Returns false when the pool refuses the task, for instance one without BLOCK_SHUTDOWN after
  // shutdown has begun. Each call gets its own runner, so two posts have no order between them,
  // even with equal traits.
  static bool PostDelayedTask(const Location& from_here,
                              const TaskTraits& traits,
                              OnceClosure task,
                              TimeDelta delay);

  static bool PostTaskAndReply(const Location& from_here,
                               OnceClosure task,
                               OnceClosure reply) {
    return PostTaskAndReply(from_here, {}, std::move(task), std::move(reply));
  }
  // The task goes to the pool and the reply back to the sequence that posted it, so the caller
  // must be on a sequence that can still take tasks.
  static bool PostTaskAndReply(const Location& from_here,
                               const TaskTraits& traits,
                               OnceClosure task,
                               OnceClosure reply) {
    return CreateTaskRunner(traits)->PostTaskAndReply(
        from_here, std::move(task), std::move(reply));
  }

  template <typename TaskCallback, typename ReplyCallback>
  static bool PostTaskAndReplyWithResult(const Location& from_here,
                                         TaskCallback&& task,
                                         ReplyCallback&& reply) {
    return PostTaskAndReplyWithResult(from_here, {},
                                      std::forward<TaskCallback>(task),
                                      std::forward<ReplyCallback>(reply));
  }
  // The task's return value becomes the reply's argument: a task returning 42 leads to a reply
  // called with 42. Forwarding lets move-only callbacks such as OnceCallback be moved through both
  // overloads.
  template <typename TaskCallback, typename ReplyCallback>
  static bool PostTaskAndReplyWithResult(const Location& from_here,
                                         const TaskTraits& traits,
                                         TaskCallback&& task,
                                         ReplyCallback&& reply) {
    return CreateTaskRunner(traits)->PostTaskAndReplyWithResult(
        from_here, std::forward<TaskCallback>(task),
        std::forward<ReplyCallback>(reply));
  }

  // Tasks may run in parallel, in any order.
  static scoped_refptr<TaskRunner> CreateTaskRunner(const TaskTraits& traits);
  // Tasks run one at a time, in posting order.
  static scoped_refptr<SequencedTaskRunner> CreateSequencedTaskRunner(
      const TaskTraits& traits);
  static scoped_refptr<SingleThreadTaskRunner> CreateSingleThreadTaskRunner(
      const TaskTraits& traits,
      SingleThreadTaskRunnerThreadMode thread_mode =
          SingleThreadTaskRunnerThreadMode::SHARED);
  static scoped_refptr<SequencedTaskRunner> CreateUpdateableSequencedTaskRunner(
      const TaskTraits& traits) {
    return CreateSequencedTaskRunner(traits);
  }
};

}  // namespace base

#endif  // BASE_TASK_THREAD_POOL_H_
