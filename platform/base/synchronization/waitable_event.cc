/*
 * Lets threads block until another thread signals, using a flag guarded by a mutex and a condition
 * variable. A manual event stays signaled until Reset, while an automatic one is cleared by
 * whichever call first sees it set.
 */
#include "base/synchronization/waitable_event.h"

#include <chrono>

namespace base {

WaitableEvent::WaitableEvent(ResetPolicy reset_policy,
                             InitialState initial_state)
    : reset_policy_(reset_policy),
      signaled_(initial_state == InitialState::SIGNALED) {}

WaitableEvent::~WaitableEvent() = default;

void WaitableEvent::Signal() {
  std::lock_guard<std::mutex> guard(mutex_);
  signaled_ = true;
  if (reset_policy_ == ResetPolicy::AUTOMATIC) {
    // Waking one thread is enough, since it clears the flag and others would go back to waiting.
    cv_.notify_one();
  } else {
    cv_.notify_all();
  }
}

void WaitableEvent::Reset() {
  std::lock_guard<std::mutex> guard(mutex_);
  signaled_ = false;
}

// Not a pure query: on an automatic event it takes the signal, and a later Wait blocks.
bool WaitableEvent::IsSignaled() {
  std::lock_guard<std::mutex> guard(mutex_);
  const bool was_signaled = signaled_;
  if (reset_policy_ == ResetPolicy::AUTOMATIC) {
    signaled_ = false;
  }
  return was_signaled;
}

void WaitableEvent::Wait() {
  std::unique_lock<std::mutex> guard(mutex_);
  // The predicate covers spurious wakeups and a Signal that came before the wait.
  cv_.wait(guard, [this] { return signaled_; });
  if (reset_policy_ == ResetPolicy::AUTOMATIC) {
    signaled_ = false;
  }
}

bool WaitableEvent::TimedWait(TimeDelta wait_delta) {
  std::unique_lock<std::mutex> guard(mutex_);
  bool signaled;
  // An unlimited wait avoids adding a maximal delta to the clock, which could overflow.
  if (wait_delta.is_max()) {
    cv_.wait(guard, [this] { return signaled_; });
    signaled = true;
  } else {
    signaled = cv_.wait_for(
        guard, std::chrono::microseconds(wait_delta.InMicroseconds()),
        [this] { return signaled_; });
  }
  if (signaled && reset_policy_ == ResetPolicy::AUTOMATIC) {
    signaled_ = false;
  }
  return signaled;
}

}  // namespace base
