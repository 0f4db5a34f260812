/*
 * Hands posts and runner requests to the ThreadPoolImpl installed for the process. GetPool looks
 * the instance up afresh on each call, so a runner belongs to the pool that was installed when it
 * was made. PostDelayedTask makes a new parallel runner for its one post.
 */
#include "base/task/thread_pool.h"

#include "base/check.h"
#include "base/task/thread_pool/thread_pool_impl.h"
#include "base/task/thread_pool/thread_pool_instance.h"

namespace base {

namespace {

internal::ThreadPoolImpl* GetPool() {
  // The cast is unchecked, so the installed instance must be a ThreadPoolImpl.
  auto* pool =
      static_cast<internal::ThreadPoolImpl*>(ThreadPoolInstance::Get());
  CHECK(pool) << "no thread pool: create a ThreadPoolInstance, or a "
                 "TaskEnvironment in tests";
  return pool;
}

}  // namespace

bool ThreadPool::PostDelayedTask(const Location& from_here,
                                 const TaskTraits& traits,
                                 OnceClosure task,
                                 TimeDelta delay) {
  return GetPool()->CreateTaskRunner(traits)->PostDelayedTask(
      from_here, std::move(task), delay);
}

scoped_refptr<TaskRunner> ThreadPool::CreateTaskRunner(
    const TaskTraits& traits) {
  return GetPool()->CreateTaskRunner(traits);
}

scoped_refptr<SequencedTaskRunner> ThreadPool::CreateSequencedTaskRunner(
    const TaskTraits& traits) {
  return GetPool()->CreateSequencedTaskRunner(traits);
}

scoped_refptr<SingleThreadTaskRunner> ThreadPool::CreateSingleThreadTaskRunner(
    const TaskTraits& traits,
    SingleThreadTaskRunnerThreadMode thread_mode) {
  return GetPool()->CreateSingleThreadTaskRunner(traits);
}

}  // namespace base
