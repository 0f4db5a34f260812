/*
 * Drives the timer classes on a mock clock and checks when their tasks run and what cancels them.
 * Each test starts a timer, moves the clock by chosen steps and compares the recorded runs with
 * the expected instants. Steps often stop just before a deadline and then reach it, to pin down
 * the exact moment. The fixture's environment has to exist before a timer is started, since a
 * timer without its own runner posts to the current default one.
 */
#include "base/timer/timer.h"

#include <memory>
#include <vector>

#include "base/functional/bind.h"
#include "base/task/thread_pool.h"
#include "base/test/simple_test_tick_clock.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Holds the mock environment and the instant at which the test began, so that tests can speak of
// time since the start.
class TimerTest : public testing::Test {
 public:
  // Public because the lambdas call it through a TimerTest pointer, and a derived test class may
  // not reach a protected member through a pointer to its base.
  TimeDelta Elapsed() const { return task_environment_.NowTicks() - start_; }

 protected:
  // Declared before start_, which reads this clock while the fixture is being constructed.
  test::TaskEnvironment task_environment_{
      test::TaskEnvironment::TimeSource::MOCK_TIME};
  const TimeTicks start_ = task_environment_.NowTicks();
};

TEST_F(TimerTest, OneShotFiresOnceAfterItsDelay) {
  OneShotTimer timer;
  std::vector<TimeDelta> fired;
  timer.Start(FROM_HERE, Seconds(2),
              BindOnce([](std::vector<TimeDelta>* f,
                          TimerTest* t) { f->push_back(t->Elapsed()); },
                       &fired, Unretained(this)));
  EXPECT_TRUE(timer.IsRunning());
  // One millisecond short of the deadline; the next step lands exactly on 2 s, which already
  // counts as due.
  task_environment_.FastForwardBy(Milliseconds(1999));
  EXPECT_TRUE(fired.empty());
  task_environment_.FastForwardBy(Milliseconds(1));
  EXPECT_EQ((std::vector<TimeDelta>{Seconds(2)}), fired);
  EXPECT_FALSE(timer.IsRunning());
  task_environment_.FastForwardBy(Minutes(1));
  EXPECT_EQ(1u, fired.size());
}

TEST_F(TimerTest, StopAndDestructionCancel) {
  int runs = 0;
  OneShotTimer stopped;
  stopped.Start(FROM_HERE, Seconds(1), BindOnce([](int* r) { ++*r; }, &runs));
  stopped.Stop();
  EXPECT_FALSE(stopped.IsRunning());
  {
    // The inner scope ends the timer's life before the clock moves, so only its destructor can
    // have cancelled the task.
    OneShotTimer destroyed;
    destroyed.Start(FROM_HERE, Seconds(1),
                    BindOnce([](int* r) { ++*r; }, &runs));
  }
  RepeatingTimer repeating;
  repeating.Start(FROM_HERE, Seconds(1),
                  BindRepeating([](int* r) { ++*r; }, &runs));
  repeating.Stop();
  task_environment_.FastForwardUntilNoTasksRemain();
  EXPECT_EQ(0, runs);
  // Cancelled tasks do not hold the clock back.
  EXPECT_EQ(TimeDelta(), Elapsed());
}

TEST_F(TimerTest, RestartReplacesThePendingTask) {
  OneShotTimer timer;
  std::vector<int> fired;
  timer.Start(FROM_HERE, Seconds(5),
              BindOnce([](std::vector<int>* f) { f->push_back(1); }, &fired));
  task_environment_.FastForwardBy(Seconds(3));
  // The first task was due at 5 s. Restarting at 3 s makes the second due at 8 s, so the 4 s step
  // to 7 s passes the old deadline without reaching the new one.
  timer.Start(FROM_HERE, Seconds(5),
              BindOnce([](std::vector<int>* f) { f->push_back(2); }, &fired));
  task_environment_.FastForwardBy(Seconds(4));
  EXPECT_TRUE(fired.empty());
  task_environment_.FastForwardBy(Seconds(1));
  EXPECT_EQ((std::vector<int>{2}), fired);
}

TEST_F(TimerTest, ResetPushesTheDeadlineBack) {
  RetainingOneShotTimer timer;
  std::vector<TimeDelta> fired;
  timer.Start(FROM_HERE, Seconds(10),
              BindRepeating([](std::vector<TimeDelta>* f,
                               TimerTest* t) { f->push_back(t->Elapsed()); },
                            &fired, Unretained(this)));
  task_environment_.FastForwardBy(Seconds(6));
  // At 6 s the deadline moves from 10 s to 6 + 10 = 16 s.
  timer.Reset();
  task_environment_.FastForwardBy(Seconds(10));
  EXPECT_EQ((std::vector<TimeDelta>{Seconds(16)}), fired);
  // The retained task can be started again after firing.
  timer.Reset();
  task_environment_.FastForwardBy(Seconds(10));
  // The second Reset() came at 16 s, so the next run is at 26 s. The extra parentheses keep the
  // macro from splitting its argument at the comma inside the braces.
  EXPECT_EQ((std::vector<TimeDelta>{Seconds(16), Seconds(26)}), fired);
}

TEST_F(TimerTest, RepeatingFiresEveryPeriodUntilStopped) {
  RepeatingTimer timer;
  std::vector<TimeDelta> fired;
  timer.Start(
      FROM_HERE, Seconds(1),
      BindRepeating(
          [](std::vector<TimeDelta>* f, TimerTest* t, RepeatingTimer* timer) {
            f->push_back(t->Elapsed());
            if (f->size() == 3) {
              // RepeatingTimer schedules the next run before it calls the task, so the run for 4 s
              // is already posted here and Stop() has to cancel it.
              timer->Stop();
            }
          },
          &fired, Unretained(this), Unretained(&timer)));
  // Goes well past the third run: without the Stop() there would be ten entries.
  task_environment_.FastForwardBy(Seconds(10));
  EXPECT_EQ((std::vector<TimeDelta>{Seconds(1), Seconds(2), Seconds(3)}),
            fired);
  EXPECT_FALSE(timer.IsRunning());
}

TEST_F(TimerTest, TaskMayDestroyItsTimer) {
  auto timer = std::make_unique<RepeatingTimer>();
  int runs = 0;
  timer->Start(FROM_HERE, Seconds(1),
               BindRepeating(
                   [](std::unique_ptr<RepeatingTimer>* t, int* r) {
                     ++*r;
                     // Destroys the timer along with its own copy of the closure while that
                     // closure is running. The timer runs a separate copy, so the bound arguments
                     // stay alive, and the run already posted for 2 s is dropped with the timer's
                     // weak pointers.
                     t->reset();
                   },
                   &timer, &runs));
  task_environment_.FastForwardBy(Seconds(5));
  EXPECT_EQ(1, runs);
  EXPECT_FALSE(timer);
}

TEST_F(TimerTest, FireNowRunsAtOnce) {
  OneShotTimer timer;
  int runs = 0;
  timer.Start(FROM_HERE, Hours(1), BindOnce([](int* r) { ++*r; }, &runs));
  // The posted task is abandoned before the closure runs, so draining the queue later does not run
  // it a second time.
  timer.FireNow();
  EXPECT_EQ(1, runs);
  EXPECT_FALSE(timer.IsRunning());
  task_environment_.FastForwardUntilNoTasksRemain();
  EXPECT_EQ(1, runs);
}

TEST_F(TimerTest, InjectedTickClockDecidesWhenTheTaskIsDue) {
  // The timer's clock lags the runner's, so on the runner's due time it waits
  // out the rest.
  SimpleTestTickClock clock;
  // Both clocks start at the same instant, so the lag is just what the test introduces.
  clock.SetNowTicks(task_environment_.NowTicks());
  OneShotTimer timer(&clock);
  bool fired = false;
  timer.Start(FROM_HERE, Seconds(5),
              BindOnce([](bool* f) { *f = true; }, &fired));
  // When the runner calls back at 5 s, this clock shows only 3 s. The timer finds 2 s left and
  // posts itself again for that long.
  clock.Advance(Seconds(3));
  task_environment_.FastForwardBy(Seconds(5));
  EXPECT_FALSE(fired);
  EXPECT_TRUE(timer.IsRunning());
  // Brings the timer's clock to 5 s, so the second callback finds the deadline reached and fires.
  clock.Advance(Seconds(2));
  task_environment_.FastForwardBy(Seconds(2));
  EXPECT_TRUE(fired);
}

TEST_F(TimerTest, RunsOnTheGivenTaskRunner) {
  auto sequence = ThreadPool::CreateSequencedTaskRunner({});
  test::TestFuture<bool> ran_on_sequence;
  auto timer = std::make_unique<OneShotTimer>();
  // The test keeps ownership while the sequence uses the raw pointer. That holds because the timer
  // is not handed over for deletion until Get() has returned.
  OneShotTimer* raw = timer.get();
  sequence->PostTask(
      FROM_HERE,
      BindOnce(
          [](OneShotTimer* t, scoped_refptr<SequencedTaskRunner> s,
             OnceCallback<void(bool)> done) {
            // Has to precede Start(), as changing the runner of a running timer is a fatal error.
            // The timer was built on the test's thread, but its sequence checker binds only at the
            // first Start(), which is here.
            t->SetTaskRunner(s);
            t->Start(FROM_HERE, Seconds(1),
                     BindOnce(
                         [](scoped_refptr<SequencedTaskRunner> s,
                            OnceCallback<void(bool)> done) {
                           std::move(done).Run(s->RunsTasksInCurrentSequence());
                         },
                         s, std::move(done)));
          },
          raw, sequence, ran_on_sequence.GetCallback()));
  // Nothing in this test fast-forwards the clock: the one-second delay has to pass while Get()
  // waits.
  EXPECT_TRUE(ran_on_sequence.Get());
  // The timer's weak pointers belong to the sequence that used it, so it is deleted there and not
  // on the test's thread.
  sequence->DeleteSoon(FROM_HERE, std::move(timer));
  task_environment_.RunUntilIdle();
}

}  // namespace
}  // namespace base
