/*
 * Checks that a list shared between sequences calls each listener where it was added. One listener
 * joins from a pool sequence, the other from the main thread, and values are sent both from an
 * unrelated pool task and from the main thread. The pool listener forwards what it gets through a
 * callback into a TestFuture the main thread can wait on, while the main listener stores the last
 * value and needs RunUntilIdle() before its delivery runs.
 */
#include "base/observer_list_threadsafe.h"

#include <atomic>
#include <string>

#include "base/task/thread_pool.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "gtest/gtest.h"

namespace base {
namespace {

class Listener {
 public:
  virtual ~Listener() = default;
  virtual void OnValue(const std::string& value) = 0;
};

// Lives on the pool sequence it was added from and reports each value with
// where it arrived.
class SequenceListener : public Listener {
 public:
  SequenceListener(scoped_refptr<SequencedTaskRunner> sequence,
                   RepeatingCallback<void(std::string, bool)> on_value)
      : sequence_(std::move(sequence)), on_value_(std::move(on_value)) {}
  void OnValue(const std::string& value) override {
    // Asked at delivery time on the delivering thread, so the future carries the answer back to
    // the test body, where it can be checked.
    on_value_.Run(value, sequence_->RunsTasksInCurrentSequence());
  }

 private:
  scoped_refptr<SequencedTaskRunner> sequence_;
  RepeatingCallback<void(std::string, bool)> on_value_;
};

class MainListener : public Listener {
 public:
  void OnValue(const std::string& value) override { last = value; }
  std::string last;
};

TEST(ObserverListThreadSafeTest, NotifiesEachObserverOnItsOwnSequence) {
  test::TaskEnvironment task_environment;
  auto list = MakeRefCounted<ObserverListThreadSafe<Listener>>();
  auto sequence = ThreadPool::CreateSequencedTaskRunner({});
  test::TestFuture<std::string, bool> pool_value;
  SequenceListener pool_listener(sequence, pool_value.GetRepeatingCallback());
  test::TestFuture<void> added;
  // Waiting for the reply makes sure the first registration is complete, which is why the main
  // listener's AddObserver() below finds the list already non-empty.
  sequence->PostTaskAndReply(
      FROM_HERE,
      BindOnce(IgnoreResult(&ObserverListThreadSafe<Listener>::AddObserver),
               list, Unretained(&pool_listener)),
      added.GetCallback());
  ASSERT_TRUE(added.Wait());
  MainListener main_listener;
  EXPECT_EQ(
      ObserverListThreadSafe<Listener>::AddObserverResult::kWasAlreadyNonEmpty,
      list->AddObserver(&main_listener));

  ThreadPool::PostTask(
      FROM_HERE, BindOnce(
                     [](scoped_refptr<ObserverListThreadSafe<Listener>> l) {
                       l->Notify(FROM_HERE, &Listener::OnValue, "hi");
                     },
                     list));
  // Take() also empties the future, leaving it ready for "late" further down.
  auto [value, on_its_sequence] = pool_value.Take();
  EXPECT_EQ("hi", value);
  EXPECT_TRUE(on_its_sequence);
  task_environment.RunUntilIdle();
  EXPECT_EQ("hi", main_listener.last);

  // A notification already posted is not delivered after removal.
  list->Notify(FROM_HERE, &Listener::OnValue, std::string("late"));
  // The main thread has not yet run its posted delivery, so removing here cancels it; the pool
  // listener is still registered and does receive "late".
  list->RemoveObserver(&main_listener);
  task_environment.RunUntilIdle();
  EXPECT_EQ("hi", main_listener.last);
  EXPECT_EQ("late", std::get<0>(pool_value.Take()));

  sequence->PostTask(
      FROM_HERE,
      BindOnce(IgnoreResult(&ObserverListThreadSafe<Listener>::RemoveObserver),
               list, Unretained(&pool_listener)));
  task_environment.RunUntilIdle();
  list->AssertEmpty();
}

}  // namespace
}  // namespace base
