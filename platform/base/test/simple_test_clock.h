// Stand-in for the platform's SimpleTestClock: a Clock that only moves when
// told. Thread-safe.
#ifndef BASE_TEST_SIMPLE_TEST_CLOCK_H_
#define BASE_TEST_SIMPLE_TEST_CLOCK_H_

#include <mutex>

#include "base/time/clock.h"

namespace base {

class SimpleTestClock : public Clock {
 public:
  SimpleTestClock() = default;
  ~SimpleTestClock() override = default;

  Time Now() const override {
    std::lock_guard<std::mutex> guard(mutex_);
    return now_;
  }
  void Advance(TimeDelta delta) {
    std::lock_guard<std::mutex> guard(mutex_);
    now_ += delta;
  }
  void SetNow(Time now) {
    std::lock_guard<std::mutex> guard(mutex_);
    now_ = now;
  }

 private:
  mutable std::mutex mutex_;
  Time now_;
};

}  // namespace base

#endif  // BASE_TEST_SIMPLE_TEST_CLOCK_H_
