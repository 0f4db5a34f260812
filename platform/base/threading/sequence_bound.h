// Stand-in for the platform's base::SequenceBound<T>: owns a T that lives on
// another sequence. T is constructed, called (AsyncCall) and destroyed by tasks
// on that sequence, in posting order; replies come back to the caller's
// sequence. Used on the owner's sequence.
#ifndef BASE_THREADING_SEQUENCE_BOUND_H_
#define BASE_THREADING_SEQUENCE_BOUND_H_

#include <new>
#include <type_traits>
#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/location.h"
#include "base/run_loop.h"
#include "base/task/bind_post_task.h"
#include "base/task/sequenced_task_runner.h"

namespace base {

template <typename T>
class SequenceBound {
 public:
  // Posts a call of a method (AsyncCall) when destroyed, unless Then() posted
  // it already.
  template <typename R, typename... MethodArgs>
  class AsyncCallBuilder {
   public:
    AsyncCallBuilder(const SequenceBound* owner,
                     const Location& location,
                     OnceCallback<R(T*, MethodArgs...)> call)
        : owner_(owner), location_(location), call_(std::move(call)) {}
    AsyncCallBuilder(AsyncCallBuilder&& other)
        : owner_(std::exchange(other.owner_, nullptr)),
          location_(other.location_),
          call_(std::move(other.call_)) {}
    AsyncCallBuilder(const AsyncCallBuilder&) = delete;
    AsyncCallBuilder& operator=(const AsyncCallBuilder&) = delete;
    ~AsyncCallBuilder() {
      if (!owner_) {
        return;
      }
      if constexpr (sizeof...(MethodArgs) == 0) {
        std::exchange(owner_, nullptr)->PostCall(location_, std::move(call_));
      } else {
        CHECK(false)
            << "AsyncCall of a method with parameters needs WithArgs()";
      }
    }

    template <typename... Args>
    AsyncCallBuilder<R> WithArgs(Args&&... args) && {
      static_assert(sizeof...(Args) == sizeof...(MethodArgs),
                    "WithArgs takes every parameter");
      return AsyncCallBuilder<R>(
          std::exchange(owner_, nullptr), location_,
          BindOnce(
              [](OnceCallback<R(T*, MethodArgs...)> call,
                 std::decay_t<Args>... bound, T* object) {
                return std::move(call).Run(object, std::move(bound)...);
              },
              std::move(call_), std::forward<Args>(args)...));
    }

    // Posts the call; |reply| gets its result on the calling sequence.
    template <typename ReplyCallback>
    void Then(ReplyCallback&& reply) && {
      static_assert(sizeof...(MethodArgs) == 0,
                    "call WithArgs() before Then()");
      std::exchange(owner_, nullptr)
          ->PostCallWithReply(location_, std::move(call_),
                              std::forward<ReplyCallback>(reply));
    }

   private:
    const SequenceBound* owner_;
    Location location_;
    OnceCallback<R(T*, MethodArgs...)> call_;
  };

  SequenceBound() = default;

  template <typename... Args>
  explicit SequenceBound(scoped_refptr<SequencedTaskRunner> task_runner,
                         Args&&... args)
      : task_runner_(std::move(task_runner)) {
    CHECK(task_runner_);
    // Allocated here so that calls posted before construction has run already
    // know the address.
    storage_ = static_cast<T*>(
        ::operator new(sizeof(T), std::align_val_t(alignof(T))));
    const bool posted = task_runner_->PostTask(
        FROM_HERE, BindOnce(
                       [](T* storage, std::decay_t<Args>... construct_args) {
                         new (storage) T(std::move(construct_args)...);
                       },
                       storage_, std::forward<Args>(args)...));
    if (!posted) {
      // The sequence no longer runs tasks (the pool is shutting down): the
      // object never exists, yet the holder stays bound, as after any other
      // construction, and every later call is dropped as its post would be.
      ::operator delete(storage_, std::align_val_t(alignof(T)));
      storage_ = nullptr;
      refused_ = true;
    }
  }

  SequenceBound(SequenceBound&& other)
      : task_runner_(std::move(other.task_runner_)),
        storage_(std::exchange(other.storage_, nullptr)),
        refused_(std::exchange(other.refused_, false)) {}
  SequenceBound& operator=(SequenceBound&& other) {
    if (this != &other) {
      Reset();
      task_runner_ = std::move(other.task_runner_);
      storage_ = std::exchange(other.storage_, nullptr);
      refused_ = std::exchange(other.refused_, false);
    }
    return *this;
  }
  SequenceBound(const SequenceBound&) = delete;
  SequenceBound& operator=(const SequenceBound&) = delete;

  ~SequenceBound() { Reset(); }

  template <typename R, typename C, typename... MethodArgs>
  requires std::is_base_of_v<C, T> AsyncCallBuilder<R, MethodArgs...> AsyncCall(
      R (C::*method)(MethodArgs...),
      const Location& location = FROM_HERE)
  const {
    CHECK(!is_null()) << "AsyncCall on a null SequenceBound";
    return AsyncCallBuilder<R, MethodArgs...>(
        this, location,
        BindOnce(
            [](decltype(method) m, T* object, MethodArgs... args) -> R {
              return (object->*m)(std::forward<MethodArgs>(args)...);
            },
            method));
  }
  template <typename R, typename C, typename... MethodArgs>
  requires std::is_base_of_v<C, T> AsyncCallBuilder<R, MethodArgs...> AsyncCall(
      R (C::*method)(MethodArgs...) const,
      const Location& location = FROM_HERE)
  const {
    CHECK(!is_null()) << "AsyncCall on a null SequenceBound";
    return AsyncCallBuilder<R, MethodArgs...>(
        this, location,
        BindOnce(
            [](decltype(method) m, T* object, MethodArgs... args) -> R {
              return (object->*m)(std::forward<MethodArgs>(args)...);
            },
            method));
  }

  // Runs |callback| with the object on its sequence.
  void PostTaskWithThisObject(OnceCallback<void(T*)> callback,
                              const Location& location = FROM_HERE) const {
    CHECK(!is_null());
    if (refused_) {
      return;
    }
    task_runner_->PostTask(location, BindOnce(std::move(callback), storage_));
  }
  void PostTaskWithThisObject(OnceCallback<void(const T&)> callback,
                              const Location& location = FROM_HERE) const {
    CHECK(!is_null());
    if (refused_) {
      return;
    }
    task_runner_->PostTask(
        location, BindOnce([](OnceCallback<void(const T&)> cb,
                              T* object) { std::move(cb).Run(*object); },
                           std::move(callback), storage_));
  }

  // Destroys the object on its sequence; this becomes null at once.
  void Reset() {
    if (is_null()) {
      return;
    }
    if (refused_) {
      ClearRefused();
      return;
    }
    task_runner_->PostTask(FROM_HERE,
                           BindOnce(&SequenceBound::DestroyObject, storage_));
    storage_ = nullptr;
    task_runner_ = nullptr;
  }

  // Like Reset(), then runs |callback| on the calling sequence once the object
  // is gone.
  void ResetWithCallbackAfterDestruction(OnceClosure callback) {
    if (is_null()) {
      return;
    }
    if (refused_) {
      // Like any reply of a sequence that no longer runs tasks, never run.
      ClearRefused();
      return;
    }
    task_runner_->PostTaskAndReply(
        FROM_HERE, BindOnce(&SequenceBound::DestroyObject, storage_),
        std::move(callback));
    storage_ = nullptr;
    task_runner_ = nullptr;
  }

  // Resets and waits (running the calling thread's loop) until the object is
  // destroyed.
  void SynchronouslyResetForTest() {
    if (is_null()) {
      return;
    }
    if (refused_) {
      ClearRefused();
      return;
    }
    RunLoop run_loop;
    ResetWithCallbackAfterDestruction(run_loop.QuitClosure());
    run_loop.Run();
  }

  bool is_null() const { return !storage_ && !refused_; }
  explicit operator bool() const { return !is_null(); }
  const scoped_refptr<SequencedTaskRunner>& task_runner() const {
    return task_runner_;
  }

 private:
  void ClearRefused() {
    refused_ = false;
    task_runner_ = nullptr;
  }

  template <typename R>
  void PostCall(const Location& location, OnceCallback<R(T*)> call) const {
    if (refused_) {
      return;
    }
    task_runner_->PostTask(location,
                           BindOnce(IgnoreResult(std::move(call)), storage_));
  }

  template <typename R, typename ReplyCallback>
  void PostCallWithReply(const Location& location,
                         OnceCallback<R(T*)> call,
                         ReplyCallback&& reply) const {
    if (refused_) {
      return;
    }
    if constexpr (std::is_void_v<R>) {
      task_runner_->PostTaskAndReply(
          location, BindOnce(std::move(call), storage_),
          OnceClosure(std::forward<ReplyCallback>(reply)));
    } else {
      task_runner_->PostTaskAndReplyWithResult(
          location, BindOnce(std::move(call), storage_),
          std::forward<ReplyCallback>(reply));
    }
  }

  static void DestroyObject(T* object) {
    object->~T();
    ::operator delete(object, std::align_val_t(alignof(T)));
  }

  scoped_refptr<SequencedTaskRunner> task_runner_;
  T* storage_ = nullptr;
  // Bound to a sequence that refused the construction.
  bool refused_ = false;
};

}  // namespace base

#endif  // BASE_THREADING_SEQUENCE_BOUND_H_
