// Stand-in for the platform's AtomicFlag: a one-way flag set on one thread and
// read on any.
#ifndef BASE_SYNCHRONIZATION_ATOMIC_FLAG_H_
#define BASE_SYNCHRONIZATION_ATOMIC_FLAG_H_

#include <atomic>

namespace base {

class AtomicFlag {
 public:
  AtomicFlag() = default;
  AtomicFlag(const AtomicFlag&) = delete;
  AtomicFlag& operator=(const AtomicFlag&) = delete;

  void Set() { flag_.store(true, std::memory_order_release); }
  bool IsSet() const { return flag_.load(std::memory_order_acquire); }
  void UnsafeResetForTesting() {
    flag_.store(false, std::memory_order_release);
  }

 private:
  std::atomic<bool> flag_{false};
};

}  // namespace base

#endif  // BASE_SYNCHRONIZATION_ATOMIC_FLAG_H_
