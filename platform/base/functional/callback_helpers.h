// Stand-in for the platform's callback helpers: DoNothing, NullCallback,
// SplitOnceCallback, ScopedClosureRunner.
#ifndef BASE_FUNCTIONAL_CALLBACK_HELPERS_H_
#define BASE_FUNCTIONAL_CALLBACK_HELPERS_H_

#include <atomic>
#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"

namespace base {

// Converts to a callback of any signature returning void that does nothing.
inline internal::DoNothingCallbackTag DoNothing() {
  return {};
}

template <typename Signature>
RepeatingCallback<Signature> DoNothingAs() {
  return DoNothing();
}

// Converts to a null callback of any signature.
inline internal::NullCallbackTag NullCallback() {
  return {};
}

template <typename T>
struct IsBaseCallback : std::false_type {};
template <typename Sig>
struct IsBaseCallback<OnceCallback<Sig>> : std::true_type {};
template <typename Sig>
struct IsBaseCallback<RepeatingCallback<Sig>> : std::true_type {};

namespace internal {

template <typename... Args>
class OnceCallbackHolder {
 public:
  explicit OnceCallbackHolder(OnceCallback<void(Args...)> callback)
      : callback_(std::move(callback)) {}

  void Run(Args... args) {
    if (has_run_.exchange(true)) {
      return;
    }
    std::move(callback_).Run(std::forward<Args>(args)...);
  }

 private:
  std::atomic<bool> has_run_{false};
  OnceCallback<void(Args...)> callback_;
};

}  // namespace internal

// Two callbacks of which only the first one run passes the call on.
template <typename... Args>
std::pair<OnceCallback<void(Args...)>, OnceCallback<void(Args...)>>
SplitOnceCallback(OnceCallback<void(Args...)> callback) {
  if (!callback) {
    return {};
  }
  auto holder = std::make_shared<internal::OnceCallbackHolder<Args...>>(
      std::move(callback));
  auto run = [](const std::shared_ptr<internal::OnceCallbackHolder<Args...>>& h,
                Args... args) { h->Run(std::forward<Args>(args)...); };
  return {BindOnce(run, holder), BindOnce(run, holder)};
}

// Runs a closure when it goes out of scope, unless Release()d first.
class ScopedClosureRunner {
 public:
  ScopedClosureRunner() = default;
  explicit ScopedClosureRunner(OnceClosure closure)
      : closure_(std::move(closure)) {}
  ScopedClosureRunner(ScopedClosureRunner&& other)
      : closure_(other.Release()) {}
  ScopedClosureRunner& operator=(ScopedClosureRunner&& other) {
    if (this != &other) {
      RunAndReset();
      ReplaceClosure(other.Release());
    }
    return *this;
  }
  ~ScopedClosureRunner() { RunAndReset(); }

  explicit operator bool() const { return !!closure_; }

  void RunAndReset() {
    if (closure_) {
      std::move(closure_).Run();
    }
  }
  void ReplaceClosure(OnceClosure closure) { closure_ = std::move(closure); }
  [[nodiscard]] OnceClosure Release() { return std::move(closure_); }

 private:
  OnceClosure closure_;
};

}  // namespace base

#endif  // BASE_FUNCTIONAL_CALLBACK_HELPERS_H_
