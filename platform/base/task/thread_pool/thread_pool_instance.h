// Stand-in for the platform's ThreadPoolInstance: the process's thread pool,
// created at start-up (or by a TaskEnvironment) and reached through
// base::ThreadPool.
#ifndef BASE_TASK_THREAD_POOL_THREAD_POOL_INSTANCE_H_
#define BASE_TASK_THREAD_POOL_THREAD_POOL_INSTANCE_H_

#include <cstddef>
#include <memory>
#include <string_view>

namespace base {

class ThreadPoolInstance {
 public:
  struct InitParams {
    explicit InitParams(size_t max_num_foreground_threads = 0)
        : max_num_foreground_threads(max_num_foreground_threads) {}
    // 0 picks a default. Workers start on demand, up to this many.
    size_t max_num_foreground_threads;
  };

  virtual ~ThreadPoolInstance() = default;

  static void Create(std::string_view name);
  static void CreateAndStartWithDefaultParams(std::string_view name);
  // Takes ownership; null destroys the current instance (which must have been
  // joined or shut down).
  static void Set(std::unique_ptr<ThreadPoolInstance> thread_pool);
  static ThreadPoolInstance* Get();

  virtual void Start(const InitParams& init_params) = 0;
  void StartWithDefaultParams() { Start(InitParams()); }

  // Stops taking tasks other than BLOCK_SHUTDOWN ones, skips queued
  // SKIP_ON_SHUTDOWN and CONTINUE_ON_SHUTDOWN tasks, and returns once every
  // BLOCK_SHUTDOWN task has run.
  virtual void Shutdown() = 0;
  // Waits until no task is queued or running.
  virtual void FlushForTesting() = 0;
  // Drops queued tasks, waits for running ones and joins every thread.
  virtual void JoinForTesting() = 0;
};

}  // namespace base

#endif  // BASE_TASK_THREAD_POOL_THREAD_POOL_INSTANCE_H_
