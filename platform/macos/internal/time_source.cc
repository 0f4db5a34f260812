/*
 * Provides a real and a virtual clock behind one interface and holds the one in use. A real sleep
 * is a timed wait on a condition variable; a virtual sleep registers its deadline and parks until
 * the pool's quiescence observer moves time forward. In both, a cancellation handler can wake the
 * sleeper through state that the handler co-owns.
 */
#include "macos/internal/time_source.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "macos/internal/cancellation.h"
#include "macos/internal/task_pool.h"

namespace macos_internal {

using Instant = swift::ContinuousClock::Instant;

namespace {

// Shared with the cancellation handlers, which may outlive a sleep.
struct Waiters {
  std::mutex mutex;
  std::condition_variable cv;

  void Notify() {
    // Locking closes the gap between a waiter testing its predicate and blocking, in which a
    // notification would be lost.
    std::lock_guard<std::mutex> lock(mutex);
    cv.notify_all();
  }
};

class RealTimeSource : public TimeSource {
 public:
  Instant Now() override {
    return {std::chrono::steady_clock::now().time_since_epoch()};
  }

  bool SleepUntil(Instant deadline, bool cancellable) override {
    std::chrono::steady_clock::time_point until(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            deadline.since_origin));
    ScopedCancellationHandler handler(
        [waiters = waiters_] { waiters->Notify(); });
    ScopedWait wait;
    std::unique_lock<std::mutex> lock(waiters_->mutex);
    // wait_until returns the predicate's last value, so the negation is true when the deadline
    // passed and false when cancellation ended the wait.
    return !waiters_->cv.wait_until(lock, until, [cancellable] {
      return cancellable && CurrentTaskIsCancelled();
    });
  }

 private:
  const std::shared_ptr<Waiters> waiters_ = std::make_shared<Waiters>();
};

class VirtualTimeSource : public TimeSource {
 public:
  VirtualTimeSource() {
    TaskPool::Get().SetQuiescenceObserver([this] { AdvanceIfQuiescent(); });
  }

  ~VirtualTimeSource() override {
    TaskPool::Get().SetQuiescenceObserver(nullptr);
  }

  Instant Now() override {
    std::lock_guard<std::mutex> lock(waiters_->mutex);
    return now_;
  }

  bool SleepUntil(Instant deadline, bool cancellable) override {
    bool woken = false;
    std::multimap<Instant, bool*>::iterator entry;
    {
      std::lock_guard<std::mutex> lock(waiters_->mutex);
      if (deadline <= now_) {
        return true;
      }
      // The map points at a flag in this stack frame, so the entry must be gone before returning:
      // the advance erases it on waking, and the code below does so after a cancellation.
      entry = sleepers_.emplace(deadline, &woken);
    }
    ScopedCancellationHandler handler(
        [waiters = waiters_] { waiters->Notify(); });
    bool on_pool_thread = TaskPool::OnPoolThread();
    // Must run without waiters_->mutex, because EnterWait may call AdvanceIfQuiescent on this very
    // thread, which locks it. That call may already wake this sleeper, and the wait below then
    // returns at once.
    if (on_pool_thread) {
      TaskPool::Get().EnterWait();
    }
    std::unique_lock<std::mutex> lock(waiters_->mutex);
    waiters_->cv.wait(lock, [&] {
      return woken || (cancellable && CurrentTaskIsCancelled());
    });
    if (!woken) {
      sleepers_.erase(entry);
    }
    lock.unlock();
    if (on_pool_thread) {
      TaskPool::Get().LeaveWait();
    }
    // waking_ drops only after LeaveWait has made this job active again. In the other order, time
    // could jump ahead between the two steps.
    if (woken) {
      lock.lock();
      --waking_;
    }
    return woken;
  }

 private:
  void AdvanceIfQuiescent() {
    std::lock_guard<std::mutex> lock(waiters_->mutex);
    // A sleeper that was woken but has not resumed yet is about to run: wait
    // for it.
    if (waking_ > 0 || sleepers_.empty() || !TaskPool::Get().IsQuiescent()) {
      return;
    }
    // Moves to the earliest deadline and wakes everyone due then: with deadlines 5, 5 and 9, now_
    // becomes 5, two sleepers wake, and the third waits for a later quiet moment.
    now_ = sleepers_.begin()->first;
    while (!sleepers_.empty() && sleepers_.begin()->first <= now_) {
      *sleepers_.begin()->second = true;
      sleepers_.erase(sleepers_.begin());
      ++waking_;
    }
    waiters_->cv.notify_all();
  }

  const std::shared_ptr<Waiters> waiters_ = std::make_shared<Waiters>();
  Instant now_;
  std::multimap<Instant, bool*> sleepers_;
  int waking_ = 0;
};

std::mutex g_source_mutex;
TimeSource* g_source = nullptr;

}  // namespace

std::unique_ptr<TimeSource> CreateRealTimeSource() {
  return std::make_unique<RealTimeSource>();
}

std::unique_ptr<TimeSource> CreateVirtualTimeSource() {
  return std::make_unique<VirtualTimeSource>();
}

TimeSource& CurrentTimeSource() {
  std::lock_guard<std::mutex> lock(g_source_mutex);
  if (!g_source) {
    static TimeSource* real = CreateRealTimeSource().release();
    g_source = real;
  }
  return *g_source;
}

void SetCurrentTimeSource(std::unique_ptr<TimeSource> source) {
  // Replaced sources are kept: a task still sleeping on one must be able to
  // finish.
  static auto* sources = new std::vector<std::unique_ptr<TimeSource>>();
  std::lock_guard<std::mutex> lock(g_source_mutex);
  // Taken before the move below empties the pointer.
  g_source = source.get();
  sources->push_back(std::move(source));
}

}  // namespace macos_internal
