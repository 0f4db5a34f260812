/*
 * Gives the constructing thread a fresh queue, which is shut down before the members unbind it.
 */
#include "base/task/single_thread_task_executor.h"

#include "base/memory/scoped_refptr.h"

namespace base {

SingleThreadTaskExecutor::SingleThreadTaskExecutor(MessagePumpType type)
    : queue_(MakeRefCounted<internal::ThreadTaskQueue>()), bind_(queue_) {}

SingleThreadTaskExecutor::~SingleThreadTaskExecutor() {
  queue_->Shutdown();
}

}  // namespace base
