/*
 * Checks when weak pointers turn null and which of them share that fate. The tests destroy or
 * invalidate a factory, then look at pointers made before and after, at copies and at a pointer
 * converted to a base type. The last two post work to the thread pool, to tell the query allowed
 * on another sequence from the one that is not.
 */
#include "base/memory/weak_ptr.h"

#include <memory>

#include "base/functional/bind.h"
#include "base/task/thread_pool.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "gtest/gtest.h"

namespace base {
namespace {

struct Base {
  virtual ~Base() = default;
  int value = 1;
};
struct Derived : Base {};

struct Target {
  WeakPtrFactory<Target> factory{this};
};

TEST(WeakPtrTest, NullsOnceTheFactoryIsGone) {
  WeakPtr<Target> weak;
  EXPECT_FALSE(weak);
  // A default pointer has no flag, so it is null without counting as invalidated; after the block
  // the same pointer is null and does count.
  EXPECT_FALSE(weak.WasInvalidated());
  {
    Target target;
    weak = target.factory.GetWeakPtr();
    EXPECT_EQ(&target, weak.get());
    // The flag's count is 2 here, one for the factory and one for weak.
    EXPECT_TRUE(target.factory.HasWeakPtrs());
  }
  EXPECT_EQ(nullptr, weak.get());
  EXPECT_FALSE(weak.MaybeValid());
  EXPECT_TRUE(weak.WasInvalidated());
}

TEST(WeakPtrTest, InvalidateWeakPtrsAffectsOnlyEarlierPointers) {
  Target target;
  WeakPtr<Target> before = target.factory.GetWeakPtr();
  target.factory.InvalidateWeakPtrs();
  WeakPtr<Target> after = target.factory.GetWeakPtr();
  EXPECT_FALSE(before);
  EXPECT_TRUE(after);
  target.factory.InvalidateWeakPtrsAndDoom();
  EXPECT_FALSE(after);
  // Dooming keeps the invalidated flag instead of replacing it, so even a pointer made afterwards
  // starts out null.
  EXPECT_FALSE(target.factory.GetWeakPtr());
}

TEST(WeakPtrTest, ConvertsToBaseAndCopiesShareValidity) {
  Derived derived;
  WeakPtrFactory<Derived> factory(&derived);
  WeakPtr<Base> base = factory.GetWeakPtr();
  WeakPtr<Base> copy = base;
  EXPECT_EQ(1, copy->value);
  factory.InvalidateWeakPtrs();
  EXPECT_FALSE(base);
  EXPECT_FALSE(copy);
}

TEST(WeakPtrTest, MaybeValidIsUsableFromAnotherSequence) {
  test::TaskEnvironment task_environment;
  auto target = std::make_unique<Target>();
  WeakPtr<Target> weak = target->factory.GetWeakPtr();
  test::TestFuture<bool> alive;
  ThreadPool::PostTask(
      FROM_HERE, BindOnce(
                     [](WeakPtr<Target> w, OnceCallback<void(bool)> done) {
                       std::move(done).Run(w.MaybeValid());
                     },
                     weak, alive.GetCallback()));
  // Waits for the pool's answer before the target is destroyed, so the first task cannot find the
  // flag already cleared.
  EXPECT_TRUE(alive.Take());
  // MaybeValid() skips the sequence check and so did not bind the flag to the pool's sequence,
  // which leaves this sequence free to invalidate it.
  target.reset();
  ThreadPool::PostTask(
      FROM_HERE, BindOnce(
                     [](WeakPtr<Target> w, OnceCallback<void(bool)> done) {
                       std::move(done).Run(w.MaybeValid());
                     },
                     weak, alive.GetCallback()));
  EXPECT_FALSE(alive.Take());
}

#if DCHECK_IS_ON()
TEST(WeakPtrDeathTest, DereferenceOnAnotherSequenceIsCaught) {
  // This style runs the death test in a freshly started process instead of a bare fork, which
  // matters because the statement uses threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        test::TaskEnvironment task_environment;
        Target target;
        WeakPtr<Target> weak = target.factory.GetWeakPtr();
        EXPECT_TRUE(weak);  // Binds to the main thread.
        ThreadPool::PostTask(
            FROM_HERE,
            BindOnce([](WeakPtr<Target> w) { (void)w.get(); }, weak));
        task_environment.RunUntilIdle();
      },
      "dereferenced on the sequence");
}
#endif

}  // namespace
}  // namespace base
