/*
 * Checks that RunAllTasksUntilIdle keeps going while the main thread and the thread pool hand work
 * to each other, and that it leaves a task due in an hour unrun. Hop reposts itself to the other
 * side with a falling count, and its record shows how far the chain got.
 */
#include "content/public/test/test_utils.h"

#include <vector>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "base/test/task_environment.h"
#include "base/time/time.h"
#include "gtest/gtest.h"

namespace content {
namespace {

// Hops `hops` times between the main thread and the pool, recording each hop.
void Hop(scoped_refptr<base::SequencedTaskRunner> main,
         std::vector<int>* hops_seen,
         int hops) {
  if (hops == 0) {
    return;
  }
  const bool on_main = main->RunsTasksInCurrentSequence();
  if (on_main) {
    // Only main-thread hops are recorded, so the vector is touched by one thread and needs no
    // lock.
    hops_seen->push_back(hops);
  }
  base::OnceClosure next = base::BindOnce(&Hop, main, hops_seen, hops - 1);
  if (on_main) {
    base::ThreadPool::PostTask(FROM_HERE, std::move(next));
  } else {
    main->PostTask(FROM_HERE, std::move(next));
  }
}

TEST(RunAllTasksUntilIdleTest, FollowsWorkBetweenTheThreadAndThePool) {
  for (base::test::TaskEnvironment::TimeSource time_source :
       {base::test::TaskEnvironment::TimeSource::SYSTEM_TIME,
        base::test::TaskEnvironment::TimeSource::MOCK_TIME}) {
    base::test::TaskEnvironment env(time_source);
    scoped_refptr<base::SequencedTaskRunner> main =
        base::SequencedTaskRunner::GetCurrentDefault();
    std::vector<int> hops_seen;
    bool delayed_ran = false;
    main->PostDelayedTask(
        FROM_HERE, base::BindOnce([](bool* ran) { *ran = true; }, &delayed_ran),
        base::Hours(1));
    // Hop 7 runs here, 6 in the pool, and so on down to 1 here; the call with 0 ends the chain in
    // the pool.
    main->PostTask(FROM_HERE, base::BindOnce(&Hop, main, &hops_seen, 7));
    RunAllTasksUntilIdle();
    // Every other hop is on the main thread, the last one too.
    EXPECT_EQ(hops_seen, (std::vector<int>{7, 5, 3, 1}));
    EXPECT_FALSE(delayed_ran);
  }
}

}  // namespace
}  // namespace content
