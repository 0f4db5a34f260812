// Stand-in for the platform's SingleThreadTaskRunnerThreadMode.
#ifndef BASE_TASK_SINGLE_THREAD_TASK_RUNNER_THREAD_MODE_H_
#define BASE_TASK_SINGLE_THREAD_TASK_RUNNER_THREAD_MODE_H_

namespace base {

// Every pool single-thread runner has a thread of its own here; both modes
// behave as DEDICATED.
enum class SingleThreadTaskRunnerThreadMode { SHARED, DEDICATED };

}  // namespace base

#endif  // BASE_TASK_SINGLE_THREAD_TASK_RUNNER_THREAD_MODE_H_
