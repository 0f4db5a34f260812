// Stand-in for the platform's BarrierCallback: collects the values of
// |num_callbacks| runs and hands them, in arrival order, to |done|.
// Thread-safe.
#ifndef BASE_BARRIER_CALLBACK_H_
#define BASE_BARRIER_CALLBACK_H_

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/synchronization/lock.h"

namespace base {

// RunArg is the decayed type, so a barrier over `const std::string&` stores strings and not
// references.
template <typename T, typename RunArg = std::decay_t<T>>
RepeatingCallback<void(T)> BarrierCallback(
    size_t num_callbacks,
    OnceCallback<void(std::vector<RunArg>)> done) {
  struct State {
    Lock lock;
    size_t remaining;
    std::vector<RunArg> results;
    OnceCallback<void(std::vector<RunArg>)> done;
  };
  // Shared ownership lets copies of the returned callback count down together.
  auto state = std::make_shared<State>();
  state->remaining = num_callbacks;
  state->done = std::move(done);
  // With nothing to wait for, `done` runs before this function returns, and a later run of the
  // returned callback fails the CHECK.
  if (num_callbacks == 0) {
    std::move(state->done).Run({});
  }
  return BindRepeating(
      [](const std::shared_ptr<State>& s, T value) {
        // Filled under the lock but used after it is released, so `done` never runs with the lock
        // held. For a count of 2, the first run only stores its value and the second fills these.
        OnceCallback<void(std::vector<RunArg>)> to_run;
        std::vector<RunArg> results;
        {
          AutoLock guard(s->lock);
          CHECK_GT(s->remaining, 0u)
              << "BarrierCallback run more often than asked";
          s->results.push_back(std::forward<T>(value));
          if (--s->remaining == 0) {
            to_run = std::move(s->done);
            results = std::move(s->results);
          }
        }
        if (to_run) {
          std::move(to_run).Run(std::move(results));
        }
      },
      std::move(state));
}

}  // namespace base

#endif  // BASE_BARRIER_CALLBACK_H_
