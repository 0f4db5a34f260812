// Stand-in for the platform's TaskRunner: something tasks can be posted to,
// immediately or delayed. A runner whose thread or pool has stopped drops tasks
// and PostTask returns false.
#ifndef BASE_TASK_TASK_RUNNER_H_
#define BASE_TASK_TASK_RUNNER_H_

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/ref_counted.h"
#include "base/time/time.h"

namespace base {

class TaskRunner;

namespace internal {

// Runs |task| where it was posted, then posts |reply| back to the sequence that
// posted both. Defined in task_runner.cc, as it needs the current default
// sequenced runner.
bool PostTaskAndReplyImpl(TaskRunner* runner,
                          const Location& from_here,
                          OnceClosure task,
                          OnceClosure reply);

template <typename T>
struct CallbackResult;
template <template <typename> class Callback, typename R, typename... Args>
struct CallbackResult<Callback<R(Args...)>> {
  using Type = R;
};

}  // namespace internal

class TaskRunner : public RefCountedThreadSafe<TaskRunner> {
 public:
  bool PostTask(const Location& from_here, OnceClosure task) {
    return PostDelayedTask(from_here, std::move(task), TimeDelta());
  }
  virtual bool PostDelayedTask(const Location& from_here,
                               OnceClosure task,
                               TimeDelta delay) = 0;

  // Runs |task| here and then |reply| on the calling sequence (which must have
  // a default runner). The reply is dropped if the calling sequence is gone by
  // then.
  bool PostTaskAndReply(const Location& from_here,
                        OnceClosure task,
                        OnceClosure reply) {
    return internal::PostTaskAndReplyImpl(this, from_here, std::move(task),
                                          std::move(reply));
  }

  // Like PostTaskAndReply, handing the task's result to the reply.
  template <typename TaskCallback, typename ReplyCallback>
  bool PostTaskAndReplyWithResult(const Location& from_here,
                                  TaskCallback&& task,
                                  ReplyCallback&& reply) {
    using R =
        typename internal::CallbackResult<std::decay_t<TaskCallback>>::Type;
    static_assert(!std::is_void_v<R>,
                  "the task must return the reply's argument");
    OnceCallback<R()> task_callback(std::forward<TaskCallback>(task));
    auto result = std::make_unique<std::optional<R>>();
    auto* result_ptr = result.get();
    return PostTaskAndReply(
        from_here,
        BindOnce(
            [](OnceCallback<R()> run, std::optional<R>* out) {
              out->emplace(std::move(run).Run());
            },
            std::move(task_callback), result_ptr),
        BindOnce(
            [](std::decay_t<ReplyCallback> reply,
               std::unique_ptr<std::optional<R>> result) {
              std::move(reply).Run(std::move(**result));
            },
            std::forward<ReplyCallback>(reply), std::move(result)));
  }

 protected:
  friend class RefCountedThreadSafe<TaskRunner>;
  TaskRunner() = default;
  virtual ~TaskRunner() = default;
};

}  // namespace base

#endif  // BASE_TASK_TASK_RUNNER_H_
