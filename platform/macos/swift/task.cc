/*
 * Runs operations on the shared task pool and lets their handles be awaited and cancelled. The
 * handles and the pool's closure share one TaskState, so it lasts as long as either needs it.
 * While an operation runs, a thread-local pointer leads to its state, which is how a wait deep
 * inside it learns of cancellation. Cancelling sets a flag and then calls the registered handler,
 * which wakes the wait so that it checks the flag again.
 */
#include "macos/swift/task.h"

#include <condition_variable>
#include <mutex>
#include <utility>

#include "macos/internal/cancellation.h"
#include "macos/internal/task_pool.h"
#include "macos/internal/time_source.h"

namespace macos_internal {

// The mutex guards the other fields. There is one on_cancel slot, for the wait the task is
// currently blocked in.
struct TaskState {
  std::mutex mutex;
  std::condition_variable finished_cv;
  bool finished = false;
  bool cancelled = false;
  std::function<void()> on_cancel;
};

namespace {
// Initial-exec: no dynamic TLS block when the frameworks sit in a library
// loaded with dlopen.
[[gnu::tls_model("initial-exec")]] thread_local TaskState* g_current_task =
    nullptr;
}  // namespace

TaskState* CurrentTask() {
  return g_current_task;
}

bool CurrentTaskIsCancelled() {
  TaskState* task = g_current_task;
  if (!task) {
    return false;
  }
  std::lock_guard<std::mutex> lock(task->mutex);
  return task->cancelled;
}

ScopedCancellationHandler::ScopedCancellationHandler(
    std::function<void()> on_cancel)
    : task_(g_current_task) {
  // Registering does not call the handler for a task that is already cancelled, so a wait must
  // check the flag itself after this point.
  if (task_) {
    std::lock_guard<std::mutex> lock(task_->mutex);
    task_->on_cancel = std::move(on_cancel);
  }
}

ScopedCancellationHandler::~ScopedCancellationHandler() {
  // A concurrent cancel() may have copied the handler already and run it after this, so a handler
  // must own what it touches, as the stream wait does with its shared_ptr.
  if (task_) {
    std::lock_guard<std::mutex> lock(task_->mutex);
    task_->on_cancel = nullptr;
  }
}

}  // namespace macos_internal

namespace swift {

using macos_internal::TaskState;

Task::Task(std::function<void()> operation)
    : state_(std::make_shared<TaskState>()) {
  macos_internal::TaskPool::Get().Submit(
      [state = state_, operation = std::move(operation)]() mutable {
        // The raw pointer stays valid because this closure holds a reference to the state until it
        // is done.
        macos_internal::g_current_task = state.get();
        operation();
        // The operation's captures go before the task counts as finished, as a
        // Swift task's do.
        operation = nullptr;
        macos_internal::g_current_task = nullptr;
        std::lock_guard<std::mutex> lock(state->mutex);
        state->finished = true;
        state->finished_cv.notify_all();
      });
}

// Dropping the last handle neither cancels the task nor waits for it.
Task::~Task() = default;

void Task::cancel() const {
  std::function<void()> on_cancel;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->cancelled = true;
    on_cancel = state_->on_cancel;
  }
  // Run unlocked: the handler takes the lock of the wait it interrupts.
  if (on_cancel) {
    on_cancel();
  }
}

bool Task::isCancelled() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->cancelled;
}

void Task::value() const {
  macos_internal::ScopedWait wait;
  std::unique_lock<std::mutex> lock(state_->mutex);
  // The flag stays set, so a call after the end returns at once, and several callers can wait for
  // the same task.
  state_->finished_cv.wait(lock, [this] { return state_->finished; });
}

bool Task::currentIsCancelled() {
  return macos_internal::CurrentTaskIsCancelled();
}

Result<void> Task::sleep(ContinuousClock::Duration duration,
                         ContinuousClock::Duration tolerance,
                         const ContinuousClock& clock) {
  if (currentIsCancelled()) {
    return CancellationError();
  }
  macos_internal::TimeSource& source = macos_internal::CurrentTimeSource();
  // The deadline is absolute: a 3-second sleep begun at 5 seconds ends at 8. A false return means
  // that the sleep was cut short by cancellation.
  if (!source.SleepUntil(source.Now() + duration, /*cancellable=*/true)) {
    return CancellationError();
  }
  return {};
}

ContinuousClock::Instant ContinuousClock::now() const {
  return macos_internal::CurrentTimeSource().Now();
}

}  // namespace swift
