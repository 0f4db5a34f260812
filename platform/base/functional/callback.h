// Stand-in for the platform's OnceCallback and RepeatingCallback. A
// OnceCallback is move-only and runs at most once (std::move(cb).Run()); a
// RepeatingCallback is copyable and runs any number of times. Copies of a
// RepeatingCallback share their bound state.
#ifndef BASE_FUNCTIONAL_CALLBACK_H_
#define BASE_FUNCTIONAL_CALLBACK_H_

#include <memory>
#include <type_traits>
#include <utility>

#include "base/check.h"
#include "base/functional/bind_internal.h"
#include "base/functional/callback_forward.h"

namespace base {

namespace internal {

// Runs |first| then hands its result to |then|.
template <typename R, typename ThenR, typename... Args>
struct ThenHelper {
  // The two callbacks are the lambda's leading parameters, not captures, so binding them leaves a
  // callback of type ThenR(Args...).
  template <typename First, typename Then>
  static auto Make() {
    return [](First first, Then then, Args... args) -> ThenR {
      // A void result cannot be passed on, so in this case |then| must take no arguments.
      if constexpr (std::is_void_v<R>) {
        std::move(first).Run(std::forward<Args>(args)...);
        return std::move(then).Run();
      } else {
        return std::move(then).Run(
            std::move(first).Run(std::forward<Args>(args)...));
      }
    };
  }
};

}  // namespace internal

template <typename R, typename... Args>
class OnceCallback<R(Args...)> {
 public:
  using ResultType = R;
  using RunType = R(Args...);
  using PolymorphicInvoke = internal::BindStateBase<R, Args...>;

  constexpr OnceCallback() = default;
  // Deleted so that a null callback is spelled NullCallback() or made by default construction, not
  // from nullptr.
  OnceCallback(std::nullptr_t) = delete;
  explicit OnceCallback(std::shared_ptr<PolymorphicInvoke> state)
      : state_(std::move(state)) {}
  OnceCallback(internal::NullCallbackTag) {}
  // Creates a real state, so the callback is not null and passes the CHECK in Run(). Limited to
  // void because the functor has no value to return.
  OnceCallback(internal::DoNothingCallbackTag) requires std::is_void_v<R>
      : state_(std::make_shared<
               internal::BindState<false,
                                   internal::DoNothingFunctor<Args...>,
                                   R(Args...)>>(
            internal::DoNothingFunctor<Args...>())) {}
  // A repeating callback can be handed where a once callback is expected.
  OnceCallback(RepeatingCallback<RunType> other)
      : state_(std::move(other.state_)) {}
  // Taken by value: assigning from an lvalue copies it and leaves the source runnable, while an
  // rvalue gives up its state.
  OnceCallback& operator=(RepeatingCallback<RunType> other) {
    state_ = std::move(other.state_);
    return *this;
  }

  OnceCallback(const OnceCallback&) = delete;
  OnceCallback& operator=(const OnceCallback&) = delete;
  // Moving a shared_ptr leaves the source empty, so a moved-from callback is null.
  OnceCallback(OnceCallback&&) noexcept = default;
  OnceCallback& operator=(OnceCallback&&) noexcept = default;

  bool is_null() const { return !state_; }
  explicit operator bool() const { return !is_null(); }
  void Reset() { state_.reset(); }

  // Call on the sequence the callback's weak receiver lives on.
  bool IsCancelled() const { return state_ && state_->IsCancelled(); }
  // False for a null callback, as is IsCancelled(); check is_null() to tell null from cancelled.
  bool MaybeValid() const { return state_ && state_->MaybeValid(); }

  R Run(Args... args) && {
    CHECK(state_) << "running a null OnceCallback";
    // Moved out first so the callback is null even if running destroys its
    // owner.
    std::shared_ptr<PolymorphicInvoke> state = std::move(state_);
    // The local reference is dropped on return. If no repeating callback shares the state, the
    // bound arguments are destroyed at that point.
    return state->Run(std::forward<Args>(args)...);
  }
  template <typename... Ignored>
  R Run(Ignored&&...) & {
    // The condition depends on the template parameter, so it fails only when this overload is
    // actually called and not when the class is compiled.
    static_assert(!sizeof...(Ignored) && false,
                  "OnceCallback::Run() may only be invoked on an rvalue: "
                  "std::move(callback).Run()");
  }

  // A callback that runs this one, then |then| with its result.
  template <typename ThenR, typename... ThenArgs>
  OnceCallback<ThenR(Args...)> Then(OnceCallback<ThenR(ThenArgs...)> then) && {
    // Checked while chaining, so a null |then| is reported here and not later when the chain runs.
    CHECK(then);
    auto relay = internal::ThenHelper<R, ThenR, Args...>::template Make<
        OnceCallback, OnceCallback<ThenR(ThenArgs...)>>();
    // Moves this callback into the new one's bound state, which leaves this one null.
    return internal::BindImpl<true>(std::move(relay), std::move(*this),
                                    std::move(then));
  }
  template <typename ThenR, typename... ThenArgs>
  OnceCallback<ThenR(Args...)> Then(
      RepeatingCallback<ThenR(ThenArgs...)> then) && {
    return std::move(*this).Then(
        OnceCallback<ThenR(ThenArgs...)>(std::move(then)));
  }

 private:
  // Shared and not unique because a state taken from a RepeatingCallback may still be in use by
  // its copies.
  std::shared_ptr<PolymorphicInvoke> state_;
};

template <typename R, typename... Args>
class RepeatingCallback<R(Args...)> {
 public:
  using ResultType = R;
  using RunType = R(Args...);
  using PolymorphicInvoke = internal::BindStateBase<R, Args...>;

  constexpr RepeatingCallback() = default;
  RepeatingCallback(std::nullptr_t) = delete;
  explicit RepeatingCallback(std::shared_ptr<PolymorphicInvoke> state)
      : state_(std::move(state)) {}
  RepeatingCallback(internal::NullCallbackTag) {}
  RepeatingCallback(internal::DoNothingCallbackTag) requires std::is_void_v<R>
      : state_(std::make_shared<
               internal::BindState<false,
                                   internal::DoNothingFunctor<Args...>,
                                   R(Args...)>>(
            internal::DoNothingFunctor<Args...>())) {}

  RepeatingCallback(const RepeatingCallback&) = default;
  RepeatingCallback& operator=(const RepeatingCallback&) = default;
  RepeatingCallback(RepeatingCallback&&) noexcept = default;
  RepeatingCallback& operator=(RepeatingCallback&&) noexcept = default;

  bool is_null() const { return !state_; }
  explicit operator bool() const { return !is_null(); }
  void Reset() { state_.reset(); }

  bool IsCancelled() const { return state_ && state_->IsCancelled(); }
  bool MaybeValid() const { return state_ && state_->MaybeValid(); }

  R Run(Args... args) const& {
    CHECK(state_) << "running a null RepeatingCallback";
    // Held for the call so that the state survives the callback being reset or
    // destroyed by its run.
    std::shared_ptr<PolymorphicInvoke> state = state_;
    return state->Run(std::forward<Args>(args)...);
  }
  // Running an rvalue gives up this callback's reference first, so it is null during the run;
  // other copies keep the state.
  R Run(Args... args) && {
    CHECK(state_) << "running a null RepeatingCallback";
    std::shared_ptr<PolymorphicInvoke> state = std::move(state_);
    return state->Run(std::forward<Args>(args)...);
  }

  template <typename ThenR, typename... ThenArgs>
  RepeatingCallback<ThenR(Args...)> Then(
      RepeatingCallback<ThenR(ThenArgs...)> then) const& {
    CHECK(then);
    // Takes the callbacks by const reference because a repeating state passes its bound values as
    // const lvalues. This avoids copying them on each run and leaves both ready for the next.
    auto relay = [](const RepeatingCallback& first,
                    const RepeatingCallback<ThenR(ThenArgs...)>& second,
                    Args... args) -> ThenR {
      if constexpr (std::is_void_v<R>) {
        first.Run(std::forward<Args>(args)...);
        return second.Run();
      } else {
        return second.Run(first.Run(std::forward<Args>(args)...));
      }
    };
    // Copies this callback, which shares the state, so the original can still be run separately.
    return internal::BindImpl<false>(std::move(relay), *this, std::move(then));
  }
  template <typename ThenR, typename... ThenArgs>
  RepeatingCallback<ThenR(Args...)> Then(
      RepeatingCallback<ThenR(ThenArgs...)> then) && {
    // Once moved into a local, the callback is an lvalue, so the call below picks the const&
    // overload and does not recurse. This object is left null.
    RepeatingCallback self = std::move(*this);
    return self.Then(std::move(then));
  }

  // Compares identity, not content: copies are equal, two null callbacks are equal, and two
  // separate binds of the same functor are not.
  bool operator==(const RepeatingCallback& other) const {
    return state_ == other.state_;
  }

 private:
  // Lets the converting constructor and assignment of OnceCallback take state_ directly, without
  // wrapping one callback in another.
  friend class OnceCallback<R(Args...)>;

  std::shared_ptr<PolymorphicInvoke> state_;
};

}  // namespace base

#endif  // BASE_FUNCTIONAL_CALLBACK_H_
