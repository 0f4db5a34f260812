// Stand-in for the platform's ElapsedTimer: measures time since it was made (on
// TimeTicks, so it follows a mock-time test environment).
#ifndef BASE_TIMER_ELAPSED_TIMER_H_
#define BASE_TIMER_ELAPSED_TIMER_H_

#include "base/time/time.h"

namespace base {

class ElapsedTimer {
 public:
  ElapsedTimer() : start_time_(TimeTicks::Now()) {}
  ElapsedTimer(ElapsedTimer&& other) = default;
  ElapsedTimer& operator=(ElapsedTimer&& other) = default;

  TimeDelta Elapsed() const { return TimeTicks::Now() - start_time_; }
  TimeTicks start_time() const { return start_time_; }

 private:
  TimeTicks start_time_;
};

}  // namespace base

#endif  // BASE_TIMER_ELAPSED_TIMER_H_
