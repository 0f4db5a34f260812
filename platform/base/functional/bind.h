// Stand-in for the platform's BindOnce/BindRepeating and their argument
// wrappers (Unretained, Owned, OwnedRef, RetainedRef, IgnoreResult). A method
// bound to a WeakPtr receiver is not run once the target is gone.
#ifndef BASE_FUNCTIONAL_BIND_H_
#define BASE_FUNCTIONAL_BIND_H_

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "base/functional/bind_internal.h"
#include "base/functional/callback.h"

namespace base {

template <typename Functor, typename... Args>
auto BindOnce(Functor&& functor, Args&&... args) {
  static_assert(!std::is_lvalue_reference_v<Functor> ||
                    internal::FunctorTraits<std::decay_t<Functor>>::kKind !=
                        internal::FunctorKind::kOnceCallback,
                "BindOnce takes a OnceCallback by rvalue: std::move(callback)");
  return internal::BindImpl<true>(std::forward<Functor>(functor),
                                  std::forward<Args>(args)...);
}

template <typename Functor, typename... Args>
auto BindRepeating(Functor&& functor, Args&&... args) {
  static_assert(internal::FunctorTraits<std::decay_t<Functor>>::kKind !=
                    internal::FunctorKind::kOnceCallback,
                "a OnceCallback cannot be bound into a RepeatingCallback");
  return internal::BindImpl<false>(std::forward<Functor>(functor),
                                   std::forward<Args>(args)...);
}

// The receiver or argument is not owned; the caller guarantees it outlives the
// callback.
template <typename T>
internal::UnretainedWrapper<T> Unretained(T* ptr) {
  return internal::UnretainedWrapper<T>(ptr);
}

// The callback owns the object and deletes it when the callback is destroyed.
template <typename T>
internal::OwnedWrapper<T> Owned(T* ptr) {
  return internal::OwnedWrapper<T>(std::unique_ptr<T>(ptr));
}
template <typename T, typename Deleter>
internal::OwnedWrapper<T> Owned(std::unique_ptr<T, Deleter>&& ptr) {
  return internal::OwnedWrapper<T>(std::move(ptr));
}

// The callback owns a value and passes it by mutable reference on every run.
template <typename T>
internal::OwnedRefWrapper<std::decay_t<T>> OwnedRef(T&& value) {
  return internal::OwnedRefWrapper<std::decay_t<T>>(std::forward<T>(value));
}

// The callback holds a reference and passes a raw pointer.
template <typename T>
internal::RetainedRefWrapper<T> RetainedRef(T* ptr) {
  return internal::RetainedRefWrapper<T>(scoped_refptr<T>(ptr));
}
template <typename T>
internal::RetainedRefWrapper<T> RetainedRef(scoped_refptr<T> ptr) {
  return internal::RetainedRefWrapper<T>(std::move(ptr));
}

// Runs the functor and drops its result, so that it fits a callback returning
// void.
template <typename T>
internal::IgnoreResultHelper<std::decay_t<T>> IgnoreResult(T&& functor) {
  return {std::forward<T>(functor)};
}

}  // namespace base

#endif  // BASE_FUNCTIONAL_BIND_H_
