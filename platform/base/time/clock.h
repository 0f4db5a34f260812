// Stand-in for the platform's base::Clock: an injectable source of wall-clock
// Time.
#ifndef BASE_TIME_CLOCK_H_
#define BASE_TIME_CLOCK_H_

#include "base/time/time.h"

namespace base {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Time Now() const = 0;
};

}  // namespace base

#endif  // BASE_TIME_CLOCK_H_
