// Stand-in for the platform's base::DefaultClock: Time::Now() behind the Clock
// interface.
#ifndef BASE_TIME_DEFAULT_CLOCK_H_
#define BASE_TIME_DEFAULT_CLOCK_H_

#include "base/time/clock.h"

namespace base {

class DefaultClock : public Clock {
 public:
  ~DefaultClock() override = default;
  Time Now() const override { return Time::Now(); }

  // A process-wide instance that lives forever.
  static DefaultClock* GetInstance() {
    static DefaultClock* const instance = new DefaultClock;
    return instance;
  }
};

}  // namespace base

#endif  // BASE_TIME_DEFAULT_CLOCK_H_
