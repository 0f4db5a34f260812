/*
 * Exercises the cancelable wrappers, the mock callbacks and RefCountedDeleteOnSequence. The
 * wrapper tests bind a pointer to a local int, so its value shows whether a handed-out copy still
 * reached the wrapped lambda. The last test gives the sole reference to a pool task and waits for
 * the destructor to report which sequence it ran on.
 */
#include "base/cancelable_callback.h"

#include <memory>

#include "base/functional/bind.h"
#include "base/memory/ref_counted_delete_on_sequence.h"
#include "base/task/thread_pool.h"
#include "base/test/gmock_callback_support.h"
#include "base/test/mock_callback.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(CancelableCallbackTest, CancelTurnsCopiesIntoNoOps) {
  int sum = 0;
  CancelableRepeatingCallback<void(int)> cancelable(
      BindRepeating([](int* s, int v) { *s += v; }, &sum));
  RepeatingCallback<void(int)> copy = cancelable.callback();
  copy.Run(2);
  cancelable.Cancel();
  EXPECT_TRUE(cancelable.IsCancelled());
  // The copy holds a weak pointer that Cancel() invalidated, so this run is dropped and the sum
  // stays 2 instead of becoming 5.
  copy.Run(3);
  EXPECT_EQ(2, sum);
}

TEST(CancelableCallbackTest, DestroyingTheWrapperCancelsAndResetReplaces) {
  int runs = 0;
  OnceClosure orphan;
  {
    CancelableOnceClosure cancelable(BindOnce([](int* r) { ++*r; }, &runs));
    orphan = cancelable.callback();
  }
  // The wrapper died with the inner scope. The closure is not null, but its weak pointer is dead,
  // so running it does nothing.
  std::move(orphan).Run();
  EXPECT_EQ(0, runs);

  CancelableOnceClosure cancelable(BindOnce([](int* r) { ++*r; }, &runs));
  OnceClosure old = cancelable.callback();
  // Reset() cancels before it stores the new callback, so |old| has no effect and |runs| goes from
  // 0 to 10 through the closure taken afterwards.
  cancelable.Reset(BindOnce([](int* r) { *r += 10; }, &runs));
  std::move(old).Run();
  cancelable.callback().Run();
  EXPECT_EQ(10, runs);
}

TEST(MockCallbackTest, ExpectationsAndCallbackActions) {
  MockCallback<RepeatingCallback<int(int)>> doubler;
  EXPECT_CALL(doubler, Run(3)).WillOnce(testing::Return(6));
  EXPECT_EQ(6, doubler.Get().Run(3));

  struct Service {
    virtual ~Service() = default;
    virtual void Fetch(int id, OnceCallback<void(std::string)> done) = 0;
  };
  struct MockService : Service {
    MOCK_METHOD(void,
                Fetch,
                (int, OnceCallback<void(std::string)>),
                (override));
  };
  MockService service;
  // The action runs the argument at index 1, the callback, inside Fetch() itself. The expectation
  // on |done| must therefore be set before Fetch() is called.
  EXPECT_CALL(service, Fetch(7, testing::_))
      .WillOnce(test::RunOnceCallback<1>("seven"));
  MockOnceCallback<void(std::string)> done;
  EXPECT_CALL(done, Run("seven"));
  service.Fetch(7, done.Get());
}

// Reports from its destructor whether it runs on the owning sequence. The destructor is private
// and the base a friend, so deletion goes through the reference count.
class OwnedBySequence : public RefCountedDeleteOnSequence<OwnedBySequence> {
 public:
  OwnedBySequence(scoped_refptr<SequencedTaskRunner> runner,
                  OnceCallback<void(bool)> on_delete)
      : RefCountedDeleteOnSequence(std::move(runner)),
        on_delete_(std::move(on_delete)) {}

 private:
  friend class RefCountedDeleteOnSequence<OwnedBySequence>;
  ~OwnedBySequence() {
    std::move(on_delete_)
        .Run(owning_task_runner()->RunsTasksInCurrentSequence());
  }
  OnceCallback<void(bool)> on_delete_;
};

TEST(RefCountedDeleteOnSequenceTest, LastReleaseElsewhereDeletesOnTheOwner) {
  test::TaskEnvironment task_environment;
  test::TestFuture<bool> deleted_on_owner;
  auto object = MakeRefCounted<OwnedBySequence>(
      SequencedTaskRunner::GetCurrentDefault(), deleted_on_owner.GetCallback());
  // Moving |object| leaves the task with the last reference, so the release happens on the pool
  // and not here.
  ThreadPool::PostTask(
      FROM_HERE,
      BindOnce([](scoped_refptr<OwnedBySequence>) {}, std::move(object)));
  // Get() runs the loop while it waits, which lets a deletion posted back to this sequence take
  // place.
  EXPECT_TRUE(deleted_on_owner.Get());
}

}  // namespace
}  // namespace base
