// Stand-in for the platform's base::DefaultTickClock: TimeTicks::Now() behind
// the TickClock interface.
#ifndef BASE_TIME_DEFAULT_TICK_CLOCK_H_
#define BASE_TIME_DEFAULT_TICK_CLOCK_H_

#include "base/time/tick_clock.h"

namespace base {

class DefaultTickClock : public TickClock {
 public:
  ~DefaultTickClock() override = default;
  TimeTicks NowTicks() const override { return TimeTicks::Now(); }

  // A process-wide instance that lives forever.
  static const DefaultTickClock* GetInstance() {
    static const DefaultTickClock* const instance = new DefaultTickClock;
    return instance;
  }
};

}  // namespace base

#endif  // BASE_TIME_DEFAULT_TICK_CLOCK_H_
