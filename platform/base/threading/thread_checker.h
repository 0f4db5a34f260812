// Stand-in for the platform's ThreadChecker and its THREAD_CHECKER macros
// (active with DCHECKs).
#ifndef BASE_THREADING_THREAD_CHECKER_H_
#define BASE_THREADING_THREAD_CHECKER_H_

#include <atomic>
#include <thread>

#include "base/check.h"

namespace base {

// Remembers one thread and tells whether a call comes from it. An empty id means no thread: the
// first check after DetachFromThread() binds the checker to its caller.
class ThreadCheckerImpl {
 public:
  ThreadCheckerImpl() : thread_id_(std::this_thread::get_id()) {}
  ThreadCheckerImpl(const ThreadCheckerImpl&) = delete;
  ThreadCheckerImpl& operator=(const ThreadCheckerImpl&) = delete;

  bool CalledOnValidThread() const {
    std::thread::id expected{};
    const std::thread::id current = std::this_thread::get_id();
    // Succeeds only if the stored id is empty, and stores the current one in the same atomic step,
    // so two threads cannot both claim a detached checker. On failure, expected receives the
    // stored id for the comparison below.
    if (thread_id_.compare_exchange_strong(expected, current)) {
      return true;
    }
    return expected == current;
  }
  void DetachFromThread() { thread_id_.store(std::thread::id()); }

 private:
  // Mutable because the const check may bind a detached checker.
  mutable std::atomic<std::thread::id> thread_id_;
};

class ThreadCheckerDoNothing {
 public:
  bool CalledOnValidThread() const { return true; }
  void DetachFromThread() {}
};

#if DCHECK_IS_ON()
using ThreadChecker = ThreadCheckerImpl;
#else
using ThreadChecker = ThreadCheckerDoNothing;
#endif

}  // namespace base

#if DCHECK_IS_ON()
#define THREAD_CHECKER(name) ::base::ThreadChecker name
#define DCHECK_CALLED_ON_VALID_THREAD(name, ...) \
  CHECK((name).CalledOnValidThread()) __VA_OPT__(<<) __VA_ARGS__
#define DETACH_FROM_THREAD(name) (name).DetachFromThread()
#else
// Declares no member and only takes up the semicolon after the macro, so name must not be used
// outside these macros.
#define THREAD_CHECKER(name) static_assert(true, "")
// A message streamed after the macro still has to compile but is never evaluated.
#define DCHECK_CALLED_ON_VALID_THREAD(name, ...) \
  true ? (void)0 : ::logging::LogMessageVoidify() & LOG(FATAL)
#define DETACH_FROM_THREAD(name)
#endif

#endif  // BASE_THREADING_THREAD_CHECKER_H_
