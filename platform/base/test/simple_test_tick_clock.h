// Stand-in for the platform's SimpleTestTickClock: a TickClock that only moves
// when told. Thread-safe.
#ifndef BASE_TEST_SIMPLE_TEST_TICK_CLOCK_H_
#define BASE_TEST_SIMPLE_TEST_TICK_CLOCK_H_

#include <mutex>

#include "base/time/tick_clock.h"

namespace base {

class SimpleTestTickClock : public TickClock {
 public:
  SimpleTestTickClock() = default;
  ~SimpleTestTickClock() override = default;

  TimeTicks NowTicks() const override {
    std::lock_guard<std::mutex> guard(mutex_);
    return now_ticks_;
  }
  void Advance(TimeDelta delta) {
    std::lock_guard<std::mutex> guard(mutex_);
    now_ticks_ += delta;
  }
  void SetNowTicks(TimeTicks ticks) {
    std::lock_guard<std::mutex> guard(mutex_);
    now_ticks_ = ticks;
  }

 private:
  mutable std::mutex mutex_;
  TimeTicks now_ticks_;
};

}  // namespace base

#endif  // BASE_TEST_SIMPLE_TEST_TICK_CLOCK_H_
