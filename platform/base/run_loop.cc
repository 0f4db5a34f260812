/*
 * Runs the current thread's task queue one task at a time until told to quit, to stop when idle,
 * or until a test timeout passes. The quit flags and the queue sit in a shared state object, so
 * any thread can set a flag and wake the loop. Thread-local variables track the loops running on
 * this thread, innermost last, and the timeout in force.
 */
#include "base/run_loop.h"

#include <chrono>
#include <optional>
#include <vector>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/task/common/thread_task_queue.h"

namespace base {

namespace {
thread_local std::vector<RunLoop*> t_running_loops;
thread_local const RunLoop::ScopedRunTimeoutForTest* t_run_timeout = nullptr;

std::vector<RunLoop*>& RunningLoops() {
  return t_running_loops;
}
}  // namespace

// Quit closures share ownership of this, so they stay valid to run after the RunLoop is gone, when
// they merely set a flag nobody reads.
struct RunLoop::State {
  explicit State(scoped_refptr<internal::ThreadTaskQueue> q)
      : queue(std::move(q)) {}

  void Quit() {
    // Set before the wakeup, so a loop woken by it finds the flag.
    quit.store(true, std::memory_order_release);
    queue->Wakeup();
  }
  void QuitWhenIdle() {
    quit_when_idle.store(true, std::memory_order_release);
    queue->Wakeup();
  }

  const scoped_refptr<internal::ThreadTaskQueue> queue;
  std::atomic<bool> quit{false};
  std::atomic<bool> quit_when_idle{false};
  bool running = false;
};

RunLoop::RunLoop(Type type) {
  // The loop is tied to the constructing thread's queue, and Run() later insists on that same
  // thread.
  internal::ThreadTaskQueue* queue = internal::ThreadTaskQueue::GetCurrent();
  CHECK(queue) << "a RunLoop needs a thread with a task queue (a "
                  "TaskEnvironment or base::Thread)";
  state_ = std::make_shared<State>(queue);
}

RunLoop::~RunLoop() {
  CHECK(!state_->running) << "RunLoop destroyed while running";
}

void RunLoop::Run(const Location& location) {
  internal::ThreadTaskQueue* queue = state_->queue.get();
  CHECK(queue->RunsTasksInCurrentSequence())
      << "RunLoop::Run on another thread than its own";
  // Applies to this object only; a task may still run a different RunLoop nested inside this one.
  CHECK(!state_->running) << "RunLoop::Run is not reentrant";
  state_->running = true;
  RunningLoops().push_back(this);
  std::optional<std::chrono::steady_clock::time_point> deadline;
  if (t_run_timeout) {
    deadline =
        std::chrono::steady_clock::now() +
        std::chrono::microseconds(t_run_timeout->timeout().InMicroseconds());
  }
  // Fixed at the start together with the deadline, so a timeout scope opened by a task does not
  // affect this run.
  const RunLoop::ScopedRunTimeoutForTest* const run_timeout = t_run_timeout;
  while (!state_->quit.load(std::memory_order_acquire)) {
    // Checked on every turn, as a loop that never idles (a repeating timer
    // under mock time) would otherwise never time out.
    if (deadline && std::chrono::steady_clock::now() >= *deadline) {
      run_timeout->on_timeout().Run();
      break;
    }
    // Read before looking for work, so that a task or quit arriving between a fruitless look and
    // the wait shows up as a changed generation instead of being slept through.
    const uint64_t generation = queue->WakeGeneration();
    // Going back to the top after each task lets a quit take effect before the next one, even with
    // more tasks queued.
    if (queue->RunOneTask()) {
      continue;
    }
    // Comes before the idle handler, so RunUntilIdle() returns without giving it the chance to
    // advance mock time.
    if (state_->quit_when_idle.load(std::memory_order_acquire)) {
      break;
    }
    // True means the handler may have made work ready, so the queue is tried again instead of
    // waiting.
    if (queue->idle_handler() && queue->idle_handler()->OnIdle()) {
      continue;
    }
    queue->WaitForWork(generation, deadline);
  }
  RunningLoops().pop_back();
  state_->running = false;
}

void RunLoop::RunUntilIdle() {
  // The flag is not cleared afterwards, so a later Run() on the same object also stops when idle.
  state_->quit_when_idle.store(true, std::memory_order_release);
  Run();
}

bool RunLoop::AnyQuitCalled() const {
  return state_->quit.load(std::memory_order_acquire) ||
         state_->quit_when_idle.load(std::memory_order_acquire);
}

void RunLoop::Quit() {
  state_->Quit();
}

void RunLoop::QuitWhenIdle() {
  state_->QuitWhenIdle();
}

RepeatingClosure RunLoop::QuitClosure() {
  return BindRepeating(
      [](const std::shared_ptr<State>& state) { state->Quit(); }, state_);
}

RepeatingClosure RunLoop::QuitWhenIdleClosure() {
  return BindRepeating(
      [](const std::shared_ptr<State>& state) { state->QuitWhenIdle(); },
      state_);
}

RunLoop::ScopedRunTimeoutForTest::ScopedRunTimeoutForTest(
    TimeDelta timeout,
    RepeatingClosure on_timeout)
    : timeout_(timeout),
      on_timeout_(std::move(on_timeout)),
      previous_(t_run_timeout) {
  CHECK(timeout_.is_positive());
  CHECK(on_timeout_);
  t_run_timeout = this;
}

RunLoop::ScopedRunTimeoutForTest::~ScopedRunTimeoutForTest() {
  t_run_timeout = previous_;
}

bool RunLoop::IsRunningOnCurrentThread() {
  return !t_running_loops.empty();
}

bool RunLoop::IsNestedOnCurrentThread() {
  return t_running_loops.size() > 1;
}

void RunLoop::QuitCurrentWhenIdleDeprecated() {
  CHECK(IsRunningOnCurrentThread());
  RunningLoops().back()->QuitWhenIdle();
}

RepeatingClosure RunLoop::QuitCurrentWhenIdleClosureDeprecated() {
  // Binds no particular loop: the innermost one is looked up when the closure runs, on the thread
  // that runs it, and having none there is fatal.
  return BindRepeating(&RunLoop::QuitCurrentWhenIdleDeprecated);
}

}  // namespace base
