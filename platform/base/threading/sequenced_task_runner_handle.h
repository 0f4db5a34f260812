// Stand-in for the platform's older SequencedTaskRunnerHandle, kept for callers
// of the old name of SequencedTaskRunner::GetCurrentDefault().
#ifndef BASE_THREADING_SEQUENCED_TASK_RUNNER_HANDLE_H_
#define BASE_THREADING_SEQUENCED_TASK_RUNNER_HANDLE_H_

#include "base/task/sequenced_task_runner.h"

namespace base {

class SequencedTaskRunnerHandle {
 public:
  static const scoped_refptr<SequencedTaskRunner>& Get() {
    return SequencedTaskRunner::GetCurrentDefault();
  }
  static bool IsSet() { return SequencedTaskRunner::HasCurrentDefault(); }
};

}  // namespace base

#endif  // BASE_THREADING_SEQUENCED_TASK_RUNNER_HANDLE_H_
