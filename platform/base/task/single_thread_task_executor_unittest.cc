/*
 * Checks that tasks posted through the executor's runner run in posting order when a RunLoop
 * drives them.
 */
#include "base/task/single_thread_task_executor.h"

#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/task/single_thread_task_runner.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(SingleThreadTaskExecutorTest, RunsPostedTasksInOrderOnTheCurrentThread) {
  SingleThreadTaskExecutor executor;
  EXPECT_EQ(SingleThreadTaskRunner::GetCurrentDefault(), executor.task_runner());
  std::vector<int> order;
  RunLoop run_loop;
  executor.task_runner()->PostTask(
      FROM_HERE, BindOnce([](std::vector<int>* order) { order->push_back(1); }, &order));
  executor.task_runner()->PostTask(
      FROM_HERE, BindOnce([](std::vector<int>* order) { order->push_back(2); }, &order));
  // Posted last, so in the first-in, first-out queue the quit comes after both appends and the
  // loop cannot end before them.
  executor.task_runner()->PostTask(FROM_HERE, run_loop.QuitClosure());
  run_loop.Run();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace base
