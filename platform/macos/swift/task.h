// Stand-in for Swift concurrency's unstructured `Task` and `Task.sleep`.
#ifndef MACOS_SWIFT_TASK_H_
#define MACOS_SWIFT_TASK_H_

#include <functional>
#include <memory>

#include "macos/swift/continuous_clock.h"
#include "macos/swift/result.h"

namespace macos_internal {
struct TaskState;
}

namespace swift {

// A handle of a task running on the system's task pool. `await` is a blocking
// wait here, made on a thread of its own, so awaiting never starves other
// tasks.
class Task {
 public:
  // `Task { operation() }`: starts at once.
  explicit Task(std::function<void()> operation);
  Task(const Task&) = default;
  Task& operator=(const Task&) = default;
  ~Task();

  void cancel() const;
  bool isCancelled() const;
  // `_ = await task.value`: waits until the operation has returned. Awaiting
  // does not cancel.
  void value() const;

  // `Task.isCancelled`: whether the calling task has been cancelled (false
  // outside a task).
  static bool currentIsCancelled();

  // `try await Task.sleep(for:tolerance:clock:)`: throws `CancellationError`
  // when the calling task is or becomes cancelled.
  static Result<void> sleep(ContinuousClock::Duration duration,
                            ContinuousClock::Duration tolerance,
                            const ContinuousClock& clock);

 private:
  std::shared_ptr<macos_internal::TaskState> state_;
};

}  // namespace swift

#endif  // MACOS_SWIFT_TASK_H_
