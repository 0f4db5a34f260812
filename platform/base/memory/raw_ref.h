// Stand-in for the platform's raw_ref: a non-owning, never-null, rebindable
// reference.
#ifndef BASE_MEMORY_RAW_REF_H_
#define BASE_MEMORY_RAW_REF_H_

#include <memory>
#include <type_traits>

namespace base {

template <typename T>
class raw_ref {
 public:
  explicit raw_ref(T& p) : ptr_(std::addressof(p)) {}
  // A temporary would dangle at once.
  explicit raw_ref(const T&& p) = delete;

  template <typename U>
  requires std::is_convertible_v<U*, T*> raw_ref(const raw_ref<U>& other)
      : ptr_(&*other) {}

  T& operator*() const { return *ptr_; }
  T* operator->() const { return ptr_; }
  T& get() const { return *ptr_; }

  template <typename U>
  bool operator==(const raw_ref<U>& other) const {
    return ptr_ == &*other;
  }

 private:
  T* ptr_;
};

template <typename T>
raw_ref<T> ToRawRef(T& ref) {
  return raw_ref<T>(ref);
}

}  // namespace base

using base::raw_ref;

#endif  // BASE_MEMORY_RAW_REF_H_
