// Stand-in for the platform's BindPostTask: a callback that, when run, posts
// the wrapped callback (with the arguments) to a given runner. If it is
// destroyed unrun, the wrapped callback is destroyed on that runner too, so
// that its bound state never leaves its sequence.
#ifndef BASE_TASK_BIND_POST_TASK_H_
#define BASE_TASK_BIND_POST_TASK_H_

#include <memory>
#include <tuple>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/task_runner.h"

namespace base {

namespace internal {

// Owns the target callback and its runner on behalf of the outer callback. Running posts the
// target, and destruction posts whatever is still held.
template <typename CallbackType>
class BindPostTaskTrampoline {
 public:
  BindPostTaskTrampoline(scoped_refptr<TaskRunner> task_runner,
                         const Location& location,
                         CallbackType callback)
      : task_runner_(std::move(task_runner)),
        location_(location),
        callback_(std::move(callback)) {}
  // Copying is barred because each copy's destructor would post its own cleanup task.
  BindPostTaskTrampoline(const BindPostTaskTrampoline&) = delete;
  BindPostTaskTrampoline& operator=(const BindPostTaskTrampoline&) = delete;

  ~BindPostTaskTrampoline() {
    // RunOnce moves the callback out, so nothing is left to post here after a run. RunRepeating
    // leaves it in place, so a repeating trampoline posts this cleanup even if it has run.
    if (callback_) {
      // The empty lambda takes the callback by value; the task exists just to carry it to the
      // runner and let it be destroyed there.
      task_runner_->PostTask(
          location_, BindOnce([](CallbackType) {}, std::move(callback_)));
    }
  }

  template <typename... Args>
  void RunOnce(Args&&... args) {
    // The arguments are bound into the posted task along with the callback, so they must stay
    // valid until it runs there, not merely until this call returns.
    task_runner_->PostTask(
        location_, BindOnce(std::move(callback_), std::forward<Args>(args)...));
  }

  template <typename... Args>
  void RunRepeating(Args&&... args) const {
    // Binds a copy of the callback, keeping the original for later runs.
    task_runner_->PostTask(location_,
                           BindOnce(callback_, std::forward<Args>(args)...));
  }

 private:
  const scoped_refptr<TaskRunner> task_runner_;
  const Location location_;
  CallbackType callback_;
};

}  // namespace internal

template <typename... Args>
OnceCallback<void(Args...)> BindPostTask(scoped_refptr<TaskRunner> task_runner,
                                         OnceCallback<void(Args...)> callback,
                                         const Location& location = FROM_HERE) {
  using Trampoline =
      internal::BindPostTaskTrampoline<OnceCallback<void(Args...)>>;
  // The unique_ptr makes the outer callback sole owner. Running it passes the trampoline to the
  // lambda, which destroys it after posting; dropping it unrun destroys it with the callback still
  // inside.
  return BindOnce(
      [](std::unique_ptr<Trampoline> trampoline, Args... args) {
        trampoline->RunOnce(std::forward<Args>(args)...);
      },
      std::make_unique<Trampoline>(std::move(task_runner), location,
                                   std::move(callback)));
}

template <typename... Args>
RepeatingCallback<void(Args...)> BindPostTask(
    scoped_refptr<TaskRunner> task_runner,
    RepeatingCallback<void(Args...)> callback,
    const Location& location = FROM_HERE) {
  using Trampoline =
      internal::BindPostTaskTrampoline<RepeatingCallback<void(Args...)>>;
  // Copies of a repeating callback share their bound state, and the shared_ptr is passed to the
  // lambda by reference, so a run does not give up the trampoline. Cleanup is posted once, when
  // the last owner goes.
  return BindRepeating(
      [](const std::shared_ptr<Trampoline>& trampoline, Args... args) {
        trampoline->RunRepeating(std::forward<Args>(args)...);
      },
      std::make_shared<Trampoline>(std::move(task_runner), location,
                                   std::move(callback)));
}

// BindPostTask to the current default sequenced runner.
template <typename Callback>
auto BindPostTaskToCurrentDefault(Callback callback,
                                  const Location& location = FROM_HERE) {
  // The runner is looked up now, on the calling sequence, not when the callback is run, so replies
  // come back to the sequence that made the binding.
  return BindPostTask(SequencedTaskRunner::GetCurrentDefault(),
                      std::move(callback), location);
}

}  // namespace base

#endif  // BASE_TASK_BIND_POST_TASK_H_
