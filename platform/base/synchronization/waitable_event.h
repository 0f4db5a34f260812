// Stand-in for the platform's WaitableEvent: a manual- or auto-reset event
// threads wait on.
#ifndef BASE_SYNCHRONIZATION_WAITABLE_EVENT_H_
#define BASE_SYNCHRONIZATION_WAITABLE_EVENT_H_

#include <condition_variable>
#include <mutex>

#include "base/time/time.h"

namespace base {

class WaitableEvent {
 public:
  enum class ResetPolicy { MANUAL, AUTOMATIC };
  enum class InitialState { SIGNALED, NOT_SIGNALED };

  explicit WaitableEvent(
      ResetPolicy reset_policy = ResetPolicy::MANUAL,
      InitialState initial_state = InitialState::NOT_SIGNALED);
  WaitableEvent(const WaitableEvent&) = delete;
  WaitableEvent& operator=(const WaitableEvent&) = delete;
  ~WaitableEvent();

  void Signal();
  void Reset();
  // An automatic event is reset by the wait that sees it signalled.
  bool IsSignaled();
  void Wait();
  // Waits on the real clock; returns whether the event was signalled.
  bool TimedWait(TimeDelta wait_delta);

 private:
  const ResetPolicy reset_policy_;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool signaled_;
};

}  // namespace base

#endif  // BASE_SYNCHRONIZATION_WAITABLE_EVENT_H_
