// Stand-in plumbing of Swift task cancellation for the stand-in's waits.
#ifndef MACOS_INTERNAL_CANCELLATION_H_
#define MACOS_INTERNAL_CANCELLATION_H_

#include <functional>
#include <memory>

namespace macos_internal {

struct TaskState;

// The task whose body runs on this thread, or null outside a task.
TaskState* CurrentTask();
bool CurrentTaskIsCancelled();

// For its lifetime, cancelling the current task (if any) calls `on_cancel`
// (Swift's `withTaskCancellationHandler`). `on_cancel` must only lock and
// notify; it may run after the scope ends, so it must own what it touches.
class ScopedCancellationHandler {
 public:
  explicit ScopedCancellationHandler(std::function<void()> on_cancel);
  ScopedCancellationHandler(const ScopedCancellationHandler&) = delete;
  ScopedCancellationHandler& operator=(const ScopedCancellationHandler&) =
      delete;
  ~ScopedCancellationHandler();

 private:
  TaskState* const task_;
};

}  // namespace macos_internal

#endif  // MACOS_INTERNAL_CANCELLATION_H_
