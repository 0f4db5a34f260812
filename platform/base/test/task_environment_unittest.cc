/*
 * Exercises the environment mostly under mock time, where tests can assert exact clock values
 * because time moves only on request. The cases cover delayed-task order, the clocks, waiting for
 * the pool, pending-task queries, quitting, and what happens to tasks and runners at destruction.
 * One case uses the real clock and can check only a lower bound.
 */
#include "base/test/task_environment.h"

#include <atomic>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/synchronization/lock.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/single_thread_task_runner.h"
#include "base/task/thread_pool.h"
#include "base/test/bind.h"
#include "base/test/test_future.h"
#include "base/time/time.h"
#include "gtest/gtest.h"

namespace base {
namespace test {
namespace {

// Each test gets a fresh environment with a pool and a stopped clock.
class MockTimeTest : public testing::Test {
 protected:
  TaskEnvironment task_environment_{TaskEnvironment::TimeSource::MOCK_TIME};
};

TEST_F(MockTimeTest, MainThreadRunnerIsTheCurrentDefault) {
  EXPECT_TRUE(SingleThreadTaskRunner::HasCurrentDefault());
  EXPECT_EQ(task_environment_.GetMainThreadTaskRunner(),
            SingleThreadTaskRunner::GetCurrentDefault());
  EXPECT_EQ(SequencedTaskRunner::GetCurrentDefault(),
            SingleThreadTaskRunner::GetCurrentDefault());
  EXPECT_TRUE(task_environment_.GetMainThreadTaskRunner()
                  ->RunsTasksInCurrentSequence());
}

// Tasks are posted out of run-time order, and two share the 10 ms mark, so the test covers both
// sorting by time and keeping posting order on ties.
TEST_F(MockTimeTest, DelayedTasksRunInRunTimeOrderAsTimeAdvances) {
  std::vector<std::string> order;
  auto record = [&order](std::string what) { order.push_back(what); };
  auto runner = SequencedTaskRunner::GetCurrentDefault();
  const TimeTicks start = task_environment_.NowTicks();
  runner->PostDelayedTask(FROM_HERE, BindOnce(record, "30ms"),
                          Milliseconds(30));
  runner->PostDelayedTask(FROM_HERE, BindOnce(record, "10ms"),
                          Milliseconds(10));
  runner->PostDelayedTask(FROM_HERE, BindOnce(record, "10ms-second"),
                          Milliseconds(10));
  runner->PostTask(FROM_HERE, BindOnce(record, "now"));

  task_environment_.RunUntilIdle();
  EXPECT_EQ((std::vector<std::string>{"now"}), order);
  // Running ready tasks must not move the clock.
  EXPECT_EQ(start, task_environment_.NowTicks());

  // Stops 1 ms short of the first delayed tasks, so only "now" has run.
  task_environment_.FastForwardBy(Milliseconds(9));
  EXPECT_EQ(1u, order.size());
  // Reaches exactly 10 ms: a task due at the end of the interval is included.
  task_environment_.FastForwardBy(Milliseconds(1));
  EXPECT_EQ((std::vector<std::string>{"now", "10ms", "10ms-second"}), order);
  EXPECT_EQ(start + Milliseconds(10), task_environment_.NowTicks());

  task_environment_.FastForwardBy(Seconds(1));
  EXPECT_EQ("30ms", order.back());
  // The clock was at 10 ms and moves a full second to 1010 ms, although the last task ran at 30
  // ms.
  EXPECT_EQ(start + Milliseconds(1010), task_environment_.NowTicks());
}

// Reads the global clocks as well as the environment's own, so it covers the installed overrides.
TEST_F(MockTimeTest, TimeNowFollowsTheMockClock) {
  const Time wall = Time::Now();
  const TimeTicks ticks = TimeTicks::Now();
  task_environment_.FastForwardBy(Hours(2));
  EXPECT_EQ(Hours(2), Time::Now() - wall);
  EXPECT_EQ(Hours(2), TimeTicks::Now() - ticks);
  EXPECT_EQ(TimeTicks::Now(), task_environment_.GetMockTickClock()->NowTicks());
  EXPECT_EQ(Time::Now(), task_environment_.GetMockClock()->Now());
}

TEST_F(MockTimeTest, TaskPostedAtEachStepSeesItsOwnTime) {
  // A delayed task posting another delayed task: each runs at its due time.
  std::vector<TimeDelta> seen;
  const TimeTicks start = task_environment_.NowTicks();
  RepeatingClosure step;
  // The lambda captures step by reference, so it can repost the closure it is being assigned to;
  // step must therefore outlive the run.
  step = BindLambdaForTesting([&] {
    seen.push_back(task_environment_.NowTicks() - start);
    // The run at 3 s finds three entries and doesn't repost. Without this bound the fast-forward
    // below would never finish.
    if (seen.size() < 3) {
      SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(FROM_HERE, step,
                                                                Seconds(1));
    }
  });
  SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(FROM_HERE, step,
                                                            Seconds(1));
  task_environment_.FastForwardUntilNoTasksRemain();
  EXPECT_EQ((std::vector<TimeDelta>{Seconds(1), Seconds(2), Seconds(3)}), seen);
}

// Nobody advances the clock here: Run() finds the main thread and pool idle and jumps five minutes
// to the quit task by itself.
TEST_F(MockTimeTest, RunLoopRunFastForwardsWhenIdle) {
  RunLoop run_loop;
  const TimeTicks start = task_environment_.NowTicks();
  SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
      FROM_HERE, run_loop.QuitClosure(), Minutes(5));
  run_loop.Run();
  EXPECT_EQ(Minutes(5), task_environment_.NowTicks() - start);
}

TEST_F(MockTimeTest, ThreadPoolDelayedTasksFollowTheMockClock) {
  // Atomic because a pool worker increments it while the test thread reads it.
  std::atomic<int> runs{0};
  ThreadPool::PostDelayedTask(
      FROM_HERE, BindOnce([](std::atomic<int>* r) { ++*r; }, &runs),
      Seconds(10));
  task_environment_.FastForwardBy(Seconds(9));
  EXPECT_EQ(0, runs.load());
  task_environment_.FastForwardBy(Seconds(1));
  EXPECT_EQ(1, runs.load());
}

// Both pool tasks send work back to the main thread, so returning as soon as the main queue is
// first empty would miss it.
TEST_F(MockTimeTest, RunUntilIdleWaitsForThePoolAndItsReplies) {
  std::vector<int> order;
  ThreadPool::PostTaskAndReply(
      FROM_HERE, BindOnce([] {}),
      BindOnce([](std::vector<int>* o) { o->push_back(1); }, &order));
  auto sequence = ThreadPool::CreateSequencedTaskRunner({MayBlock()});
  sequence->PostTask(
      FROM_HERE,
      BindOnce(
          [](scoped_refptr<SequencedTaskRunner> main, std::vector<int>* o) {
            main->PostTask(
                FROM_HERE,
                BindOnce([](std::vector<int>* o) { o->push_back(2); }, o));
          },
          SequencedTaskRunner::GetCurrentDefault(), &order));
  task_environment_.RunUntilIdle();
  // Only the count is checked, since the two pool tasks may finish in either order.
  ASSERT_EQ(2u, order.size());
}

TEST_F(MockTimeTest, PendingTaskCountAndNextDelay) {
  auto runner = task_environment_.GetMainThreadTaskRunner();
  EXPECT_EQ(TimeDelta::Max(),
            task_environment_.NextMainThreadPendingTaskDelay());
  runner->PostDelayedTask(FROM_HERE, BindOnce([] {}), Seconds(3));
  // A delayed task counts as pending before it is due.
  EXPECT_EQ(1u, task_environment_.GetPendingMainThreadTaskCount());
  EXPECT_EQ(Seconds(3), task_environment_.NextMainThreadPendingTaskDelay());
  EXPECT_TRUE(task_environment_.NextTaskIsDelayed());
  runner->PostTask(FROM_HERE, BindOnce([] {}));
  EXPECT_EQ(2u, task_environment_.GetPendingMainThreadTaskCount());
  // The ready task takes precedence over the one due in 3 s, so the delay drops to zero.
  EXPECT_EQ(TimeDelta(), task_environment_.NextMainThreadPendingTaskDelay());
  task_environment_.FastForwardUntilNoTasksRemain();
  EXPECT_EQ(0u, task_environment_.GetPendingMainThreadTaskCount());
}

// AdvanceClock() passes the due time without running anything; the next run releases the overdue
// task.
TEST_F(MockTimeTest, AdvanceClockLeavesDueTasksForTheNextRun) {
  int runs = 0;
  task_environment_.GetMainThreadTaskRunner()->PostDelayedTask(
      FROM_HERE, BindOnce([](int* r) { ++*r; }, &runs), Seconds(1));
  task_environment_.AdvanceClock(Seconds(2));
  EXPECT_EQ(0, runs);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(1, runs);
}

// The quit closure is itself the delayed task, so the loop must fast-forward 4 s to end.
TEST_F(MockTimeTest, RunUntilQuit) {
  task_environment_.GetMainThreadTaskRunner()->PostDelayedTask(
      FROM_HERE, task_environment_.QuitClosure(), Seconds(4));
  const TimeTicks start = task_environment_.NowTicks();
  task_environment_.RunUntilQuit();
  EXPECT_EQ(Seconds(4), task_environment_.NowTicks() - start);
}

TEST(TaskEnvironmentTest, SystemTimeRunsDelayedTasksOnTheRealClock) {
  TaskEnvironment task_environment;
  RunLoop run_loop;
  const TimeTicks start = TimeTicks::Now();
  SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
      FROM_HERE, run_loop.QuitClosure(), Milliseconds(5));
  run_loop.Run();
  // Only a lower bound, as the real clock may run past 5 ms before the task is served.
  EXPECT_GE(TimeTicks::Now() - start, Milliseconds(5));
}

TEST(TaskEnvironmentTest, TasksLeftAtDestructionAreDroppedAndRunnersRefuse) {
  // Declared outside the inner scope so that the runners outlive the environment and can be tried
  // afterwards.
  scoped_refptr<SequencedTaskRunner> main_runner;
  scoped_refptr<SequencedTaskRunner> pool_runner;
  bool ran = false;
  {
    TaskEnvironment task_environment(TaskEnvironment::TimeSource::MOCK_TIME);
    main_runner = SequencedTaskRunner::GetCurrentDefault();
    pool_runner = ThreadPool::CreateSequencedTaskRunner({});
    main_runner->PostDelayedTask(
        FROM_HERE, BindOnce([](bool* r) { *r = true; }, &ran), Seconds(1));
  }
  EXPECT_FALSE(ran);
  EXPECT_FALSE(SequencedTaskRunner::HasCurrentDefault());
  // With the environment gone, posting returns false instead of queuing a task that would never
  // run.
  EXPECT_FALSE(main_runner->PostTask(FROM_HERE, BindOnce([] {})));
  EXPECT_FALSE(pool_runner->PostTask(FROM_HERE, BindOnce([] {})));
}

// Fast-forwarding must also work without a pool, which then counts as idle.
TEST(TaskEnvironmentTest, SingleThreadEnvironmentHasNoPool) {
  SingleThreadTaskEnvironment task_environment(
      TaskEnvironment::TimeSource::MOCK_TIME);
  int runs = 0;
  SingleThreadTaskRunner::GetCurrentDefault()->PostDelayedTask(
      FROM_HERE, BindOnce([](int* r) { ++*r; }, &runs), Seconds(1));
  task_environment.FastForwardBy(Seconds(1));
  EXPECT_EQ(1, runs);
}

}  // namespace
}  // namespace test
}  // namespace base
