// Stand-in for the platform's free PostTaskAndReplyWithResult over a
// TaskRunner.
#ifndef BASE_TASK_TASK_RUNNER_UTIL_H_
#define BASE_TASK_TASK_RUNNER_UTIL_H_

#include <utility>

#include "base/task/task_runner.h"

namespace base {

// Forwards to the member template of the same name, keeping both callbacks' value categories so
// that move-only ones can be passed as rvalues. |task_runner| is dereferenced at once and must not
// be null.
template <typename TaskCallback, typename ReplyCallback>
bool PostTaskAndReplyWithResult(TaskRunner* task_runner,
                                const Location& from_here,
                                TaskCallback&& task,
                                ReplyCallback&& reply) {
  return task_runner->PostTaskAndReplyWithResult(
      from_here, std::forward<TaskCallback>(task),
      std::forward<ReplyCallback>(reply));
}

}  // namespace base

#endif  // BASE_TASK_TASK_RUNNER_UTIL_H_
