// Stand-in for the platform's base::Thread: a named thread running its own task
// loop, reached through task_runner(). Stop() runs the tasks already queued,
// then joins; later posts return false. Owned and started/stopped on one
// sequence.
#ifndef BASE_THREADING_THREAD_H_
#define BASE_THREADING_THREAD_H_

#include <string>
#include <thread>

#include "base/functional/callback.h"
#include "base/message_loop/message_pump_type.h"
#include "base/synchronization/waitable_event.h"
#include "base/task/single_thread_task_runner.h"
#include "base/threading/platform_thread.h"

namespace base {

namespace internal {
class PoolCore;
class TaskCounter;
class ThreadTaskQueue;
}  // namespace internal

class Thread {
 public:
  struct Options {
    Options() = default;
    Options(MessagePumpType type, size_t size)
        : message_pump_type(type), stack_size(size) {}
    MessagePumpType message_pump_type = MessagePumpType::DEFAULT;
    size_t stack_size = 0;
  };

  explicit Thread(const std::string& name);
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  virtual ~Thread();

  bool Start() { return StartWithOptions(Options()); }
  bool StartWithOptions(Options options);
  bool StartAndWaitForTesting() { return Start(); }
  // The thread is running its loop once Start() returned.
  bool WaitUntilThreadStarted() const { return IsRunning(); }
  // Waits until every task posted before the call has run.
  void FlushForTesting();

  void Stop();
  bool IsRunning() const;

  // Null before Start() and after Stop().
  scoped_refptr<SingleThreadTaskRunner> task_runner() const;
  const std::string& thread_name() const { return name_; }
  PlatformThreadId GetThreadId() const { return thread_id_; }
  void DetachFromSequence() {}

 protected:
  // On the thread, before the first task and after the last.
  virtual void Init() {}
  virtual void CleanUp() {}

 private:
  friend class internal::PoolCore;

  void set_task_counter(internal::TaskCounter* counter) { counter_ = counter; }
  void ThreadMain();

  const std::string name_;
  internal::TaskCounter* counter_ = nullptr;
  scoped_refptr<internal::ThreadTaskQueue> queue_;
  std::thread thread_;
  PlatformThreadId thread_id_ = kInvalidThreadId;
  WaitableEvent started_;
  RepeatingClosure quit_when_idle_;
  bool running_ = false;
};

}  // namespace base

#endif  // BASE_THREADING_THREAD_H_
