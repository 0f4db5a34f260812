// Machinery behind the platform's callbacks: bound state, argument wrappers and
// invocation. Included by callback.h and bind.h; not for direct use.
#ifndef BASE_FUNCTIONAL_BIND_INTERNAL_H_
#define BASE_FUNCTIONAL_BIND_INTERNAL_H_

#include <cstddef>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "base/functional/callback_forward.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"

namespace base {
namespace internal {

// The type-erased part of a callback: runs the bound functor with the remaining
// arguments.
template <typename R, typename... Args>
class BindStateBase {
 public:
  virtual ~BindStateBase() = default;
  // Arguments cross the virtual call as rvalue references, so a move-only value needs no extra
  // copy on the way. A parameter declared T& collapses back to T& and stays an lvalue.
  virtual R Run(std::add_rvalue_reference_t<Args>... args) = 0;
  // True when running would do nothing because a weak receiver is gone. Call on
  // the receiver's sequence.
  virtual bool IsCancelled() const = 0;
  // Like !IsCancelled() but callable from any sequence; may be stale when true.
  virtual bool MaybeValid() const = 0;
};

// Argument wrappers, made by base::Unretained and friends.
template <typename T>
class UnretainedWrapper {
 public:
  explicit UnretainedWrapper(T* ptr) : ptr_(ptr) {}
  T* get() const { return ptr_; }

 private:
  T* ptr_;
};

// Holding a unique_ptr makes this wrapper move-only and ties the object's life to the bound state
// rather than to a run. The functor gets a raw pointer from get() and must not delete it; a
// repeating callback passes the same object each time.
template <typename T>
class OwnedWrapper {
 public:
  explicit OwnedWrapper(std::unique_ptr<T> ptr) : ptr_(std::move(ptr)) {}
  T* get() const { return ptr_.get(); }

 private:
  std::unique_ptr<T> ptr_;
};

template <typename T>
class OwnedRefWrapper {
 public:
  explicit OwnedRefWrapper(T&& value) : value_(std::move(value)) {}
  explicit OwnedRefWrapper(const T& value) : value_(value) {}
  T& get() const { return value_; }

 private:
  // Mutable because get() is const yet hands out a T&. Changes persist between runs: OwnedRef(0)
  // bound to a functor returning ++n yields 1, then 2.
  mutable T value_;
};

template <typename T>
class RetainedRefWrapper {
 public:
  explicit RetainedRefWrapper(scoped_refptr<T> ptr) : ptr_(std::move(ptr)) {}
  T* get() const { return ptr_.get(); }

 private:
  scoped_refptr<T> ptr_;
};

// A distinct type around the functor, so that FunctorTraits can give it a void return type and
// InvokeFunctor can discard the result.
template <typename F>
struct IgnoreResultHelper {
  F functor;
};

// Matches the exact type only, not a const or reference form of it. BindState can use it directly
// because BindResult decays the bound types first.
template <typename T>
struct IsWeakPtr : std::false_type {};
template <typename T>
struct IsWeakPtr<WeakPtr<T>> : std::true_type {};

template <typename T>
struct IsWrapper : std::false_type {};
template <typename T>
struct IsWrapper<UnretainedWrapper<T>> : std::true_type {};
template <typename T>
struct IsWrapper<OwnedWrapper<T>> : std::true_type {};
template <typename T>
struct IsWrapper<OwnedRefWrapper<T>> : std::true_type {};
template <typename T>
struct IsWrapper<RetainedRefWrapper<T>> : std::true_type {};
// std::reference_wrapper also has get(), so an argument bound with std::ref reaches the functor as
// a T& to the caller's object.
template <typename T>
struct IsWrapper<std::reference_wrapper<T>> : std::true_type {};

// How a bound argument reaches the functor: wrappers are unwrapped; plain
// values are moved out of a once callback and passed as const lvalues by a
// repeating one.
template <bool kIsOnce, typename T>
decltype(auto) Unwrap(T& stored) {
  // Wrappers are tested first, so that even a once callback passes what get() returns and not the
  // wrapper itself.
  if constexpr (IsWrapper<T>::value) {
    return stored.get();
  } else if constexpr (kIsOnce) {
    // With decltype(auto) this returns a T&& to the stored value. Nothing is moved until the
    // functor's parameter is built from it.
    return std::move(stored);
  } else {
    // The value must survive for the next run, so the functor may copy it but not consume it. A
    // unique_ptr bound this way cannot initialise a by-value parameter.
    return std::as_const(stored);
  }
}

template <typename T>
struct IsSmartPointer : std::false_type {};
template <typename T>
struct IsSmartPointer<WeakPtr<T>> : std::true_type {};
template <typename T>
struct IsSmartPointer<scoped_refptr<T>> : std::true_type {};
template <typename T, typename D>
struct IsSmartPointer<std::unique_ptr<T, D>> : std::true_type {};
template <typename T>
struct IsSmartPointer<std::shared_ptr<T>> : std::true_type {};

// The receiver of a method call as a raw pointer.
template <typename T>
auto* ReceiverPointer(T&& receiver) {
  using D = std::remove_cvref_t<T>;
  // Sees the receiver after Unwrap, so Unretained, Owned and RetainedRef have already become raw
  // pointers here.
  if constexpr (std::is_pointer_v<D>) {
    return receiver;
  } else if constexpr (IsSmartPointer<D>::value) {
    return receiver.get();
  } else {
    // The receiver is an object held by value or reached through a reference wrapper. The
    // parameter is a reference, so this is the address of that object and not of a temporary copy.
    return &receiver;
  }
}

// Selects the branch in InvokeFunctor at compile time. Function pointers and function objects
// share kPlain because std::invoke handles both.
enum class FunctorKind {
  kPlain,
  kMethod,
  kOnceCallback,
  kRepeatingCallback,
  kIgnoreResult
};

// Stands for the receiver in a method's RunType, so that the receiver counts as the first bound
// argument. For int (C::*)(int), RunType is int(MethodReceiver, int); binding a receiver and one
// int leaves int().
struct MethodReceiver {};

// Left undefined so that an unsupported functor fails to compile. The second parameter is the slot
// that the call operator specialization below tests with void_t.
template <typename F, typename = void>
struct FunctorTraits;

template <typename R, typename... Args>
struct FunctorTraits<R (*)(Args...)> {
  using RunType = R(Args...);
  static constexpr FunctorKind kKind = FunctorKind::kPlain;
};
// noexcept is part of the function type, so such pointers do not match the specialization above
// and need their own.
template <typename R, typename... Args>
struct FunctorTraits<R (*)(Args...) noexcept> : FunctorTraits<R (*)(Args...)> {
};

#define WELM_METHOD_TRAITS(qualifiers)                         \
  template <typename R, typename C, typename... Args>          \
  struct FunctorTraits<R (C::*)(Args...) qualifiers> {         \
    using RunType = R(MethodReceiver, Args...);                \
    using Class = C;                                           \
    static constexpr FunctorKind kKind = FunctorKind::kMethod; \
  };
WELM_METHOD_TRAITS()
WELM_METHOD_TRAITS(const)
WELM_METHOD_TRAITS(noexcept)
WELM_METHOD_TRAITS(const noexcept)
#undef WELM_METHOD_TRAITS

template <typename Sig>
struct FunctorTraits<OnceCallback<Sig>> {
  using RunType = Sig;
  static constexpr FunctorKind kKind = FunctorKind::kOnceCallback;
};
template <typename Sig>
struct FunctorTraits<RepeatingCallback<Sig>> {
  using RunType = Sig;
  static constexpr FunctorKind kKind = FunctorKind::kRepeatingCallback;
};

template <typename Sig>
struct DropReturn;
template <typename R, typename... Args>
struct DropReturn<R(Args...)> {
  using Type = void(Args...);
};
// Parameters are kept, including MethodReceiver, so a wrapped method still needs its receiver
// bound: int(MethodReceiver, int) becomes void(MethodReceiver, int).
template <typename F>
struct FunctorTraits<IgnoreResultHelper<F>> {
  using RunType = typename DropReturn<typename FunctorTraits<F>::RunType>::Type;
  static constexpr FunctorKind kKind = FunctorKind::kIgnoreResult;
};

// Lambdas and other function objects with a single, non-template call operator.
template <typename Sig>
struct CallOperatorSignature;
// Unlike the method traits, this drops the class: the function object is itself the functor and
// there is no receiver to bind. Mutable lambdas match the form without qualifiers.
#define WELM_CALL_OPERATOR_SIGNATURE(qualifiers)               \
  template <typename R, typename C, typename... Args>          \
  struct CallOperatorSignature<R (C::*)(Args...) qualifiers> { \
    using Type = R(Args...);                                   \
  };
WELM_CALL_OPERATOR_SIGNATURE()
WELM_CALL_OPERATOR_SIGNATURE(const)
WELM_CALL_OPERATOR_SIGNATURE(noexcept)
WELM_CALL_OPERATOR_SIGNATURE(const noexcept)
#undef WELM_CALL_OPERATOR_SIGNATURE

template <typename F>
struct FunctorTraits<F, std::void_t<decltype(&F::operator())>> {
  using RunType =
      typename CallOperatorSignature<decltype(&F::operator())>::Type;
  static constexpr FunctorKind kKind = FunctorKind::kPlain;
};

// The signature left after binding the first N parameters.
template <size_t N, typename Sig>
struct DropParameters;
template <typename R, typename... Args>
struct DropParameters<0, R(Args...)> {
  using Type = R(Args...);
};
// Peels one parameter per step: dropping 2 from R(A, B, C) goes through R(B, C) with N = 1 to R(C)
// with N = 0. The constraint keeps this from competing with the specialization for 0, which would
// be ambiguous.
template <size_t N, typename R, typename First, typename... Args>
requires(N > 0) struct DropParameters<N, R(First, Args...)> {
  using Type = typename DropParameters<N - 1, R(Args...)>::Type;
};

template <size_t N, typename Sig>
struct ParameterCount;
template <size_t N, typename R, typename... Args>
struct ParameterCount<N, R(Args...)> {
  static constexpr bool kEnough = sizeof...(Args) >= N;
};

template <bool kIsOnce, typename Functor, typename... Args>
decltype(auto) InvokeFunctor(Functor& functor, Args&&... args) {
  using Traits = FunctorTraits<std::remove_cv_t<Functor>>;
  if constexpr (Traits::kKind == FunctorKind::kMethod) {
    // The lambda splits the receiver from the remaining arguments, since only the receiver is
    // turned into a pointer. decltype(auto) keeps a returned reference a reference.
    return [&functor](auto&& receiver, auto&&... rest) -> decltype(auto) {
      return std::invoke(functor, ReceiverPointer(receiver),
                         std::forward<decltype(rest)>(rest)...);
    }(std::forward<Args>(args)...);
  } else if constexpr (Traits::kKind == FunctorKind::kOnceCallback) {
    static_assert(kIsOnce,
                  "a OnceCallback can only be bound into another OnceCallback");
    // Run() on a OnceCallback needs an rvalue, and it empties the stored callback.
    return std::move(functor).Run(std::forward<Args>(args)...);
  } else if constexpr (Traits::kKind == FunctorKind::kRepeatingCallback) {
    return functor.Run(std::forward<Args>(args)...);
  } else if constexpr (Traits::kKind == FunctorKind::kIgnoreResult) {
    // There is no return statement, so the result is dropped and this instantiation returns void.
    // The recursive call lets the wrapped functor be of another kind, such as a method.
    InvokeFunctor<kIsOnce>(functor.functor, std::forward<Args>(args)...);
  } else if constexpr (kIsOnce) {
    return std::invoke(std::move(functor), std::forward<Args>(args)...);
  } else {
    // Called as an lvalue because it may run again; a mutable lambda keeps its changed captures
    // between runs.
    return std::invoke(functor, std::forward<Args>(args)...);
  }
}

// Looks through IgnoreResult, so that the receiver check in BindImpl and weak cancellation in
// BindState also apply to IgnoreResult(&C::Method).
template <typename Functor>
constexpr bool IsMethod() {
  using Traits = FunctorTraits<Functor>;
  if constexpr (Traits::kKind == FunctorKind::kIgnoreResult) {
    return IsMethod<decltype(std::declval<Functor>().functor)>();
  } else {
    return Traits::kKind == FunctorKind::kMethod;
  }
}

template <bool kIsOnce,
          typename Functor,
          typename UnboundRunType,
          typename... Bound>
class BindState;

template <bool kIsOnce,
          typename Functor,
          typename R,
          typename... Unbound,
          typename... Bound>
class BindState<kIsOnce, Functor, R(Unbound...), Bound...> final
    : public BindStateBase<R, Unbound...> {
 public:
  // F and B are separate from Functor and Bound so that each argument is forwarded into its
  // decayed storage: lvalues are copied, rvalues are moved.
  template <typename F, typename... B>
  explicit BindState(F&& functor, B&&... bound)
      : functor_(std::forward<F>(functor)), bound_(std::forward<B>(bound)...) {}

  R Run(std::add_rvalue_reference_t<Unbound>... args) override {
    if constexpr (kHasWeakReceiver) {
      // A dropped call has no value to return, hence the void requirement. IgnoreResult turns the
      // return type into void, so a method with a result can still be bound to a weak receiver
      // that way.
      static_assert(
          std::is_void_v<R>,
          "weak pointers can only be bound to methods returning void");
      // Tested before any bound value is unwrapped, so a dropped call does not move arguments out
      // of the state.
      if (!std::get<0>(bound_)) {
        return;
      }
    }
    return RunImpl(std::index_sequence_for<Bound...>(),
                   std::forward<Unbound>(args)...);
  }

  bool IsCancelled() const override {
    if constexpr (kHasWeakReceiver) {
      return !std::get<0>(bound_);
    } else if constexpr (kIsCallback) {
      // When the functor is itself a callback, its answer is passed on, so cancellation shows
      // through nested binding. A callback bound as an argument is not asked.
      return functor_.IsCancelled();
    } else {
      return false;
    }
  }

  bool MaybeValid() const override {
    if constexpr (kHasWeakReceiver) {
      return std::get<0>(bound_).MaybeValid();
    } else if constexpr (kIsCallback) {
      return functor_.MaybeValid();
    } else {
      return true;
    }
  }

 private:
  static constexpr bool kIsCallback =
      FunctorTraits<Functor>::kKind == FunctorKind::kOnceCallback ||
      FunctorTraits<Functor>::kKind == FunctorKind::kRepeatingCallback;

  template <typename Tuple>
  static constexpr bool FirstIsWeakPtr() {
    // The empty tuple needs its own branch, because tuple_element_t<0> on it would not compile.
    if constexpr (std::tuple_size_v<Tuple> == 0) {
      return false;
    } else {
      return IsWeakPtr<std::tuple_element_t<0, Tuple>>::value;
    }
  }
  // Both conditions are needed: a WeakPtr bound as an ordinary argument does not cancel the call,
  // and the functor receives it even when it is invalid.
  static constexpr bool kHasWeakReceiver =
      IsMethod<Functor>() && FirstIsWeakPtr<std::tuple<Bound...>>();

  template <size_t... I>
  R RunImpl(std::index_sequence<I...>,
            std::add_rvalue_reference_t<Unbound>... args) {
    // Bound values come before the run's arguments: a function bound with 2 and run with 10 is
    // called as f(2, 10). In a once state this step may move the stored values out, so a second
    // run would find them emptied.
    return InvokeFunctor<kIsOnce>(functor_,
                                  Unwrap<kIsOnce>(std::get<I>(bound_))...,
                                  std::forward<Unbound>(args)...);
  }

  Functor functor_;
  std::tuple<Bound...> bound_;
};

// The callback type made by binding |BoundArgs| to |Functor|.
template <bool kIsOnce, typename Functor, typename... BoundArgs>
struct BindResult {
  using F = std::decay_t<Functor>;
  using RunType = typename FunctorTraits<F>::RunType;
  static_assert(ParameterCount<sizeof...(BoundArgs), RunType>::kEnough,
                "too many arguments bound for the functor");
  using UnboundRunType =
      typename DropParameters<sizeof...(BoundArgs), RunType>::Type;
  using State =
      BindState<kIsOnce, F, UnboundRunType, std::decay_t<BoundArgs>...>;
  using CallbackType = std::conditional_t<kIsOnce,
                                          OnceCallback<UnboundRunType>,
                                          RepeatingCallback<UnboundRunType>>;
};

template <bool kIsOnce, typename Functor, typename... BoundArgs>
auto BindImpl(Functor&& functor, BoundArgs&&... bound) {
  using Result = BindResult<kIsOnce, Functor, BoundArgs...>;
  // Without a bound receiver, MethodReceiver would remain as a parameter of the resulting
  // callback's signature.
  static_assert(!IsMethod<typename Result::F>() || sizeof...(BoundArgs) > 0,
                "a method needs its receiver bound");
  return typename Result::CallbackType(std::make_shared<typename Result::State>(
      std::forward<Functor>(functor), std::forward<BoundArgs>(bound)...));
}

// What base::DoNothing() and base::NullCallback() return: converts to any
// fitting callback.
struct DoNothingCallbackTag {};
struct NullCallbackTag {};

// Parameters are taken by value, so a move-only argument passed in is consumed and destroyed by
// the call. The call operator is not a template, which lets FunctorTraits read its signature.
template <typename... Args>
struct DoNothingFunctor {
  void operator()(Args...) const {}
};

}  // namespace internal
}  // namespace base

#endif  // BASE_FUNCTIONAL_BIND_INTERNAL_H_
