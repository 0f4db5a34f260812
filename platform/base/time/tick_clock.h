// Stand-in for the platform's base::TickClock: an injectable source of
// TimeTicks.
#ifndef BASE_TIME_TICK_CLOCK_H_
#define BASE_TIME_TICK_CLOCK_H_

#include "base/time/time.h"

namespace base {

class TickClock {
 public:
  virtual ~TickClock() = default;
  virtual TimeTicks NowTicks() const = 0;
};

}  // namespace base

#endif  // BASE_TIME_TICK_CLOCK_H_
