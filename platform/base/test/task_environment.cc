/*
 * Gives a test a main-thread task queue, with an optional thread pool and mock clock, and runs
 * them until idle, until a time or until told to quit. The run loops drain the main queue, then
 * check the pool, and sleep on the queue while there is nothing to do. With mock time, delayed
 * tasks wait in the DelayedTaskManager until PostDueTasks() releases those due at the mock time.
 * Construction claims process-wide state that destruction gives back, so environments can't
 * overlap.
 */
#include "base/test/task_environment.h"

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/task/common/delayed_task_manager.h"
#include "base/task/thread_pool/thread_pool_impl.h"
#include "base/task/thread_pool/thread_pool_instance.h"

namespace base {
namespace test {

namespace {
std::atomic<TaskEnvironment*> g_current_environment{nullptr};
}  // namespace

// The mock clock: TimeTicks and Time move together, only when the environment
// advances them.
class TaskEnvironment::MockClock : public TickClock, public Clock {
 public:
  // Starts from the real clocks. ticks_origin_ is loaded from ticks_, which relies on ticks_ being
  // declared first. The instance is published before the overrides are set, so the static
  // functions find it.
  MockClock()
      : ticks_(subtle::TimeTicksNowIgnoringOverride().ToInternalValue()),
        time_origin_(subtle::TimeNowIgnoringOverride()),
        ticks_origin_(TimeTicks::FromInternalValue(ticks_.load())) {
    CHECK(!g_instance.exchange(this)) << "only one mock clock at a time";
    subtle::SetTimeNowOverrides(&MockTimeNow, &MockTicksNow);
  }
  ~MockClock() override {
    subtle::SetTimeNowOverrides(nullptr, nullptr);
    g_instance.store(nullptr);
  }

  TimeTicks NowTicks() const override {
    return TimeTicks::FromInternalValue(ticks_.load(std::memory_order_acquire));
  }
  // Wall time is derived from ticks, so a single store moves both: two hours of ticks past the
  // origin gives time_origin_ plus two hours.
  Time Now() const override {
    return time_origin_ + (NowTicks() - ticks_origin_);
  }

  void SetNowTicks(TimeTicks ticks) {
    CHECK(ticks >= NowTicks()) << "mock time only moves forward";
    ticks_.store(ticks.ToInternalValue(), std::memory_order_release);
  }

 private:
  // A thread that read the override just before the environment ended falls
  // back to the system clocks.
  static TimeTicks MockTicksNow() {
    MockClock* clock = g_instance.load();
    return clock ? clock->NowTicks() : subtle::TimeTicksNowIgnoringOverride();
  }
  static Time MockTimeNow() {
    MockClock* clock = g_instance.load();
    return clock ? clock->Now() : subtle::TimeNowIgnoringOverride();
  }

  static std::atomic<MockClock*> g_instance;

  std::atomic<int64_t> ticks_;
  const Time time_origin_;
  const TimeTicks ticks_origin_;
};

std::atomic<TaskEnvironment::MockClock*> TaskEnvironment::MockClock::g_instance{
    nullptr};

TaskEnvironment::TaskEnvironment(Params params)
    : params_(params),
      main_queue_(MakeRefCounted<internal::ThreadTaskQueue>()),
      quit_(std::make_shared<std::atomic<bool>>(false)) {
  CHECK(!g_current_environment.exchange(this))
      << "only one TaskEnvironment at a time";
  bind_ = std::make_unique<internal::ThreadTaskQueue::ScopedBind>(main_queue_);
  if (params_.time_source == TimeSource::MOCK_TIME) {
    mock_clock_ = std::make_unique<MockClock>();
    // From here delayed tasks are released by PostDueTasks(), not by real time. This is set up
    // before the pool starts, so workers never see the real clock first.
    internal::DelayedTaskManager::Get().SetManualMode(true);
    main_queue_->set_idle_handler(this);
  }
  if (params_.threading_mode == ThreadingMode::MULTIPLE_THREADS) {
    CHECK(!ThreadPoolInstance::Get())
        << "a TaskEnvironment brings its own thread pool";
    auto pool = std::make_unique<internal::ThreadPoolImpl>("TaskEnvironment");
    pool->StartWithDefaultParams();
    // Wakes a main thread that sleeps until the pool is idle. The callback holds its own reference
    // to the queue.
    pool->core()->SetIdleCallback([queue = main_queue_] { queue->Wakeup(); });
    // Ownership moves to ThreadPoolInstance on the next line; this raw pointer is for use until
    // the destructor resets the instance.
    thread_pool_ = pool.get();
    ThreadPoolInstance::Set(std::move(pool));
  }
}

TaskEnvironment::~TaskEnvironment() {
  if (thread_pool_) {
    // Queued pool tasks run first, so that DeleteSoon() and SequenceBound
    // destruction do not leak.
    thread_pool_->FlushForTesting();
    thread_pool_->Shutdown();
    thread_pool_->core()->SetIdleCallback(nullptr);
    ThreadPoolInstance::Set(nullptr);
    thread_pool_ = nullptr;
  }
  // Runs after the pool has stopped, so workers can't add more tasks, and before manual mode ends,
  // so leftover mock-time tasks don't pass to the real clock.
  internal::DelayedTaskManager::Get().CancelAll();
  main_queue_->Shutdown();
  main_queue_->set_idle_handler(nullptr);
  if (mock_clock_) {
    internal::DelayedTaskManager::Get().SetManualMode(false);
    mock_clock_.reset();
  }
  bind_.reset();
  g_current_environment.store(nullptr);
}

scoped_refptr<SingleThreadTaskRunner>
TaskEnvironment::GetMainThreadTaskRunner() {
  return main_queue_;
}

bool TaskEnvironment::MainThreadIsIdle() {
  if (mock_clock_) {
    PostDueTasks();
  }
  return !main_queue_->HasReadyTasks();
}

bool TaskEnvironment::PoolIsIdle() {
  return !thread_pool_ || thread_pool_->core()->IsIdle();
}

// Needs the mock clock; callers check for it or are reached only with mock time.
void TaskEnvironment::PostDueTasks() {
  internal::DelayedTaskManager::Get().PostDueTasks(mock_clock_->NowTicks());
}

void TaskEnvironment::RunUntilIdle() {
  CHECK(main_queue_->RunsTasksInCurrentSequence())
      << "RunUntilIdle on another thread";
  for (;;) {
    if (mock_clock_) {
      PostDueTasks();
    }
    while (main_queue_->RunOneTask()) {
    }
    // Read before the idle check, so that a wakeup arriving between the check and the wait is not
    // missed.
    const uint64_t generation = main_queue_->WakeGeneration();
    // The pool is checked first: once it is idle, only the main thread can post
    // more work.
    if (PoolIsIdle()) {
      // A pool task may have posted work after the queue was drained, so due and ready tasks are
      // checked once more before returning.
      if (mock_clock_) {
        PostDueTasks();
      }
      if (!main_queue_->HasReadyTasks()) {
        return;
      }
      continue;
    }
    main_queue_->WaitForWork(generation);
  }
}

bool TaskEnvironment::AdvanceToNextTask(TimeTicks limit) {
  std::optional<TimeTicks> next =
      internal::DelayedTaskManager::Get().NextRunTime();
  if (!next || *next > limit) {
    return false;
  }
  // A task may already be overdue, for example after AdvanceClock(). The clock then stays put, as
  // SetNowTicks() refuses to go back.
  if (*next > mock_clock_->NowTicks()) {
    mock_clock_->SetNowTicks(*next);
  }
  PostDueTasks();
  return true;
}

// Steps from task to task. With tasks at 10 ms and 30 ms and a delta of 20 ms, the clock stops at
// 10 to run the first, finds 30 beyond the limit, and ends at 20.
void TaskEnvironment::FastForwardBy(TimeDelta delta) {
  CHECK(mock_clock_) << "FastForwardBy needs TimeSource::MOCK_TIME";
  CHECK(!delta.is_negative());
  const TimeTicks end = mock_clock_->NowTicks() + delta;
  RunUntilIdle();
  while (AdvanceToNextTask(end)) {
    RunUntilIdle();
  }
  if (end > mock_clock_->NowTicks()) {
    mock_clock_->SetNowTicks(end);
  }
  RunUntilIdle();
}

// Doesn't return while tasks keep posting further delayed tasks.
void TaskEnvironment::FastForwardUntilNoTasksRemain() {
  CHECK(mock_clock_)
      << "FastForwardUntilNoTasksRemain needs TimeSource::MOCK_TIME";
  RunUntilIdle();
  while (AdvanceToNextTask(TimeTicks::Max())) {
    RunUntilIdle();
  }
}

void TaskEnvironment::AdvanceClock(TimeDelta delta) {
  CHECK(mock_clock_) << "AdvanceClock needs TimeSource::MOCK_TIME";
  CHECK(!delta.is_negative());
  mock_clock_->SetNowTicks(mock_clock_->NowTicks() + delta);
}

// True means there may be new work to run, so the caller should try again; false means it should
// wait.
bool TaskEnvironment::OnIdle() {
  if (!PoolIsIdle()) {
    // The pool wakes the main queue when it becomes idle.
    return false;
  }
  PostDueTasks();
  if (main_queue_->HasReadyTasks()) {
    return true;
  }
  return AdvanceToNextTask(TimeTicks::Max());
}

void TaskEnvironment::RunUntilQuit() {
  CHECK(main_queue_->RunsTasksInCurrentSequence())
      << "RunUntilQuit on another thread";
  // The exchange consumes the request: a quit made before this call ends it at once, and the next
  // call starts with the flag cleared.
  while (!quit_->exchange(false)) {
    const uint64_t generation = main_queue_->WakeGeneration();
    if (main_queue_->RunOneTask()) {
      continue;
    }
    if (mock_clock_ && OnIdle()) {
      continue;
    }
    main_queue_->WaitForWork(generation);
  }
}

// Binds the shared flag and the queue rather than this, so the closure can outlive the
// environment. The flag is set before the wakeup, so the woken loop sees it.
RepeatingClosure TaskEnvironment::QuitClosure() {
  return BindRepeating(
      [](const std::shared_ptr<std::atomic<bool>>& quit,
         const scoped_refptr<internal::ThreadTaskQueue>& queue) {
        quit->store(true);
        queue->Wakeup();
      },
      quit_, main_queue_);
}

const TickClock* TaskEnvironment::GetMockTickClock() const {
  CHECK(mock_clock_) << "GetMockTickClock needs TimeSource::MOCK_TIME";
  return mock_clock_.get();
}

const Clock* TaskEnvironment::GetMockClock() const {
  CHECK(mock_clock_) << "GetMockClock needs TimeSource::MOCK_TIME";
  return mock_clock_.get();
}

TimeTicks TaskEnvironment::NowTicks() const {
  return mock_clock_ ? mock_clock_->NowTicks() : TimeTicks::Now();
}

size_t TaskEnvironment::GetPendingMainThreadTaskCount() {
  return main_queue_->ReadyTaskCount() +
         internal::DelayedTaskManager::Get().PendingTaskCount(
             main_queue_.get());
}

// Releases due tasks first, so an overdue one reports zero. A task due at 3 s reports 2 s when the
// clock is at 1 s.
TimeDelta TaskEnvironment::NextMainThreadPendingTaskDelay() {
  if (mock_clock_) {
    PostDueTasks();
  }
  if (main_queue_->HasReadyTasks()) {
    return TimeDelta();
  }
  std::optional<TimeTicks> next =
      internal::DelayedTaskManager::Get().NextRunTime(main_queue_.get());
  if (!next) {
    return TimeDelta::Max();
  }
  return *next - NowTicks();
}

bool TaskEnvironment::NextTaskIsDelayed() {
  TimeDelta delay = NextMainThreadPendingTaskDelay();
  return !delay.is_zero() && !delay.is_max();
}

}  // namespace test
}  // namespace base
