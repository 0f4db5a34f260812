// Stand-in for the platform's SequencedTaskRunner: a runner whose tasks run one
// at a time, in posting order (delayed tasks in order of their run time), on
// one sequence.
#ifndef BASE_TASK_SEQUENCED_TASK_RUNNER_H_
#define BASE_TASK_SEQUENCED_TASK_RUNNER_H_

#include <memory>

#include "base/task/task_runner.h"

namespace base {

class SequencedTaskRunner : public TaskRunner {
 public:
  // The runner of the sequence running the current task. CHECKs that there is
  // one.
  static const scoped_refptr<SequencedTaskRunner>& GetCurrentDefault();
  static bool HasCurrentDefault();

  // Makes |runner| the current default for this thread while it lives.
  class CurrentDefaultHandle {
   public:
    explicit CurrentDefaultHandle(scoped_refptr<SequencedTaskRunner> runner);
    CurrentDefaultHandle(const CurrentDefaultHandle&) = delete;
    CurrentDefaultHandle& operator=(const CurrentDefaultHandle&) = delete;
    ~CurrentDefaultHandle();

   private:
    scoped_refptr<SequencedTaskRunner> runner_;
    scoped_refptr<SequencedTaskRunner>* previous_;
  };

  bool PostNonNestableTask(const Location& from_here, OnceClosure task) {
    return PostTask(from_here, std::move(task));
  }
  bool PostNonNestableDelayedTask(const Location& from_here,
                                  OnceClosure task,
                                  TimeDelta delay) {
    return PostDelayedTask(from_here, std::move(task), delay);
  }

  // Deletes |object| in a task on this sequence. Leaked if the sequence no
  // longer runs tasks.
  template <class T>
  bool DeleteSoon(const Location& from_here, const T* object) {
    if (!object) {
      return false;
    }
    return PostTask(from_here, BindOnce([](const T* p) { delete p; }, object));
  }
  template <class T>
  bool DeleteSoon(const Location& from_here, std::unique_ptr<T> object) {
    if (!object) {
      return false;
    }
    return PostTask(from_here,
                    BindOnce([](std::unique_ptr<T>) {}, std::move(object)));
  }
  // Drops the reference in a task on this sequence.
  template <class T>
  bool ReleaseSoon(const Location& from_here, scoped_refptr<T>&& object) {
    if (!object) {
      return false;
    }
    return PostTask(from_here,
                    BindOnce([](scoped_refptr<T>) {}, std::move(object)));
  }

  virtual bool RunsTasksInCurrentSequence() const = 0;

 protected:
  ~SequencedTaskRunner() override = default;
};

}  // namespace base

#endif  // BASE_TASK_SEQUENCED_TASK_RUNNER_H_
