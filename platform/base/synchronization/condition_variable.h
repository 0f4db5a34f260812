// Stand-in for the platform's ConditionVariable, waiting on a base::Lock.
#ifndef BASE_SYNCHRONIZATION_CONDITION_VARIABLE_H_
#define BASE_SYNCHRONIZATION_CONDITION_VARIABLE_H_

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "base/synchronization/lock.h"
#include "base/time/time.h"

namespace base {

class ConditionVariable {
 public:
  explicit ConditionVariable(Lock* user_lock) : lock_(user_lock) {}
  ConditionVariable(const ConditionVariable&) = delete;
  ConditionVariable& operator=(const ConditionVariable&) = delete;

  // The lock must be held; it is released while waiting and held again on
  // return.
  void Wait() {
    std::unique_lock<std::mutex> guard(lock_->mutex_, std::adopt_lock);
    lock_->owner_.store(std::thread::id(), std::memory_order_relaxed);
    cv_.wait(guard);
    lock_->owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    guard.release();
  }
  // Waits on the real clock.
  void TimedWait(TimeDelta max_time) {
    std::unique_lock<std::mutex> guard(lock_->mutex_, std::adopt_lock);
    lock_->owner_.store(std::thread::id(), std::memory_order_relaxed);
    cv_.wait_for(guard, std::chrono::microseconds(max_time.InMicroseconds()));
    lock_->owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    guard.release();
  }
  void Signal() { cv_.notify_one(); }
  void Broadcast() { cv_.notify_all(); }

 private:
  Lock* const lock_;
  std::condition_variable cv_;
};

}  // namespace base

#endif  // BASE_SYNCHRONIZATION_CONDITION_VARIABLE_H_
