// Stand-in for the platform's base::Lock, AutoLock and AutoUnlock (a
// non-recursive mutex).
#ifndef BASE_SYNCHRONIZATION_LOCK_H_
#define BASE_SYNCHRONIZATION_LOCK_H_

#include <atomic>
#include <mutex>
#include <thread>

#include "base/check.h"
#include "base/thread_annotations.h"

namespace base {

// Pairs a mutex with the id of the thread holding it, so that the assertions can tell whether the
// caller is the holder.
class LOCKABLE Lock {
 public:
  Lock() = default;
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

  void Acquire() EXCLUSIVE_LOCK_FUNCTION() {
    mutex_.lock();
    owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
  }
  void Release() UNLOCK_FUNCTION() {
    // The owner is cleared while the mutex is still held; done after unlocking, it could wipe the
    // id the next holder had just stored.
    owner_.store(std::thread::id(), std::memory_order_relaxed);
    mutex_.unlock();
  }
  // Does not block; on failure owner_ is left alone, as it belongs to another thread.
  bool Try() EXCLUSIVE_TRYLOCK_FUNCTION(true) {
    if (!mutex_.try_lock()) {
      return false;
    }
    owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    return true;
  }
  void AssertAcquired() const ASSERT_EXCLUSIVE_LOCK() {
    // Relaxed order is enough because a thread compares against its own id, which no other thread
    // stores.
    DCHECK(owner_.load(std::memory_order_relaxed) ==
           std::this_thread::get_id());
  }
  void AssertNotHeld() const {
    DCHECK(owner_.load(std::memory_order_relaxed) !=
           std::this_thread::get_id());
  }

  // For ConditionVariable.
  std::mutex& native_handle() { return mutex_; }

 private:
  // Waiting unlocks and relocks mutex_ directly, so ConditionVariable has to update owner_ itself.
  friend class ConditionVariable;

  std::mutex mutex_;
  std::atomic<std::thread::id> owner_;
};

// Holds the lock from construction to the end of the scope. It keeps a reference, so the Lock must
// outlive it.
class SCOPED_LOCKABLE AutoLock {
 public:
  explicit AutoLock(Lock& lock) EXCLUSIVE_LOCK_FUNCTION(lock) : lock_(lock) {
    lock_.Acquire();
  }
  AutoLock(const AutoLock&) = delete;
  AutoLock& operator=(const AutoLock&) = delete;
  ~AutoLock() UNLOCK_FUNCTION() { lock_.Release(); }

 private:
  Lock& lock_;
};

// Releases a held lock for its scope.
class AutoUnlock {
 public:
  explicit AutoUnlock(Lock& lock) : lock_(lock) {
    lock_.AssertAcquired();
    lock_.Release();
  }
  AutoUnlock(const AutoUnlock&) = delete;
  AutoUnlock& operator=(const AutoUnlock&) = delete;
  // Blocks until the lock is free again. Other threads may have changed the guarded state
  // meanwhile, so values read before the scope need rereading.
  ~AutoUnlock() { lock_.Acquire(); }

 private:
  Lock& lock_;
};

// Locks only when given a lock.
class SCOPED_LOCKABLE AutoLockMaybe {
 public:
  // With a null pointer both constructor and destructor do nothing; lock_ is const, so the two
  // agree.
  explicit AutoLockMaybe(Lock* lock) : lock_(lock) {
    if (lock_) {
      lock_->Acquire();
    }
  }
  AutoLockMaybe(const AutoLockMaybe&) = delete;
  AutoLockMaybe& operator=(const AutoLockMaybe&) = delete;
  ~AutoLockMaybe() {
    if (lock_) {
      lock_->Release();
    }
  }

 private:
  Lock* const lock_;
};

}  // namespace base

#endif  // BASE_SYNCHRONIZATION_LOCK_H_
