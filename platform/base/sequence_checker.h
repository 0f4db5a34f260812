// Stand-in for the platform's SequenceChecker and its SEQUENCE_CHECKER macros
// (active with DCHECKs).
#ifndef BASE_SEQUENCE_CHECKER_H_
#define BASE_SEQUENCE_CHECKER_H_

#include <atomic>
#include <cstdint>

#include "base/check.h"
#include "base/sequence_token.h"

namespace base {

// Binds to the sequence it is created on (or, once detached, to the next
// sequence that checks). Safe to query from any thread.
class SequenceCheckerImpl {
 public:
  // Zero in sequence_id_ means detached. Real identifiers start at 1, so the two cannot be
  // confused.
  SequenceCheckerImpl() : sequence_id_(internal::CurrentSequenceId()) {}
  SequenceCheckerImpl(const SequenceCheckerImpl&) = delete;
  SequenceCheckerImpl& operator=(const SequenceCheckerImpl&) = delete;
  // The binding moves to the new object and the old one is left detached, ready to bind at its
  // next check.
  SequenceCheckerImpl(SequenceCheckerImpl&& other)
      : sequence_id_(
            other.sequence_id_.exchange(0, std::memory_order_relaxed)) {}
  SequenceCheckerImpl& operator=(SequenceCheckerImpl&& other) {
    sequence_id_.store(
        other.sequence_id_.exchange(0, std::memory_order_relaxed),
        std::memory_order_relaxed);
    return *this;
  }

  bool CalledOnValidSequence() const {
    const uint64_t current = internal::CurrentSequenceId();
    uint64_t bound = 0;
    // Binds and checks in one atomic step, so of two threads racing on a detached checker just one
    // can bind it. If already bound, the exchange fails and loads the stored id into bound: with 5
    // stored and 7 current, the answer is false.
    if (sequence_id_.compare_exchange_strong(bound, current,
                                             std::memory_order_relaxed)) {
      return true;
    }
    return bound == current;
  }

  void DetachFromSequence() {
    sequence_id_.store(0, std::memory_order_relaxed);
  }

 private:
  mutable std::atomic<uint64_t> sequence_id_;
};

class SequenceCheckerDoNothing {
 public:
  bool CalledOnValidSequence() const { return true; }
  void DetachFromSequence() {}
};

#if DCHECK_IS_ON()
using SequenceChecker = SequenceCheckerImpl;
#else
using SequenceChecker = SequenceCheckerDoNothing;
#endif

}  // namespace base

#if DCHECK_IS_ON()
#define SEQUENCE_CHECKER(name) ::base::SequenceChecker name
#define DCHECK_CALLED_ON_VALID_SEQUENCE(name, ...) \
  CHECK((name).CalledOnValidSequence()) __VA_OPT__(<<) __VA_ARGS__
#define DETACH_FROM_SEQUENCE(name) (name).DetachFromSequence()
#else
// Declares no member but still takes the semicolon after the macro, which is why the other two
// macros here drop the name.
#define SEQUENCE_CHECKER(name) static_assert(true, "")
// The LOG(FATAL) branch is never evaluated; it lets messages streamed after the macro still
// compile.
#define DCHECK_CALLED_ON_VALID_SEQUENCE(name, ...) \
  true ? (void)0 : ::logging::LogMessageVoidify() & LOG(FATAL)
#define DETACH_FROM_SEQUENCE(name)
#endif

#endif  // BASE_SEQUENCE_CHECKER_H_
