// Stand-in for the platform's CancelableOnceCallback and
// CancelableRepeatingCallback: wraps a callback so that Cancel() (or destroying
// the wrapper) turns every handed-out copy into a no-op. Used on one sequence.
#ifndef BASE_CANCELABLE_CALLBACK_H_
#define BASE_CANCELABLE_CALLBACK_H_

#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"

namespace base {

namespace internal {

template <typename CallbackType>
class CancelableCallbackImpl;

template <template <typename> class CallbackType, typename... Args>
class CancelableCallbackImpl<CallbackType<void(Args...)>> {
 public:
  CancelableCallbackImpl() = default;
  explicit CancelableCallbackImpl(CallbackType<void(Args...)> callback)
      : callback_(std::move(callback)) {}
  CancelableCallbackImpl(const CancelableCallbackImpl&) = delete;
  CancelableCallbackImpl& operator=(const CancelableCallbackImpl&) = delete;
  ~CancelableCallbackImpl() = default;

  void Cancel() {
    weak_ptr_factory_.InvalidateWeakPtrs();
    callback_.Reset();
  }
  bool IsCancelled() const { return callback_.is_null(); }

  // Replaces the wrapped callback and cancels copies of the old one.
  void Reset(CallbackType<void(Args...)> callback) {
    Cancel();
    callback_ = std::move(callback);
  }

  // Runs the wrapped callback unless cancelled. Valid while this wrapper lives.
  CallbackType<void(Args...)> callback() {
    if (callback_.is_null()) {
      return CallbackType<void(Args...)>();
    }
    if constexpr (std::is_same_v<CallbackType<void(Args...)>,
                                 OnceCallback<void(Args...)>>) {
      return BindOnce(&CancelableCallbackImpl::ForwardOnce,
                      weak_ptr_factory_.GetWeakPtr());
    } else {
      return BindRepeating(&CancelableCallbackImpl::ForwardRepeating,
                           weak_ptr_factory_.GetWeakPtr());
    }
  }

 private:
  void ForwardOnce(Args... args) {
    CallbackType<void(Args...)> callback = std::move(callback_);
    weak_ptr_factory_.InvalidateWeakPtrs();
    std::move(callback).Run(std::forward<Args>(args)...);
  }
  void ForwardRepeating(Args... args) {
    callback_.Run(std::forward<Args>(args)...);
  }

  CallbackType<void(Args...)> callback_;
  WeakPtrFactory<CancelableCallbackImpl> weak_ptr_factory_{this};
};

}  // namespace internal

template <typename Signature>
using CancelableOnceCallback =
    internal::CancelableCallbackImpl<OnceCallback<Signature>>;
using CancelableOnceClosure = CancelableOnceCallback<void()>;

template <typename Signature>
using CancelableRepeatingCallback =
    internal::CancelableCallbackImpl<RepeatingCallback<Signature>>;
using CancelableRepeatingClosure = CancelableRepeatingCallback<void()>;

}  // namespace base

#endif  // BASE_CANCELABLE_CALLBACK_H_
