// Stand-in plumbing behind `ContinuousClock`: real or virtual time.
#ifndef MACOS_INTERNAL_TIME_SOURCE_H_
#define MACOS_INTERNAL_TIME_SOURCE_H_

#include <memory>

#include "macos/swift/continuous_clock.h"

namespace macos_internal {

class TimeSource {
 public:
  virtual ~TimeSource() = default;
  virtual swift::ContinuousClock::Instant Now() = 0;
  // Blocks until `deadline`; false when the calling task was cancelled first
  // (only if `cancellable`).
  virtual bool SleepUntil(swift::ContinuousClock::Instant deadline,
                          bool cancellable) = 0;
};

// The monotonic clock of the machine.
std::unique_ptr<TimeSource> CreateRealTimeSource();

// Time that stands still while any task of the pool is running and jumps to the
// earliest deadline of a sleeper once every task waits: sleeps take no real
// time and wake in deadline order.
std::unique_ptr<TimeSource> CreateVirtualTimeSource();

TimeSource& CurrentTimeSource();
void SetCurrentTimeSource(std::unique_ptr<TimeSource> source);

}  // namespace macos_internal

#endif  // MACOS_INTERNAL_TIME_SOURCE_H_
