// Stand-in for the platform's BarrierClosure: a closure that runs |done| on its
// |num_closures|-th run. Thread-safe; |done| runs on the thread of the last
// run.
#ifndef BASE_BARRIER_CLOSURE_H_
#define BASE_BARRIER_CLOSURE_H_

#include <atomic>
#include <memory>
#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/synchronization/lock.h"

namespace base {

// With |num_closures| == 0, |done| runs at once.
inline RepeatingClosure BarrierClosure(int num_closures, OnceClosure done) {
  CHECK_GE(num_closures, 0);
  if (num_closures == 0) {
    std::move(done).Run();
    return RepeatingClosure(internal::DoNothingCallbackTag());
  }
  struct State {
    std::atomic<int> remaining;
    Lock lock;
    OnceClosure done;
  };
  auto state = std::make_shared<State>();
  state->remaining = num_closures;
  state->done = std::move(done);
  return BindRepeating(
      [](const std::shared_ptr<State>& s) {
        const int left = s->remaining.fetch_sub(1) - 1;
        CHECK_GE(left, 0) << "BarrierClosure run more often than asked";
        if (left == 0) {
          OnceClosure to_run;
          {
            AutoLock guard(s->lock);
            to_run = std::move(s->done);
          }
          std::move(to_run).Run();
        }
      },
      std::move(state));
}

}  // namespace base

#endif  // BASE_BARRIER_CLOSURE_H_
