/*
 * Tests Thread and RunLoop with real worker threads. Tasks write their results through raw
 * pointers to locals of the test, so each test waits for the worker (by flush, event or Stop())
 * before it reads them or lets them go out of scope. The RunLoop tests need a task environment,
 * which gives the test's own thread a task runner. Where delays matter, the environment uses mock
 * time, so an hour passes without real waiting.
 */
#include "base/threading/thread.h"

#include <atomic>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/task/single_thread_task_runner.h"
#include "base/test/bind.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "base/threading/platform_thread.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Checks order, thread name and the current default runner from inside the worker, and that the
// test's thread is not taken for the worker.
TEST(ThreadTest, RunsTasksInOrderOnItsOwnNamedThread) {
  Thread thread("SpeechWorker");
  ASSERT_TRUE(thread.Start());
  EXPECT_TRUE(thread.IsRunning());
  std::vector<int> order;
  std::string name;
  bool is_default = false;
  for (int i = 0; i < 10; ++i) {
    thread.task_runner()->PostTask(
        FROM_HERE, BindOnce([](std::vector<int>* o, int i) { o->push_back(i); },
                            &order, i));
  }
  thread.task_runner()->PostTask(
      FROM_HERE, BindOnce(
                     [](std::string* n, bool* d,
                        scoped_refptr<SingleThreadTaskRunner> runner) {
                       *n = PlatformThread::GetName();
                       *d = SingleThreadTaskRunner::GetCurrentDefault() ==
                                runner &&
                            runner->BelongsToCurrentThread();
                     },
                     &name, &is_default, thread.task_runner()));
  // Posted last, the flush task runs after the eleven tasks above. Waiting for it also makes their
  // writes to order, name and is_default visible here.
  thread.FlushForTesting();
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), order);
  EXPECT_EQ("SpeechWorker", name);
  EXPECT_TRUE(is_default);
  EXPECT_FALSE(thread.task_runner()->BelongsToCurrentThread());
}

TEST(ThreadTest, StopRunsQueuedTasksThenRefusesNewOnes) {
  Thread thread("Worker");
  thread.Start();
  // Keeps its own reference, because thread.task_runner() returns null after Stop() and the test
  // still needs something to post to.
  scoped_refptr<SingleThreadTaskRunner> runner = thread.task_runner();
  WaitableEvent hold;
  std::atomic<int> runs{0};
  // Holds the worker in its first task, so the counting task behind it cannot run before hold is
  // signalled.
  runner->PostTask(FROM_HERE,
                   BindOnce(&WaitableEvent::Wait, Unretained(&hold)));
  runner->PostTask(FROM_HERE,
                   BindOnce([](std::atomic<int>* r) { ++*r; }, &runs));
  // Must come before Stop(), which joins the worker and would otherwise wait forever for the held
  // task.
  hold.Signal();
  thread.Stop();
  EXPECT_EQ(1, runs.load());
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_EQ(nullptr, thread.task_runner());
  // The queue was shut down by Stop(), so the post returns false and the count stays at 1.
  EXPECT_FALSE(runner->PostTask(
      FROM_HERE, BindOnce([](std::atomic<int>* r) { ++*r; }, &runs)));
  EXPECT_EQ(1, runs.load());
}

TEST(ThreadTest, DelayedTasksFollowTheEnvironmentMockClock) {
  // Declared before the thread, so that the mock clock is in place when the worker starts and is
  // removed only after the worker has been joined.
  test::TaskEnvironment task_environment(
      test::TaskEnvironment::TimeSource::MOCK_TIME);
  Thread thread("Timed");
  thread.Start();
  std::atomic<bool> ran{false};
  thread.task_runner()->PostDelayedTask(
      FROM_HERE, BindOnce([](std::atomic<bool>* r) { *r = true; }, &ran),
      Hours(1));
  // After 59 of the 60 minutes the task is not yet due; the further minute below brings the clock
  // to exactly one hour.
  task_environment.FastForwardBy(Minutes(59));
  thread.FlushForTesting();
  EXPECT_FALSE(ran.load());
  task_environment.FastForwardBy(Minutes(1));
  thread.FlushForTesting();
  EXPECT_TRUE(ran.load());
}

// A task may run a loop of its own on the worker and carry on after that loop quits.
TEST(ThreadTest, TasksMayRunNestedLoops) {
  Thread thread("Nested");
  thread.Start();
  std::vector<std::string> order;
  WaitableEvent done;
  thread.task_runner()->PostTask(
      FROM_HERE, BindOnce(
                     [](std::vector<std::string>* o, WaitableEvent* done) {
                       RunLoop loop;
                       // Queued before loop.Run(). The task running now has not returned, so it is
                       // the inner loop that picks this one up, which puts "inner" before "outer".
                       SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
                           FROM_HERE, BindOnce(
                                          [](std::vector<std::string>* o,
                                             RepeatingClosure quit) {
                                            o->push_back("inner");
                                            quit.Run();
                                          },
                                          o, loop.QuitClosure()));
                       // At this point only the thread's own loop is running; the inner one has
                       // not started, so nothing counts as nested.
                       EXPECT_FALSE(RunLoop::IsNestedOnCurrentThread());
                       loop.Run();
                       o->push_back("outer");
                       done->Signal();
                     },
                     &order, &done));
  done.Wait();
  thread.Stop();
  EXPECT_EQ((std::vector<std::string>{"inner", "outer"}), order);
}

// Covers a quit that comes before Run() and one that comes from another thread.
TEST(RunLoopTest, QuitBeforeRunAndQuitFromAnotherThread) {
  test::SingleThreadTaskEnvironment task_environment;
  {
    RunLoop loop;
    loop.Quit();
    loop.Run();  // Returns at once.
    EXPECT_TRUE(loop.AnyQuitCalled());
  }
  Thread thread("Quitter");
  thread.Start();
  RunLoop loop;
  // The worker may run the closure before or after loop.Run() begins below. Both orders must end
  // the run, as the first block shows for an early quit.
  thread.task_runner()->PostTask(FROM_HERE, loop.QuitClosure());
  loop.Run();
  EXPECT_TRUE(loop.AnyQuitCalled());
}

// Task 1 posts task 2 while the loop runs, and both must run before it counts as idle. Task 3 is
// due a second later on a mock clock that nobody advances, so it stays out of the result.
TEST(RunLoopTest, RunUntilIdleRunsReadyTasksAndThoseTheyPost) {
  test::SingleThreadTaskEnvironment task_environment(
      test::TaskEnvironment::TimeSource::MOCK_TIME);
  std::vector<int> order;
  auto runner = SingleThreadTaskRunner::GetCurrentDefault();
  runner->PostTask(
      FROM_HERE,
      BindOnce(
          [](std::vector<int>* o, scoped_refptr<SingleThreadTaskRunner> r) {
            o->push_back(1);
            r->PostTask(
                FROM_HERE,
                BindOnce([](std::vector<int>* o) { o->push_back(2); }, o));
          },
          &order, runner));
  runner->PostDelayedTask(
      FROM_HERE, BindOnce([](std::vector<int>* o) { o->push_back(3); }, &order),
      Seconds(1));
  RunLoop().RunUntilIdle();
  EXPECT_EQ((std::vector<int>{1, 2}), order);
}

TEST(RunLoopTest, RunTimeoutForTestEndsARunThatNeverQuits) {
  struct Case {
    const char* name;
    bool busy;  // A repeating task under mock time keeps the loop from ever
                // idling.
  };
  // Each case builds a new environment, so the tasks left over from one do not reach the next.
  for (const Case& c : {Case{"idle", false}, Case{"busy", true}}) {
    test::SingleThreadTaskEnvironment task_environment(
        test::TaskEnvironment::TimeSource::MOCK_TIME);
    RepeatingClosure repost;
    if (c.busy) {
      // Captures repost by reference because the variable is assigned only after the lambda
      // exists. Each run then posts a copy of the closure for one second later.
      repost = BindLambdaForTesting([&] {
        SingleThreadTaskRunner::GetCurrentDefault()->PostDelayedTask(
            FROM_HERE, repost, Seconds(1));
      });
      repost.Run();
    }
    int timeouts = 0;
    RunLoop::ScopedRunTimeoutForTest timeout(
        Milliseconds(10), BindRepeating([](int* t) { ++*t; }, &timeouts));
    // Nothing quits this loop, so it can return only through the timeout, whose callback must have
    // run exactly once.
    RunLoop().Run();
    EXPECT_EQ(1, timeouts) << c.name;
  }
}

}  // namespace
}  // namespace base
