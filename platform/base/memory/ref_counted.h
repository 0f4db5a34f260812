// Stand-in for the platform's RefCounted and RefCountedThreadSafe intrusive
// reference counting.
#ifndef BASE_MEMORY_REF_COUNTED_H_
#define BASE_MEMORY_REF_COUNTED_H_

#include <atomic>

#include "base/check.h"
#include "base/memory/scoped_refptr.h"

namespace base {

namespace subtle {

// Keeps a reference count inside the object itself and deletes the object when the count falls
// back to zero. The two base classes hold just the counter, one plain and one atomic, and report
// when the last reference goes. The templates derived from them then pass the object, cast to T,
// to Traits::Destruct(), which by default ends in DeleteInternal(). A new object starts at zero,
// so nothing owns it until the first AddRef().
class RefCountedBase {
 public:
  RefCountedBase(const RefCountedBase&) = delete;
  RefCountedBase& operator=(const RefCountedBase&) = delete;

  bool HasOneRef() const { return ref_count_ == 1; }
  bool HasAtLeastOneRef() const { return ref_count_ >= 1; }

 protected:
  RefCountedBase() = default;
  ~RefCountedBase() = default;

  void AddRef() const { ++ref_count_; }
  // Returns true when the last reference went away.
  bool Release() const {
    // A Release() without a matching AddRef() stops here in builds with DCHECKs.
    DCHECK_GT(ref_count_, 0);
    return --ref_count_ == 0;
  }

 private:
  // Mutable because AddRef() and Release() are const, which lets a pointer to const T share
  // ownership.
  mutable int ref_count_ = 0;
};

class RefCountedThreadSafeBase {
 public:
  RefCountedThreadSafeBase(const RefCountedThreadSafeBase&) = delete;
  RefCountedThreadSafeBase& operator=(const RefCountedThreadSafeBase&) = delete;

  bool HasOneRef() const {
    // Acquire pairs with the release half of the decrement below, so a caller that reads 1 also
    // sees what former owners wrote before letting go.
    return ref_count_.load(std::memory_order_acquire) == 1;
  }
  bool HasAtLeastOneRef() const {
    return ref_count_.load(std::memory_order_acquire) >= 1;
  }

 protected:
  RefCountedThreadSafeBase() = default;
  ~RefCountedThreadSafeBase() = default;

  // Relaxed is enough: the caller already has access to the object, and the increment publishes no
  // data.
  void AddRef() const { ref_count_.fetch_add(1, std::memory_order_relaxed); }
  bool Release() const {
    // fetch_sub() returns the value before the decrement: of two owners, the first gets 2 and
    // returns false, the second gets 1 and returns true. Release ordering publishes each owner's
    // writes, and acquire lets the deleting thread see them.
    return ref_count_.fetch_sub(1, std::memory_order_acq_rel) == 1;
  }

 private:
  mutable std::atomic<int> ref_count_{0};
};

}  // namespace subtle

template <class T, typename Traits>
class RefCounted;

template <typename T>
struct DefaultRefCountedTraits {
  static void Destruct(const T* x) {
    RefCounted<T, DefaultRefCountedTraits>::DeleteInternal(x);
  }
};

// Single-sequence reference counting. Subclasses keep their destructor private
// and befriend RefCounted<T>.
template <class T, typename Traits = DefaultRefCountedTraits<T>>
class RefCounted : public subtle::RefCountedBase {
 public:
  RefCounted() = default;

  void AddRef() const { subtle::RefCountedBase::AddRef(); }
  void Release() const {
    if (subtle::RefCountedBase::Release()) {
      Traits::Destruct(static_cast<const T*>(this));
    }
  }

 protected:
  ~RefCounted() = default;

 private:
  friend struct DefaultRefCountedTraits<T>;
  // The delete stands in this class, not in the traits, so T has to befriend RefCounted alone.
  static void DeleteInternal(const T* x) { delete x; }
};

template <class T, typename Traits>
class RefCountedThreadSafe;

template <typename T>
struct DefaultRefCountedThreadSafeTraits {
  static void Destruct(const T* x) {
    RefCountedThreadSafe<T, DefaultRefCountedThreadSafeTraits>::DeleteInternal(
        x);
  }
};

// Reference counting safe across threads; the last Release() deletes on
// whichever thread it runs.
template <class T, typename Traits = DefaultRefCountedThreadSafeTraits<T>>
class RefCountedThreadSafe : public subtle::RefCountedThreadSafeBase {
 public:
  RefCountedThreadSafe() = default;

  void AddRef() const { subtle::RefCountedThreadSafeBase::AddRef(); }
  void Release() const {
    if (subtle::RefCountedThreadSafeBase::Release()) {
      Traits::Destruct(static_cast<const T*>(this));
    }
  }

 protected:
  ~RefCountedThreadSafe() = default;

 private:
  friend struct DefaultRefCountedThreadSafeTraits<T>;
  static void DeleteInternal(const T* x) { delete x; }
};

// A thread-safe reference-counted holder of a value.
template <typename T>
class RefCountedData : public RefCountedThreadSafe<RefCountedData<T>> {
 public:
  RefCountedData() : data() {}
  explicit RefCountedData(const T& in_value) : data(in_value) {}
  explicit RefCountedData(T&& in_value) : data(std::move(in_value)) {}

  T data;

 private:
  // The base class deletes the holder and so needs access to the private destructor.
  friend class RefCountedThreadSafe<RefCountedData<T>>;
  ~RefCountedData() = default;
};

}  // namespace base

#endif  // BASE_MEMORY_REF_COUNTED_H_
