// Stand-in for the platform's SingleThreadTaskExecutor: gives the current thread (a program's main
// thread) a task queue that RunLoop runs, as its default task runner.
#ifndef BASE_TASK_SINGLE_THREAD_TASK_EXECUTOR_H_
#define BASE_TASK_SINGLE_THREAD_TASK_EXECUTOR_H_

#include "base/memory/scoped_refptr.h"
#include "base/message_loop/message_pump_type.h"
#include "base/task/common/thread_task_queue.h"
#include "base/task/single_thread_task_runner.h"

namespace base {

class SingleThreadTaskExecutor {
 public:
  explicit SingleThreadTaskExecutor(MessagePumpType type = MessagePumpType::DEFAULT);
  SingleThreadTaskExecutor(const SingleThreadTaskExecutor&) = delete;
  SingleThreadTaskExecutor& operator=(const SingleThreadTaskExecutor&) = delete;
  // Tasks still queued are dropped; later posts are refused.
  ~SingleThreadTaskExecutor();

  scoped_refptr<SingleThreadTaskRunner> task_runner() const { return queue_; }

 private:
  scoped_refptr<internal::ThreadTaskQueue> queue_;
  internal::ThreadTaskQueue::ScopedBind bind_;
};

}  // namespace base

#endif  // BASE_TASK_SINGLE_THREAD_TASK_EXECUTOR_H_
