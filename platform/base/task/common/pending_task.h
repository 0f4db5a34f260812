// Internal to the task stand-in: a task waiting in a queue.
#ifndef BASE_TASK_COMMON_PENDING_TASK_H_
#define BASE_TASK_COMMON_PENDING_TASK_H_

#include "base/functional/callback.h"
#include "base/location.h"
#include "base/task/task_traits.h"

namespace base {
namespace internal {

struct PendingTask {
  Location posted_from;
  OnceClosure task;
  TaskShutdownBehavior shutdown_behavior =
      TaskShutdownBehavior::SKIP_ON_SHUTDOWN;
};

// Counts the tasks of a group of queues so that their owner can wait until none
// is left.
class TaskCounter {
 public:
  // Returns false when the group no longer takes tasks.
  virtual bool WillQueueTask(TaskShutdownBehavior shutdown_behavior) = 0;
  // After a counted task ran or was dropped.
  virtual void DidFinishTask() = 0;

 protected:
  virtual ~TaskCounter() = default;
};

}  // namespace internal
}  // namespace base

#endif  // BASE_TASK_COMMON_PENDING_TASK_H_
