// Stand-in for the platform's scoped_refptr: a smart pointer over intrusively
// reference-counted objects.
#ifndef BASE_MEMORY_SCOPED_REFPTR_H_
#define BASE_MEMORY_SCOPED_REFPTR_H_

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

// Owns one reference to an object that does its own counting, calling AddRef() on taking hold of
// it and Release() on letting go. Copying adds a reference, while moving hands over the existing
// one and leaves the source null. The template lives in the global namespace and is also made
// visible in base, where the two helper functions build on it.
template <class T>
class scoped_refptr;

namespace base {

template <typename T>
scoped_refptr<T> WrapRefCounted(T* t);

template <typename T, typename... Args>
scoped_refptr<T> MakeRefCounted(Args&&... args);

}  // namespace base

template <class T>
class scoped_refptr {
 public:
  using element_type = T;

  constexpr scoped_refptr() = default;
  constexpr scoped_refptr(std::nullptr_t) {}
  // Takes a reference: the object stays alive at least as long as this pointer.
  scoped_refptr(T* p) : ptr_(p) {
    if (ptr_) {
      ptr_->AddRef();
    }
  }
  scoped_refptr(const scoped_refptr& r) : scoped_refptr(r.ptr_) {}
  template <typename U>
  requires std::is_convertible_v<U*, T*> scoped_refptr(
      const scoped_refptr<U>& r)
      : scoped_refptr(r.get()) {}
  scoped_refptr(scoped_refptr&& r) noexcept
      : ptr_(std::exchange(r.ptr_, nullptr)) {}
  // Goes through release() because scoped_refptr<U> is a different class, whose ptr_ is private to
  // it.
  template <typename U>
  requires std::is_convertible_v<U*, T*> scoped_refptr(scoped_refptr<U>&& r)
  noexcept : ptr_(r.release()) {}

  ~scoped_refptr() {
    if (ptr_) {
      ptr_->Release();
    }
  }

  scoped_refptr& operator=(std::nullptr_t) {
    reset();
    return *this;
  }
  scoped_refptr& operator=(T* p) { return *this = scoped_refptr(p); }
  // The by-value parameter already holds its own reference, and after the swap it drops the old
  // one on return. Assigning a pointer to itself takes the count from 1 to 2 and back to 1, so the
  // object survives.
  scoped_refptr& operator=(scoped_refptr r) noexcept {
    swap(r);
    return *this;
  }

  T* get() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  T* operator->() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }

  // The temporary takes the old pointer and releases it last, so ptr_ is already null if the
  // object's destructor looks back at this pointer.
  void reset() { scoped_refptr().swap(*this); }
  // Gives up the reference without releasing it; the caller must Release() the
  // object later.
  [[nodiscard]] T* release() { return std::exchange(ptr_, nullptr); }
  void swap(scoped_refptr& r) noexcept { std::swap(ptr_, r.ptr_); }

  template <typename U>
  bool operator==(const scoped_refptr<U>& rhs) const {
    return ptr_ == rhs.get();
  }
  template <typename U>
  bool operator==(const U* rhs) const {
    return ptr_ == rhs;
  }
  bool operator==(std::nullptr_t) const { return ptr_ == nullptr; }
  template <typename U>
  bool operator<(const scoped_refptr<U>& rhs) const {
    return ptr_ < rhs.get();
  }

 private:
  T* ptr_ = nullptr;
};

template <typename T>
struct std::hash<scoped_refptr<T>> {
  // Hashes the address, in line with operator==, which compares addresses too.
  size_t operator()(const scoped_refptr<T>& p) const {
    return std::hash<T*>()(p.get());
  }
};

namespace base {

using ::scoped_refptr;

template <typename T>
scoped_refptr<T> WrapRefCounted(T* t) {
  return scoped_refptr<T>(t);
}

template <typename T, typename... Args>
scoped_refptr<T> MakeRefCounted(Args&&... args) {
  // The new object's count goes from 0 to 1 here.
  return scoped_refptr<T>(new T(std::forward<Args>(args)...));
}

}  // namespace base

#endif  // BASE_MEMORY_SCOPED_REFPTR_H_
