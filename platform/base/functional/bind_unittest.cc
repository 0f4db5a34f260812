/*
 * Checks binding, running and destroying callbacks through small functions and classes whose
 * results, counters and destructor flags show what happened. A typical test binds a functor, runs
 * the callback and compares a count, then resets or destroys something and compares again. The
 * steps within a test depend on each other: counts accumulate, and lifetime checks rely on which
 * reference is dropped last. Callbacks that take pointers to locals are run while those locals are
 * still in scope.
 */
#include "base/functional/bind.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/callback.h"
#include "base/functional/callback_helpers.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "gtest/gtest.h"

namespace base {
namespace {

int Add(int a, int b) {
  return a + b;
}

std::string Join(const std::string& a, std::string b, int n) {
  return a + b + std::to_string(n);
}

// Taking the pointer by value forces a real move, so this compiles only if the callback hands over
// an rvalue.
int TakeUnique(std::unique_ptr<int> value) {
  return *value;
}

class Counter {
 public:
  void Increment() { ++count_; }
  void IncrementBy(int amount) { count_ += amount; }
  int count() const { return count_; }
  int Twice(int v) const { return 2 * v; }

  WeakPtr<Counter> GetWeakPtr() { return weak_ptr_factory_.GetWeakPtr(); }
  void Invalidate() { weak_ptr_factory_.InvalidateWeakPtrs(); }

 private:
  int count_ = 0;
  // Declared last, so it is destroyed first and invalidates its weak pointers before the other
  // members go away.
  WeakPtrFactory<Counter> weak_ptr_factory_{this};
};

class RefCountedCounter : public RefCountedThreadSafe<RefCountedCounter> {
 public:
  explicit RefCountedCounter(bool* destroyed) : destroyed_(destroyed) {}
  void Increment() { ++count; }
  int count = 0;

 private:
  // The destructor is private, so the reference-counting base needs friendship to delete the
  // object on the last release.
  friend class RefCountedThreadSafe<RefCountedCounter>;
  ~RefCountedCounter() { *destroyed_ = true; }
  bool* destroyed_;
};

// Records its destruction, to show who owns a bound argument.
class Tracked {
 public:
  explicit Tracked(int* destructions) : destructions_(destructions) {}
  ~Tracked() { ++*destructions_; }
  int value = 7;

 private:
  int* destructions_;
};

TEST(BindTest, FreeFunctionsWithPartialApplication) {
  EXPECT_EQ(5, BindOnce(&Add, 2, 3).Run());
  // Binding 2 to the first parameter leaves int(int), and the bound value is reused by each run: 2
  // + 1 = 3, then 2 + 10 = 12.
  RepeatingCallback<int(int)> add_two = BindRepeating(&Add, 2);
  EXPECT_EQ(3, add_two.Run(1));
  EXPECT_EQ(12, add_two.Run(10));
  EXPECT_EQ("ab3", BindOnce(&Join, "a").Run("b", 3));
  // Bound arguments are copies taken at bind time.
  std::string prefix = "x";
  auto join = BindRepeating(&Join, prefix, "y");
  prefix = "changed";
  // The state holds its own "x", so reassigning prefix has no effect, and the result is "x" + "y"
  // + "1".
  EXPECT_EQ("xy1", join.Run(1));
}

TEST(BindTest, MoveOnlyArgumentsBoundOrPassed) {
  EXPECT_EQ(4, BindOnce(&TakeUnique, std::make_unique<int>(4)).Run());
  OnceCallback<int(std::unique_ptr<int>)> unbound = BindOnce(&TakeUnique);
  // A named OnceCallback must be moved to be run; the temporaries returned by BindOnce above are
  // already rvalues.
  EXPECT_EQ(9, std::move(unbound).Run(std::make_unique<int>(9)));
}

TEST(BindTest, LambdasIncludingCapturingOnes) {
  EXPECT_EQ(6, BindOnce([](int a, int b) { return a * b; }, 2).Run(3));
  int calls = 0;
  RepeatingClosure closure = BindRepeating([&calls] { ++calls; });
  closure.Run();
  closure.Run();
  EXPECT_EQ(2, calls);
  auto owned = std::make_unique<int>(5);
  // The capture makes the lambda move-only, so this also covers a functor that has to be moved
  // into the state.
  EXPECT_EQ(5, BindOnce([p = std::move(owned)] { return *p; }).Run());
}

TEST(BindTest, MethodsWithRawUnretainedAndConstReceivers) {
  Counter counter;
  BindOnce(&Counter::Increment, Unretained(&counter)).Run();
  // A raw pointer is accepted as a receiver without Unretained. The count goes from 1 to 1 + 4 =
  // 5.
  BindRepeating(&Counter::IncrementBy, &counter).Run(4);
  EXPECT_EQ(5, counter.count());
  EXPECT_EQ(8, BindOnce(&Counter::Twice, Unretained(&counter), 4).Run());
}

TEST(BindTest, WeakReceiverDropsTheCallOnceInvalidated) {
  auto counter = std::make_unique<Counter>();
  RepeatingClosure increment =
      BindRepeating(&Counter::Increment, counter->GetWeakPtr());
  EXPECT_FALSE(increment.IsCancelled());
  EXPECT_TRUE(increment.MaybeValid());
  increment.Run();
  EXPECT_EQ(1, counter->count());

  counter->Invalidate();
  EXPECT_TRUE(increment.IsCancelled());
  // The weak check in the bound state returns early, so the count stays at 1 and not 2.
  increment.Run();
  EXPECT_EQ(1, counter->count());

  // Weak pointers handed out after invalidation work again.
  OnceClosure fresh = BindOnce(&Counter::Increment, counter->GetWeakPtr());
  std::move(fresh).Run();
  EXPECT_EQ(2, counter->count());

  OnceClosure after_death =
      BindOnce(&Counter::IncrementBy, counter->GetWeakPtr(), 3);
  // Destroying the counter destroys its factory, which invalidates the weak pointer held by
  // after_death.
  counter.reset();
  EXPECT_TRUE(after_death.IsCancelled());
  EXPECT_FALSE(after_death.MaybeValid());
  std::move(after_death).Run();  // Must not touch the destroyed counter.
}

TEST(BindTest, ScopedRefptrAndRetainedRefKeepTheObjectAlive) {
  bool destroyed = false;
  auto counter = MakeRefCounted<RefCountedCounter>(&destroyed);
  RepeatingClosure by_refptr =
      BindRepeating(&RefCountedCounter::Increment, counter);
  OnceCallback<int()> by_retained_ref = BindOnce(
      [](RefCountedCounter* c) { return c->count; }, RetainedRef(counter));
  RefCountedCounter* raw = counter.get();
  // Two references remain, one in each callback's state, so raw stays usable below.
  counter = nullptr;
  EXPECT_FALSE(destroyed);
  by_refptr.Run();
  EXPECT_EQ(1, raw->count);
  // Running consumes the once callback, and its reference is released with its state. That leaves
  // by_refptr holding the last one.
  EXPECT_EQ(1, std::move(by_retained_ref).Run());
  by_refptr.Reset();
  EXPECT_TRUE(destroyed);
}

TEST(BindTest, OwnedAndOwnedRefBelongToTheCallback) {
  int destructions = 0;
  {
    RepeatingCallback<int()> cb = BindRepeating(
        [](Tracked* t) { return t->value; }, Owned(new Tracked(&destructions)));
    // The copy shares the bound state, so there is a single Tracked and the count after the scope
    // is 1, not 2.
    RepeatingCallback<int()> copy = cb;
    EXPECT_EQ(7, copy.Run());
    EXPECT_EQ(0, destructions);
  }
  EXPECT_EQ(1, destructions);

  RepeatingCallback<int()> counter =
      BindRepeating([](int& n) { return ++n; }, OwnedRef(0));
  EXPECT_EQ(1, counter.Run());
  EXPECT_EQ(2, counter.Run());

  OnceClosure unique_owned = BindOnce(
      [](Tracked*) {}, Owned(std::make_unique<Tracked>(&destructions)));
  // Dropping the callback without running it still deletes the owned object, taking the count from
  // 1 to 2.
  unique_owned.Reset();
  EXPECT_EQ(2, destructions);
}

TEST(BindTest, BoundArgumentsAreDestroyedWithTheLastCopy) {
  int destructions = 0;
  // Ownership is moved into the callback below, so the test itself keeps no reference that would
  // delay the destruction.
  auto tracked = std::make_shared<Tracked>(&destructions);
  RepeatingClosure a =
      BindRepeating([](std::shared_ptr<Tracked>) {}, std::move(tracked));
  RepeatingClosure b = a;
  a.Reset();
  EXPECT_EQ(0, destructions);
  // The functor receives a copy of the shared_ptr, so the run leaves the bound one in place until
  // b is reset.
  b.Run();
  b.Reset();
  EXPECT_EQ(1, destructions);
}

TEST(CallbackTest, NullnessResetAndOnceSemantics) {
  OnceClosure once;
  EXPECT_TRUE(once.is_null());
  EXPECT_FALSE(once);
  int runs = 0;
  once = BindOnce([](int* r) { ++*r; }, &runs);
  EXPECT_TRUE(once);
  std::move(once).Run();
  EXPECT_EQ(1, runs);
  // Running consumes a OnceCallback.
  EXPECT_TRUE(once.is_null());

  RepeatingClosure repeating = BindRepeating([](int* r) { ++*r; }, &runs);
  repeating.Reset();
  EXPECT_TRUE(repeating.is_null());
}

TEST(CallbackTest, RepeatingConvertsToOnce) {
  int runs = 0;
  RepeatingClosure repeating = BindRepeating([](int* r) { ++*r; }, &runs);
  // Converts from a copy, so repeating keeps its state and can still run; each callback adds one.
  OnceClosure once = repeating;
  std::move(once).Run();
  repeating.Run();
  EXPECT_EQ(2, runs);
}

TEST(CallbackTest, BindingACallbackAppliesItsArguments) {
  RepeatingCallback<int(int, int)> add = BindRepeating(&Add);
  // The bound callback acts as the functor: binding 3 leaves int(int), and running with 4 gives 7.
  // The once version below has to be moved in.
  EXPECT_EQ(7, BindOnce(add, 3).Run(4));
  OnceCallback<int(int, int)> once_add = BindOnce(&Add);
  EXPECT_EQ(9, BindOnce(std::move(once_add), 4, 5).Run());
}

TEST(CallbackTest, ThenChainsResults) {
  OnceCallback<int(int)> twice_plus_one =
      BindOnce([](int v) {
        return v * 2;
      }).Then(BindOnce([](int v) { return v + 1; }));
  // The first callback makes 3 * 2 = 6, and the second receives it and returns 7.
  EXPECT_EQ(7, std::move(twice_plus_one).Run(3));

  std::vector<std::string> order;
  RepeatingClosure first = BindRepeating(
      [](std::vector<std::string>* o) { o->push_back("a"); }, &order);
  RepeatingClosure both = first.Then(BindRepeating(
      [](std::vector<std::string>* o) { o->push_back("b"); }, &order));
  both.Run();
  both.Run();
  EXPECT_EQ((std::vector<std::string>{"a", "b", "a", "b"}), order);
}

TEST(CallbackTest, CancelledWhenTheInnerCallbackIs) {
  auto counter = std::make_unique<Counter>();
  // The inner callback is an argument here, not the functor, so outer still runs after the counter
  // is gone. It is the inner Run() that is dropped.
  OnceClosure outer =
      BindOnce([](OnceClosure inner) { std::move(inner).Run(); },
               BindOnce(&Counter::Increment, counter->GetWeakPtr()));
  // Here the inner callback is the functor, so wrapped reports the inner one's cancellation as its
  // own.
  RepeatingClosure wrapped =
      BindRepeating(BindRepeating(&Counter::Increment, counter->GetWeakPtr()));
  EXPECT_FALSE(wrapped.IsCancelled());
  counter.reset();
  EXPECT_TRUE(wrapped.IsCancelled());
  std::move(outer).Run();
}

TEST(CallbackHelpersTest, DoNothingFitsAnySignature) {
  OnceCallback<void(int, const std::string&)> once = DoNothing();
  std::move(once).Run(1, "x");
  RepeatingCallback<void(std::unique_ptr<int>)> repeating = DoNothing();
  repeating.Run(std::make_unique<int>(1));
  OnceClosure null = NullCallback();
  EXPECT_TRUE(null.is_null());
}

TEST(CallbackHelpersTest, SplitOnceCallbackRunsOnlyTheFirst) {
  int sum = 0;
  auto [first, second] =
      SplitOnceCallback(BindOnce([](int* s, int v) { *s += v; }, &sum));
  // Whichever half runs first wins, whatever its place in the pair. The later call with 5 is
  // swallowed, so sum is 3 and not 8.
  std::move(second).Run(3);
  std::move(first).Run(5);
  EXPECT_EQ(3, sum);
}

TEST(CallbackHelpersTest, ScopedClosureRunnerRunsOnScopeExitUnlessReleased) {
  int runs = 0;
  {
    ScopedClosureRunner runner(BindOnce([](int* r) { ++*r; }, &runs));
  }
  EXPECT_EQ(1, runs);
  {
    ScopedClosureRunner runner(BindOnce([](int* r) { ++*r; }, &runs));
    // Release() empties the runner, and the released closure is destroyed without being run, so
    // runs stays at 1.
    OnceClosure released = runner.Release();
  }
  EXPECT_EQ(1, runs);
}

TEST(CallbackTest, IgnoreResultDropsTheReturnValue) {
  Counter counter;
  // Twice returns int; the wrapper makes the remaining signature void(), which is what OnceClosure
  // needs.
  OnceClosure c =
      BindOnce(IgnoreResult(&Counter::Twice), Unretained(&counter), 2);
  std::move(c).Run();
  OnceCallback<void(int, int)> add = BindOnce(IgnoreResult(&Add));
  std::move(add).Run(1, 2);
}

}  // namespace
}  // namespace base
