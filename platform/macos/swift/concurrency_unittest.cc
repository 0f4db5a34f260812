/*
 * Checks the ordering, cancellation and end-of-stream rules of dispatch queues, tasks, the virtual
 * clock and streams. Each test runs under a script that selects the virtual clock, and teardown
 * requires the task pool to become idle. Task operations capture test locals by reference, so the
 * tests await their tasks before those locals go.
 */
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "macos/dispatch/dispatch_queue.h"
#include "macos/swift/async_stream.h"
#include "macos/swift/task.h"
#include "macos/testing/framework_script.h"

namespace swift {
namespace {

// Limits only the wait in TearDown(); the waits inside the tests have no limit of their own.
constexpr auto kTimeout = std::chrono::seconds(60);

class ConcurrencyTest : public testing::Test {
 protected:
  void SetUp() override {
    macos_testing::Script script;
    script.clock = macos_testing::Script::Clock::kVirtual;
    macos_testing::SetScript(script);
  }
  void TearDown() override {
    ASSERT_TRUE(macos_testing::WaitUntilIdle(kTimeout));
  }
};

TEST_F(ConcurrencyTest, QueueRunsBlocksInOrderAndSyncWaitsForEarlierOnes) {
  dispatch::DispatchQueue queue("test.queue");
  std::vector<int> order;
  for (int i = 0; i < 100; ++i) {
    queue.async([&order, i] { order.push_back(i); });
  }
  // The vector needs no lock because the queue runs one block at a time and sync() returns after
  // its own block has run.
  queue.sync([&order] { order.push_back(100); });
  ASSERT_EQ(order.size(), 101u);
  for (int i = 0; i <= 100; ++i) {
    EXPECT_EQ(order[i], i);
  }
}

// Sleeps on the virtual clock take no real time and wake in deadline order.
// The sleepers are started from a task, so time stands still until all of
// them sleep.
TEST_F(ConcurrencyTest, VirtualClockWakesSleepersInDeadlineOrder) {
  std::mutex mutex;
  std::vector<int> woken;
  ContinuousClock clock;
  const ContinuousClock::Instant start = clock.now();
  Task parent([&] {
    std::vector<Task> sleepers;
    // The start order differs from the deadline order, so 1, 2, 3 below cannot come from starting
    // order.
    for (int seconds : {3, 1, 2}) {
      sleepers.emplace_back([&, seconds] {
        ASSERT_TRUE(Task::sleep(Seconds(seconds), {}, clock).ok());
        std::lock_guard<std::mutex> lock(mutex);
        woken.push_back(seconds);
      });
    }
    for (const Task& sleeper : sleepers) {
      sleeper.value();
    }
  });
  parent.value();
  EXPECT_EQ(woken, (std::vector<int>{1, 2, 3}));
  // The sleeps overlap, so the clock advances by the longest one, 3 seconds, and not by their sum
  // of 6.
  EXPECT_EQ(clock.now() - start, Seconds(3));
}

TEST_F(ConcurrencyTest, CancellingEndsASleepAndAStreamWait) {
  auto [stream, continuation] = AsyncStream<int>::makeStream();
  std::atomic<bool> sleep_cancelled{false};
  std::atomic<bool> stream_ended{false};
  std::mutex mutex;
  std::condition_variable cv;
  bool holding = false;
  // A task that holds the pool busy keeps virtual time still, so the sleep can
  // only be cancelled.
  Task holder([&] {
    std::unique_lock<std::mutex> lock(mutex);
    cv.wait(lock, [&] { return holding; });
  });
  Task sleeper([&] {
    sleep_cancelled = !Task::sleep(Seconds(1000), {}, ContinuousClock()).ok();
  });
  Task reader(
      [&, stream = stream] { stream_ended = !stream.next().has_value(); });
  // The tasks may not have started yet. That is fine: sleep() checks for cancellation on entry,
  // and the stream wait checks it before blocking.
  sleeper.cancel();
  reader.cancel();
  sleeper.value();
  reader.value();
  EXPECT_TRUE(sleep_cancelled);
  EXPECT_TRUE(stream_ended);
  // The reader's copy shares its state with this continuation, so the cancelled wait has ended the
  // stream for the producer too.
  EXPECT_EQ(continuation.yield(1), YieldResult::kTerminated);
  {
    // Changing the flag under the mutex keeps the holder from missing the notification between its
    // check and its wait. True lets the holder go.
    std::lock_guard<std::mutex> lock(mutex);
    holding = true;
  }
  cv.notify_all();
  holder.value();
}

TEST_F(ConcurrencyTest, ThrowingStreamDeliversBufferedElementsThenTheError) {
  auto [stream, continuation] = AsyncThrowingStream<std::string>::makeStream();
  continuation.yield("a");
  continuation.yield("b");
  continuation.finish(Error{"broken"});
  // The producer is refused at once, although "a" and "b" are still unread.
  EXPECT_EQ(continuation.yield("c"), YieldResult::kTerminated);
  EXPECT_EQ(stream.next().value(), "a");
  EXPECT_EQ(stream.next().value(), "b");
  Result<std::optional<std::string>> end = stream.next();
  ASSERT_FALSE(end.ok());
  EXPECT_EQ(end.error().description, "broken");
}

}  // namespace
}  // namespace swift
