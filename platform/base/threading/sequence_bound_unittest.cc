/*
 * Checks where and in what order SequenceBound constructs, calls and destroys an object bound to a
 * pool sequence. The bound Backend appends events to a vector owned by the fixture and marks those
 * that ran elsewhere. That vector has no lock, so while the pool is running the tests read it only
 * after a future, a synchronous reset or RunUntilIdle() has let the sequence's tasks finish.
 * Results return to the main thread through TestFuture, whose wait runs that thread's loop.
 */
#include "base/threading/sequence_bound.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/task/thread_pool.h"
#include "base/task/thread_pool/thread_pool_instance.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Records where it was constructed, called and destroyed.
class Backend {
 public:
  Backend(scoped_refptr<SequencedTaskRunner> expected,
          std::vector<std::string>* log,
          std::string name)
      : expected_(std::move(expected)), log_(log), name_(std::move(name)) {
    Record("construct " + name_);
  }
  ~Backend() { Record("destroy"); }

  void Append(const std::string& suffix) { name_ += suffix; }
  std::string Name() const { return name_; }
  int Sum(int a, int b) { return a + b; }
  void Ping() { Record("ping"); }

 private:
  // A call on another sequence is logged as, say, "ping (wrong sequence)", which makes an exact
  // comparison of the log fail.
  void Record(const std::string& what) {
    log_->push_back(expected_->RunsTasksInCurrentSequence()
                        ? what
                        : what + " (wrong sequence)");
  }

  scoped_refptr<SequencedTaskRunner> expected_;
  std::vector<std::string>* log_;
  std::string name_;
};

class SequenceBoundTest : public testing::Test {
 protected:
  // Written on |sequence_| only; outlives the environment, whose end runs the
  // pool's last tasks.
  std::vector<std::string> log_;
  test::TaskEnvironment task_environment_;
  // Must follow the environment: members initialize in declaration order, and creating the runner
  // needs the pool to exist.
  scoped_refptr<SequencedTaskRunner> sequence_ =
      ThreadPool::CreateSequencedTaskRunner({});
};

TEST_F(SequenceBoundTest, ConstructsCallsAndDestroysOnItsSequenceInOrder) {
  // The first sequence_ is where the object will live; the second goes to Backend's constructor as
  // the sequence to check against.
  SequenceBound<Backend> backend(sequence_, sequence_, &log_, "db");
  // The temporary builder posts the call from its destructor, at the end of this statement.
  backend.AsyncCall(&Backend::Ping);
  // WithArgs() empties the first builder and returns one without open parameters, which then
  // posts; destroying the first while it still owned the call would hit a CHECK.
  backend.AsyncCall(&Backend::Append).WithArgs("-main");
  test::TestFuture<std::string> name;
  backend.AsyncCall(&Backend::Name).Then(name.GetCallback());
  EXPECT_EQ("db-main", name.Get());
  test::TestFuture<int> sum;
  backend.AsyncCall(&Backend::Sum).WithArgs(2, 3).Then(sum.GetCallback());
  EXPECT_EQ(5, sum.Get());
  backend.Reset();
  EXPECT_TRUE(backend.is_null());
  task_environment_.RunUntilIdle();
  // Six tasks ran, but Append(), Name() and Sum() record nothing, leaving three entries.
  EXPECT_EQ((std::vector<std::string>{"construct db", "ping", "destroy"}),
            log_);
}

TEST_F(SequenceBoundTest, RepliesComeBackToTheCallingSequence) {
  SequenceBound<Backend> backend(sequence_, sequence_, &log_, "x");
  test::TestFuture<bool> on_main;
  // Ping() returns void, so its reply must be a closure; binding the future's callback leaves the
  // lambda with no open parameters.
  backend.AsyncCall(&Backend::Ping)
      .Then(BindOnce(
          [](OnceCallback<void(bool)> done) {
            std::move(done).Run(SingleThreadTaskRunner::GetCurrentDefault()
                                    ->BelongsToCurrentThread());
          },
          on_main.GetCallback()));
  EXPECT_TRUE(on_main.Get());
}

TEST_F(SequenceBoundTest, DestructionRunsOnTheSequenceAndCallbackAfter) {
  auto backend = std::make_unique<SequenceBound<Backend>>(sequence_, sequence_,
                                                          &log_, "y");
  test::TestFuture<void> destroyed;
  backend->ResetWithCallbackAfterDestruction(destroyed.GetCallback());
  EXPECT_TRUE(destroyed.Wait());
  EXPECT_EQ("destroy", log_.back());
  // Destroying the emptied holder posts nothing more.
  backend.reset();
  task_environment_.RunUntilIdle();
  // The two entries are "construct y" and "destroy"; a second destruction would add a third.
  EXPECT_EQ(2u, log_.size());
}

TEST_F(SequenceBoundTest, MovedFromHolderIsNullAndTheObjectLivesOn) {
  SequenceBound<Backend> first(sequence_, sequence_, &log_, "m");
  // The move hands over the storage pointer without posting a task, so the log below shows a
  // single construction and destruction.
  SequenceBound<Backend> second = std::move(first);
  EXPECT_TRUE(first.is_null());
  test::TestFuture<std::string> name;
  second.AsyncCall(&Backend::Name).Then(name.GetCallback());
  EXPECT_EQ("m", name.Get());
  second.SynchronouslyResetForTest();
  EXPECT_EQ((std::vector<std::string>{"construct m", "destroy"}), log_);
}

TEST_F(SequenceBoundTest, PostTaskWithThisObject) {
  SequenceBound<Backend> backend(sequence_, sequence_, &log_, "obj");
  test::TestFuture<std::string> name;
  // The lambda itself runs on sequence_, so the wrapped callback posts the name back to the main
  // sequence.
  backend.PostTaskWithThisObject(
      BindOnce([](OnceCallback<void(std::string)> done,
                  const Backend& b) { std::move(done).Run(b.Name()); },
               BindPostTaskToCurrentDefault(name.GetCallback())));
  EXPECT_EQ("obj", name.Get());
}

// As the platform's: a holder whose sequence refused the construction (the
// pool is shutting down) is still bound, and its calls are dropped with their
// replies, as their posts are; no call runs on an object that never existed.
TEST_F(SequenceBoundTest, BoundAfterShutdownDropsItsCalls) {
  // Shutting down first makes the constructor's PostTask fail, which puts the holder in its
  // refused state.
  ThreadPoolInstance::Get()->Shutdown();
  SequenceBound<Backend> backend(sequence_, sequence_, &log_, "late");
  EXPECT_FALSE(backend.is_null());
  backend.AsyncCall(&Backend::Ping);
  backend.AsyncCall(&Backend::Append).WithArgs("-x");
  bool replied = false;
  backend.AsyncCall(&Backend::Sum)
      .WithArgs(1, 2)
      .Then(BindOnce([](bool* replied, int) { *replied = true; }, &replied));
  backend.PostTaskWithThisObject(
      BindOnce([](bool* replied, Backend*) { *replied = true; }, &replied));
  // Runs whatever is queued on the main thread, so a stray reply would show before the check.
  RunLoop().RunUntilIdle();
  EXPECT_FALSE(replied);
  EXPECT_TRUE(log_.empty());

  // The refused state moves along with the holder, so |moved| is bound despite having no storage,
  // and Reset() clears it without posting.
  SequenceBound<Backend> moved = std::move(backend);
  EXPECT_TRUE(backend.is_null());
  EXPECT_FALSE(moved.is_null());
  moved.Reset();
  EXPECT_TRUE(moved.is_null());
}

}  // namespace
}  // namespace base
