#include "content/public/test/test_utils.h"

#include "base/check.h"
#include "base/run_loop.h"
#include "base/task/common/thread_task_queue.h"
#include "base/task/thread_pool/thread_pool_instance.h"

namespace content {

void RunAllTasksUntilIdle() {
  base::internal::ThreadTaskQueue* const queue =
      base::internal::ThreadTaskQueue::GetCurrent();
  CHECK(queue) << "RunAllTasksUntilIdle needs a thread with a task queue";
  // Once the pool is flushed only this thread can give it more work, so both
  // are idle when the flush left nothing ready here.
  do {
    base::RunLoop().RunUntilIdle();
    if (base::ThreadPoolInstance* pool = base::ThreadPoolInstance::Get()) {
      pool->FlushForTesting();
    }
  } while (queue->HasReadyTasks());
}

}  // namespace content
