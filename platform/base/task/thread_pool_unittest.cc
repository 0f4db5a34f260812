/*
 * Checks posting, runners, replies and shutdown on a pool with real worker threads. The
 * ThreadPoolTest cases get their pool from the fixture's task environment; the two shutdown cases
 * create an instance themselves, shut it down and remove it with Set(nullptr). Tasks report
 * through a TestFuture or write to the test's locals through raw pointers, which relies on the
 * test waiting for them before it reads those locals or returns.
 */
#include "base/task/thread_pool.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/synchronization/lock.h"
#include "base/synchronization/waitable_event.h"
#include "base/task/bind_post_task.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/single_thread_task_runner.h"
#include "base/task/task_runner_util.h"
#include "base/task/thread_pool/thread_pool_instance.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "base/threading/platform_thread.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Reports whether it is destroyed on |sequence|.
class DestructionProbe {
 public:
  DestructionProbe(scoped_refptr<SequencedTaskRunner> sequence,
                   OnceCallback<void(bool)> on_destroy)
      : sequence_(std::move(sequence)), on_destroy_(std::move(on_destroy)) {}
  // Runs on whichever thread destroys the object, so the answer tells where that happened.
  // on_destroy_ must hold a callback, and can run just once.
  ~DestructionProbe() {
    std::move(on_destroy_).Run(sequence_->RunsTasksInCurrentSequence());
  }

 private:
  scoped_refptr<SequencedTaskRunner> sequence_;
  OnceCallback<void(bool)> on_destroy_;
};

class ThreadPoolTest : public testing::Test {
 protected:
  test::TaskEnvironment task_environment_{
      test::TaskEnvironment::TimeSource::MOCK_TIME};
};

TEST_F(ThreadPoolTest, SequencedTasksRunOneAtATimeInOrder) {
  auto sequence = ThreadPool::CreateSequencedTaskRunner({MayBlock()});
  std::vector<int>
      order;  // Unguarded on purpose: the sequence must serialise the tasks.
  std::atomic<int> running{0};
  bool overlapped = false;
  for (int i = 0; i < 200; ++i) {
    sequence->PostTask(
        FROM_HERE,
        BindOnce(
            [](std::vector<int>* o, std::atomic<int>* r, bool* overlap, int i) {
              // fetch_add returns the value before the addition: 0 when the task is alone, 1 or
              // more when another is still between here and the fetch_sub below.
              if (r->fetch_add(1) != 0) {
                *overlap = true;
              }
              o->push_back(i);
              r->fetch_sub(1);
            },
            &order, &running, &overlapped, i));
  }
  // Waits for the 200 tasks, which write to the locals above; reading order earlier would race
  // with them.
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(overlapped);
  ASSERT_EQ(200u, order.size());
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(i, order[i]);
  }
}

TEST_F(ThreadPoolTest, SequenceIsTheCurrentDefaultInItsTasks) {
  auto sequence = ThreadPool::CreateSequencedTaskRunner({});
  test::TestFuture<bool, bool, bool> future;
  sequence->PostTask(FROM_HERE,
                     BindOnce(
                         [](scoped_refptr<SequencedTaskRunner> s,
                            OnceCallback<void(bool, bool, bool)> done) {
                           std::move(done).Run(
                               SequencedTaskRunner::GetCurrentDefault() == s,
                               s->RunsTasksInCurrentSequence(),
                               SingleThreadTaskRunner::HasCurrentDefault());
                         },
                         sequence, future.GetCallback()));
  auto [is_default, runs_here, has_single_thread] = future.Take();
  EXPECT_TRUE(is_default);
  EXPECT_TRUE(runs_here);
  // The worker installs only a sequenced default, since a sequence may move between threads from
  // one task to the next.
  EXPECT_FALSE(has_single_thread);
  EXPECT_FALSE(sequence->RunsTasksInCurrentSequence());
}

TEST_F(ThreadPoolTest, ParallelTasksRunOnWorkersWithoutADefaultRunner) {
  test::TestFuture<bool, PlatformThreadId> future;
  // Goes through a parallel runner, whose PooledSequence makes the worker skip the current default
  // handle.
  ThreadPool::PostTask(FROM_HERE, {TaskPriority::BEST_EFFORT},
                       BindOnce(
                           [](OnceCallback<void(bool, PlatformThreadId)> done) {
                             std::move(done).Run(
                                 SequencedTaskRunner::HasCurrentDefault(),
                                 PlatformThread::CurrentId());
                           },
                           future.GetCallback()));
  EXPECT_FALSE(future.Get<0>());
  EXPECT_NE(PlatformThread::CurrentId(), future.Get<1>());
}

TEST_F(ThreadPoolTest, TasksMayWaitOnEachOther) {
  // Many tasks blocked at once still leave workers for the task that releases
  // them.
  WaitableEvent release;
  std::atomic<int> finished{0};
  // Each waiter is a parallel task that blocks a worker, so the six need six workers and the
  // signalling task a seventh. One Signal has to free all six, so the event must stay signalled.
  for (int i = 0; i < 6; ++i) {
    ThreadPool::PostTask(FROM_HERE, {MayBlock(), WithBaseSyncPrimitives()},
                         BindOnce(
                             [](WaitableEvent* e, std::atomic<int>* f) {
                               e->Wait();
                               ++*f;
                             },
                             &release, &finished));
  }
  ThreadPool::PostTask(FROM_HERE,
                       BindOnce(&WaitableEvent::Signal, Unretained(&release)));
  // If too few workers were available, the Signal task would never start and this would hang
  // rather than fail.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(6, finished.load());
}

TEST_F(ThreadPoolTest, SingleThreadRunnerKeepsToOneThread) {
  auto runner = ThreadPool::CreateSingleThreadTaskRunner({});
  std::vector<PlatformThreadId> threads;
  Lock lock;
  for (int i = 0; i < 5; ++i) {
    runner->PostTask(FROM_HERE,
                     BindOnce(
                         [](std::vector<PlatformThreadId>* t, Lock* l,
                            scoped_refptr<SingleThreadTaskRunner> r) {
                           EXPECT_TRUE(r->BelongsToCurrentThread());
                           // In this runner's tasks, unlike those of a sequenced one, the
                           // single-thread default is set, and it is this very runner.
                           EXPECT_EQ(
                               r, SingleThreadTaskRunner::GetCurrentDefault());
                           AutoLock guard(*l);
                           t->push_back(PlatformThread::CurrentId());
                         },
                         &threads, &lock, runner));
  }
  task_environment_.RunUntilIdle();
  AutoLock guard(lock);
  ASSERT_EQ(5u, threads.size());
  for (PlatformThreadId id : threads) {
    EXPECT_EQ(threads[0], id);
  }
}

TEST_F(ThreadPoolTest, PostTaskAndReplyWithResultRepliesOnThePostingSequence) {
  test::TestFuture<std::string, bool> future;
  auto main_runner = SequencedTaskRunner::GetCurrentDefault();
  // The unique_ptr result is move-only, so it must be moved, not copied, from the pool task to the
  // reply.
  ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {MayBlock()},
      BindOnce([] { return std::make_unique<std::string>("from the pool"); }),
      BindOnce(
          [](scoped_refptr<SequencedTaskRunner> main,
             OnceCallback<void(std::string, bool)> done,
             std::unique_ptr<std::string> result) {
            std::move(done).Run(*result, main->RunsTasksInCurrentSequence());
          },
          main_runner, future.GetCallback()));
  EXPECT_EQ("from the pool", future.Get<0>());
  EXPECT_TRUE(future.Get<1>());
}

TEST_F(ThreadPoolTest, PostTaskAndReplyWithResultToARunnerWithConstRefReply) {
  auto sequence = ThreadPool::CreateSequencedTaskRunner({});
  test::TestFuture<int> future;
  // The free function takes a raw runner pointer, and the reply takes const int& although the task
  // returns int; the result has to bind to that.
  PostTaskAndReplyWithResult(
      sequence.get(), FROM_HERE, BindOnce([] { return 42; }),
      BindOnce([](OnceCallback<void(int)> done,
                  const int& v) { std::move(done).Run(v); },
               future.GetCallback()));
  EXPECT_EQ(42, future.Get());
}

TEST_F(ThreadPoolTest, BindPostTaskRunsTheCallbackOnItsRunner) {
  auto sequence = ThreadPool::CreateSequencedTaskRunner({});
  test::TestFuture<int, bool> future;
  OnceCallback<void(int)> bound = BindPostTask(
      sequence, BindOnce(
                    [](scoped_refptr<SequencedTaskRunner> s,
                       OnceCallback<void(int, bool)> done, int v) {
                      std::move(done).Run(v, s->RunsTasksInCurrentSequence());
                    },
                    sequence, future.GetCallback()));
  // Called on the main thread, this only posts: the 5 travels with the callback to the sequence,
  // where the check is made.
  std::move(bound).Run(5);
  EXPECT_EQ(5, future.Get<0>());
  EXPECT_TRUE(future.Get<1>());
}

TEST_F(ThreadPoolTest, BindPostTaskToCurrentDefaultComesBackFromThePool) {
  test::TestFuture<bool> future;
  RepeatingCallback<void(bool)> on_main =
      BindPostTaskToCurrentDefault(BindRepeating(
          [](RepeatingCallback<void(bool)> done, bool) {
            done.Run(SingleThreadTaskRunner::GetCurrentDefault()
                         ->BelongsToCurrentThread());
          },
          future.GetRepeatingCallback()));
  // on_main is run on a pool worker. The false is ignored, and the true that the test expects
  // comes from the runner check on the main thread.
  ThreadPool::PostTask(FROM_HERE, BindOnce(on_main, false));
  EXPECT_TRUE(future.Get());
}

TEST_F(ThreadPoolTest, UnrunBindPostTaskCallbackIsDestroyedOnItsRunner) {
  auto sequence = ThreadPool::CreateSequencedTaskRunner({});
  test::TestFuture<bool> destroyed_on_sequence;
  auto probe = std::make_unique<DestructionProbe>(
      sequence, destroyed_on_sequence.GetCallback());
  OnceClosure bound = BindPostTask(
      sequence,
      BindOnce([](std::unique_ptr<DestructionProbe>) {}, std::move(probe)));
  // Reset happens on the main thread, so a plain destruction would report false; true shows that
  // the unrun callback was sent to the sequence to be destroyed.
  bound.Reset();
  EXPECT_TRUE(destroyed_on_sequence.Get());
}

TEST_F(ThreadPoolTest, DeleteSoonDeletesOnTheSequence) {
  auto sequence = ThreadPool::CreateSequencedTaskRunner({});
  test::TestFuture<bool> future;
  // The probe's answer comes from its destructor, so the future is filled only when the deletion
  // has happened.
  sequence->DeleteSoon(FROM_HERE, std::make_unique<DestructionProbe>(
                                      sequence, future.GetCallback()));
  EXPECT_TRUE(future.Get());
}

TEST(ThreadPoolShutdownTest, ShutdownRunsBlockingTasksAndRefusesOthers) {
  test::SingleThreadTaskEnvironment task_environment;
  ThreadPoolInstance::CreateAndStartWithDefaultParams("Test");
  // Both sequences wait on this one event, so a single Signal must release both.
  WaitableEvent hold;
  std::atomic<int> block_runs{0};
  std::atomic<int> skip_runs{0};
  auto sequence = ThreadPool::CreateSequencedTaskRunner(
      {TaskShutdownBehavior::BLOCK_SHUTDOWN});
  // Holds the only sequence so that the tasks behind it are still queued at
  // shutdown.
  sequence->PostTask(FROM_HERE,
                     BindOnce(&WaitableEvent::Wait, Unretained(&hold)));
  sequence->PostTask(FROM_HERE,
                     BindOnce([](std::atomic<int>* r) { ++*r; }, &block_runs));
  auto skip_sequence = ThreadPool::CreateSequencedTaskRunner(
      {TaskShutdownBehavior::SKIP_ON_SHUTDOWN});
  skip_sequence->PostTask(FROM_HERE,
                          BindOnce(&WaitableEvent::Wait, Unretained(&hold)));
  // Still queued when shutdown begins, so the worker pops it and destroys it without running it,
  // and skip_runs stays 0.
  skip_sequence->PostTask(
      FROM_HERE, BindOnce([](std::atomic<int>* r) { ++*r; }, &skip_runs));
  // Releases the held tasks once shutdown has begun, which shows as refused
  // posts.
  std::thread releaser([&hold] {
    // Default traits don't block shutdown, so these posts are refused as soon as it starts.
    while (ThreadPool::PostTask(FROM_HERE, BindOnce([] {}))) {
      PlatformThread::YieldCurrentThread();
    }
    hold.Signal();
  });
  // Returns only after the BLOCK_SHUTDOWN tasks have run, and they wait for hold, so the release
  // has to come from another thread.
  ThreadPoolInstance::Get()->Shutdown();
  // Joined before Set(nullptr), because a post with no pool installed fails a CHECK.
  releaser.join();
  EXPECT_EQ(1, block_runs.load());
  EXPECT_EQ(0, skip_runs.load());
  EXPECT_FALSE(ThreadPool::PostTask(FROM_HERE, BindOnce([] {})));
  ThreadPoolInstance::Set(nullptr);
}

TEST(ThreadPoolShutdownTest,
     ReplyOfASkippedTaskIsDestroyedOnThePostingSequence) {
  test::SingleThreadTaskEnvironment task_environment;
  ThreadPoolInstance::CreateAndStartWithDefaultParams("Test");
  WaitableEvent hold;
  auto sequence = ThreadPool::CreateSequencedTaskRunner({});
  sequence->PostTask(FROM_HERE,
                     BindOnce(&WaitableEvent::Wait, Unretained(&hold)));
  // Empty means never destroyed, which the test tells apart from destroyed on the wrong sequence
  // (false).
  std::optional<bool> destroyed_on_main;
  // Queued behind the held task, so shutdown skips it and its reply never runs; the probe bound to
  // the reply then shows where the reply is destroyed.
  sequence->PostTaskAndReply(
      FROM_HERE, BindOnce([] {}),
      BindOnce([](std::unique_ptr<DestructionProbe>) {},
               std::make_unique<DestructionProbe>(
                   SequencedTaskRunner::GetCurrentDefault(),
                   BindOnce([](std::optional<bool>* out,
                               bool on_sequence) { *out = on_sequence; },
                            &destroyed_on_main))));
  std::thread releaser([&hold] {
    while (ThreadPool::PostTask(FROM_HERE, BindOnce([] {}))) {
      PlatformThread::YieldCurrentThread();
    }
    hold.Signal();
  });
  ThreadPoolInstance::Get()->Shutdown();
  releaser.join();
  // The reply is sent back to this thread to be destroyed, so the loop must run before the result
  // can be read.
  RunLoop().RunUntilIdle();
  ASSERT_TRUE(destroyed_on_main.has_value());
  EXPECT_TRUE(*destroyed_on_main);
  ThreadPoolInstance::Set(nullptr);
}

}  // namespace
}  // namespace base
