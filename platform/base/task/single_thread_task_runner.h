// Stand-in for the platform's SingleThreadTaskRunner: a sequenced runner bound
// to one thread.
#ifndef BASE_TASK_SINGLE_THREAD_TASK_RUNNER_H_
#define BASE_TASK_SINGLE_THREAD_TASK_RUNNER_H_

#include "base/task/sequenced_task_runner.h"

namespace base {

class SingleThreadTaskRunner : public SequencedTaskRunner {
 public:
  // The runner of the current thread. CHECKs that there is one.
  static const scoped_refptr<SingleThreadTaskRunner>& GetCurrentDefault();
  static bool HasCurrentDefault();

  // Makes |runner| the current default (single-thread and sequenced) for this
  // thread while it lives.
  class CurrentDefaultHandle {
   public:
    explicit CurrentDefaultHandle(scoped_refptr<SingleThreadTaskRunner> runner);
    CurrentDefaultHandle(const CurrentDefaultHandle&) = delete;
    CurrentDefaultHandle& operator=(const CurrentDefaultHandle&) = delete;
    ~CurrentDefaultHandle();

   private:
    scoped_refptr<SingleThreadTaskRunner> runner_;
    scoped_refptr<SingleThreadTaskRunner>* previous_;
    SequencedTaskRunner::CurrentDefaultHandle sequenced_handle_;
  };

  bool BelongsToCurrentThread() const { return RunsTasksInCurrentSequence(); }

 protected:
  ~SingleThreadTaskRunner() override = default;
};

}  // namespace base

#endif  // BASE_TASK_SINGLE_THREAD_TASK_RUNNER_H_
