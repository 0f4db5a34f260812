// Stand-in for the platform's WeakPtr and WeakPtrFactory: non-owning pointers
// that turn null once the target invalidates them. A WeakPtr may be copied
// anywhere but is dereferenced and invalidated on one sequence (checked with
// DCHECKs).
#ifndef BASE_MEMORY_WEAK_PTR_H_
#define BASE_MEMORY_WEAK_PTR_H_

#include <atomic>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "base/check.h"
#include "base/memory/ref_counted.h"
#include "base/sequence_checker.h"

namespace base {

template <typename T>
class WeakPtr;

namespace internal {

// Shared between a factory and its weak pointers; says whether the target still
// lives.
class WeakReferenceFlag : public RefCountedThreadSafe<WeakReferenceFlag> {
 public:
  WeakReferenceFlag() { sequence_checker_.DetachFromSequence(); }

  void Invalidate();
  bool IsValid() const;
  // May be called on any sequence; false means certainly invalid.
  bool MaybeValid() const;

  void DetachFromSequence() { sequence_checker_.DetachFromSequence(); }

 private:
  friend class RefCountedThreadSafe<WeakReferenceFlag>;
  ~WeakReferenceFlag() = default;

  SequenceCheckerImpl sequence_checker_;
  std::atomic<bool> valid_{true};
};

}  // namespace internal

template <typename T>
class WeakPtr {
 public:
  WeakPtr() = default;
  WeakPtr(std::nullptr_t) {}

  template <typename U>
  requires std::is_convertible_v<U*, T*> WeakPtr(const WeakPtr<U>& other)
      : flag_(other.flag_), ptr_(other.ptr_) {}
  template <typename U>
  requires std::is_convertible_v<U*, T*> WeakPtr(WeakPtr<U>&& other)
      : flag_(std::move(other.flag_)),
        ptr_(std::exchange(other.ptr_, nullptr)) {}

  T* get() const { return flag_ && flag_->IsValid() ? ptr_ : nullptr; }

  T& operator*() const {
    T* ptr = get();
    CHECK(ptr) << "dereferencing an invalidated WeakPtr";
    return *ptr;
  }
  T* operator->() const {
    T* ptr = get();
    CHECK(ptr) << "dereferencing an invalidated WeakPtr";
    return ptr;
  }
  explicit operator bool() const { return get() != nullptr; }

  void reset() {
    flag_ = nullptr;
    ptr_ = nullptr;
  }

  // Usable from any sequence: false means the target is certainly gone; true
  // may be stale.
  bool MaybeValid() const { return flag_ && flag_->MaybeValid(); }
  // True once the pointer was valid and has been invalidated (a null WeakPtr
  // was never valid).
  bool WasInvalidated() const { return flag_ && !flag_->IsValid(); }

  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  template <typename U>
  friend class WeakPtr;
  template <typename U>
  friend class WeakPtrFactory;

  WeakPtr(scoped_refptr<internal::WeakReferenceFlag> flag, T* ptr)
      : flag_(std::move(flag)), ptr_(ptr) {}

  scoped_refptr<internal::WeakReferenceFlag> flag_;
  T* ptr_ = nullptr;
};

// Hands out weak pointers to |ptr|; invalidates them when destroyed. Declare it
// as the last member of the owner so that weak pointers die before the rest of
// the owner.
template <typename T>
class WeakPtrFactory {
 public:
  explicit WeakPtrFactory(T* ptr)
      : ptr_(ptr), flag_(MakeRefCounted<internal::WeakReferenceFlag>()) {}
  WeakPtrFactory(const WeakPtrFactory&) = delete;
  WeakPtrFactory& operator=(const WeakPtrFactory&) = delete;
  ~WeakPtrFactory() {
    if (flag_) {
      flag_->Invalidate();
    }
  }

  WeakPtr<T> GetWeakPtr() const { return WeakPtr<T>(flag_, ptr_); }

  template <typename U = T>
  requires(!std::is_const_v<U>) WeakPtr<U> GetMutableWeakPtr()
  const { return WeakPtr<U>(flag_, ptr_); }

  // Invalidates every weak pointer handed out so far; later ones are valid
  // again.
  void InvalidateWeakPtrs() {
    flag_->Invalidate();
    flag_ = MakeRefCounted<internal::WeakReferenceFlag>();
  }

  // Invalidates every weak pointer and all that will be handed out.
  void InvalidateWeakPtrsAndDoom() { flag_->Invalidate(); }

  bool HasWeakPtrs() const { return !flag_->HasOneRef(); }

 private:
  T* const ptr_;
  scoped_refptr<internal::WeakReferenceFlag> flag_;
};

}  // namespace base

#endif  // BASE_MEMORY_WEAK_PTR_H_
