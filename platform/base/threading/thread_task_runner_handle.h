// Stand-in for the platform's older ThreadTaskRunnerHandle, kept for callers of
// the old name of SingleThreadTaskRunner::GetCurrentDefault().
#ifndef BASE_THREADING_THREAD_TASK_RUNNER_HANDLE_H_
#define BASE_THREADING_THREAD_TASK_RUNNER_HANDLE_H_

#include "base/task/single_thread_task_runner.h"

namespace base {

class ThreadTaskRunnerHandle {
 public:
  static const scoped_refptr<SingleThreadTaskRunner>& Get() {
    return SingleThreadTaskRunner::GetCurrentDefault();
  }
  static bool IsSet() { return SingleThreadTaskRunner::HasCurrentDefault(); }
};

}  // namespace base

#endif  // BASE_THREADING_THREAD_TASK_RUNNER_HANDLE_H_
