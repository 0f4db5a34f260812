/*
 * Tests the bindings end to end with a hand-written Echo interface, its proxy and an
 * implementation that records what it receives. A test typically creates a pipe, makes calls
 * through a Remote, and then runs the task environment, since neither calls nor disconnects are
 * delivered until the loop runs. The cases cover message order, late and moved bindings,
 * disconnection from either end, refused messages and replies, idle reset, the receiver and remote
 * sets, and the binder map. Errors reported for bad messages are collected by the fixture, so
 * tests can compare their exact text.
 */
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/run_loop.h"
#include "base/task/thread_pool.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/message.h"
#include "mojo/public/cpp/bindings/binder_map.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "mojo/public/cpp/bindings/remote_set.h"
#include "mojo/public/cpp/bindings/self_owned_receiver.h"

namespace mojo {
namespace {

// A small interface written as the binding generator would: an echo with a
// reply, a fire-and-forget message, and a method whose argument the receiving
// side validates.
class EchoProxy;
class Echo {
 public:
  static constexpr char Name_[] = "test.mojom.Echo";
  using Proxy_ = EchoProxy;
  using EchoCallback = base::OnceCallback<void(const std::string&, int32_t)>;

  virtual ~Echo() = default;
  virtual void Say(const std::string& text, EchoCallback callback) = 0;
  virtual void Note(const std::string& text) = 0;
  virtual void SetLevel(int32_t level) = 0;  // Level must be 0..2.
  virtual void Clone(PendingReceiver<Echo> receiver) = 0;
};

// Given to WrapReply for Say and run on the reply before the caller's callback. A count of -1
// fails here, so the callback is dropped and the pipe closes; 0 and above pass.
bool ValidateSayReply(const std::string&, const int32_t& count) {
  return count >= 0;
}

class EchoProxy : public Echo, public InterfaceProxy {
 public:
  using InterfaceProxy::InterfaceProxy;
  // The literal indices 0 to 3 in this proxy follow the order of Echo's methods. They show up in
  // the error texts that the tests compare, such as "[method index 2]".
  void Say(const std::string& text, EchoCallback callback) override {
    endpoint()->Send(
        0,
        base::BindOnce(
            [](std::string text, EchoCallback callback, void* impl) {
              static_cast<Echo*>(impl)->Say(text, std::move(callback));
              return true;
            },
            text,
            endpoint()->WrapReply(0, std::move(callback), &ValidateSayReply)));
  }
  // The lambda takes the text by value, so the message holds its own copy and the caller's string
  // may be gone when it is dispatched.
  void Note(const std::string& text) override {
    endpoint()->Send(1, base::BindOnce(
                            [](std::string text, void* impl) {
                              static_cast<Echo*>(impl)->Note(text);
                              return true;
                            },
                            text));
  }
  void SetLevel(int32_t level) override {
    endpoint()->Send(2, base::BindOnce(
                            [](int32_t level, void* impl) {
                              // The range is checked at dispatch and not in the proxy, so a test
                              // can send a bad level. For 3, level > 2 holds, false is returned,
                              // and the implementation is never called.
                              if (level < 0 || level > 2) {
                                return false;
                              }
                              static_cast<Echo*>(impl)->SetLevel(level);
                              return true;
                            },
                            level));
  }
  void Clone(PendingReceiver<Echo> receiver) override;
};

void EchoProxy::Clone(PendingReceiver<Echo> receiver) {
  // Has to run before receiver is moved into the message. The idle test depends on it: the cloned
  // pipe keeps the original remote bound.
  BindThrough(receiver);
  endpoint()->Send(3,
                   base::BindOnce(
                       [](PendingReceiver<Echo> receiver, void* impl) {
                         static_cast<Echo*>(impl)->Clone(std::move(receiver));
                         return true;
                       },
                       std::move(receiver)));
}

// The text given to Say picks the behaviour: "hold" keeps the reply for later, "bad" reports the
// message as invalid, and anything else is answered at once with the text doubled. The other
// methods record what arrives.
class EchoImpl : public Echo {
 public:
  // The flag lets a test see the destruction of an object that it has handed over, as with a
  // self-owned receiver. It must outlive the object.
  explicit EchoImpl(bool* destroyed = nullptr) : destroyed_(destroyed) {}
  ~EchoImpl() override {
    if (destroyed_) {
      *destroyed_ = true;
    }
  }
  void Say(const std::string& text, EchoCallback callback) override {
    // Keeping the callback leaves the call unanswered until the test runs held_ itself, which it
    // can do after the pipe has closed.
    if (text == "hold") {
      held_ = std::move(callback);
      return;
    }
    if (text == "bad") {
      ReportBadMessage("bad text");
      return;
    }
    // "hi" is answered with "hihi" and a count of 1. A test that sets reply_count_ below zero
    // makes ValidateSayReply reject the answer.
    std::move(callback).Run(text + text, reply_count_);
  }
  void Note(const std::string& text) override { notes.push_back(text); }
  void SetLevel(int32_t level) override { levels.push_back(level); }
  // Serves the extra pipe with this same object, so notes from either pipe land in one list. The
  // set is a member, so it can't outlive the object it points to.
  void Clone(PendingReceiver<Echo> receiver) override {
    clones.Add(this, std::move(receiver));
  }
  ReceiverSet<Echo> clones;

  std::vector<std::string> notes;
  std::vector<int32_t> levels;
  EchoCallback held_;
  int32_t reply_count_ = 1;

 private:
  bool* destroyed_;
};

class BindingsTest : public testing::Test {
 protected:
  BindingsTest() {
    // The handler is process-wide and holds a bare pointer to errors_, which is why the destructor
    // has to take it out again.
    SetDefaultProcessErrorHandler(base::BindRepeating(
        [](std::vector<std::string>* errors, const std::string& error) {
          errors->push_back(error);
        },
        &errors_));
  }
  // Runs before the members are destroyed, so no later report can write into a dead errors_.
  ~BindingsTest() override { SetDefaultProcessErrorHandler({}); }

  base::test::TaskEnvironment task_environment_;
  std::vector<std::string> errors_;
};

// Sends a note on each side of a call with a reply. Both notes arrive in the order sent, and the
// reply comes back during the same run of the loop.
TEST_F(BindingsTest, CallsAndRepliesInOrder) {
  EchoImpl impl;
  Remote<Echo> remote;
  Receiver<Echo> receiver(&impl, remote.BindNewPipeAndPassReceiver());
  std::vector<std::string> order;
  remote->Note("a");
  remote->Say("hi",
              base::BindOnce(
                  [](std::vector<std::string>* order, const std::string& text,
                     int32_t) { order->push_back("reply " + text); },
                  &order));
  remote->Note("b");
  task_environment_.RunUntilIdle();
  EXPECT_EQ(impl.notes, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(order, std::vector<std::string>{"reply hihi"});
}

TEST_F(BindingsTest, MessagesWaitForALateBind) {
  EchoImpl impl;
  Remote<Echo> remote;
  PendingReceiver<Echo> pending = remote.BindNewPipeAndPassReceiver();
  remote->Note("early");
  // Runs the loop while nothing is bound, to show that the note stays in the pipe and isn't
  // discarded for want of a receiver.
  task_environment_.RunUntilIdle();
  Receiver<Echo> receiver(&impl, std::move(pending));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(impl.notes, (std::vector<std::string>{"early"}));
}

// The implementation is bound and called on a pool sequence, while the reply comes back to the
// sequence that made the call.
TEST_F(BindingsTest, ReceiverOnAnotherSequence) {
  auto runner = base::ThreadPool::CreateSequencedTaskRunner({});
  Remote<Echo> remote;
  PendingReceiver<Echo> pending = remote.BindNewPipeAndPassReceiver();
  // Owned by a unique_ptr as soon as the task is built, then by the self-owned receiver, so the
  // test never deletes it.
  auto* impl = new EchoImpl();
  runner->PostTask(
      FROM_HERE,
      base::BindOnce(
          [](std::unique_ptr<EchoImpl> impl, PendingReceiver<Echo> p) {
            MakeSelfOwnedReceiver(std::move(impl), std::move(p));
          },
          std::unique_ptr<EchoImpl>(impl), std::move(pending)));
  std::string reply;
  remote->Say("x", base::BindOnce([](std::string* out, const std::string& text,
                                     int32_t) { *out = text; },
                                  &reply));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(reply, "xx");
  // Closing the remote is what ends the self-owned receiver. The loop has to run once more so that
  // its sequence can see the disconnect and free the implementation.
  remote.reset();
  task_environment_.RunUntilIdle();
}

TEST_F(BindingsTest, DisconnectReachesBothSides) {
  EchoImpl impl;
  Remote<Echo> remote;
  auto receiver = std::make_unique<Receiver<Echo>>(
      &impl, remote.BindNewPipeAndPassReceiver());
  bool remote_saw = false;
  remote.set_disconnect_handler(
      base::BindOnce([](bool* seen) { *seen = true; }, &remote_saw));
  receiver.reset();
  // The other end is already gone, but the remote learns of it only from a task, so it still
  // counts as connected until the loop runs.
  EXPECT_TRUE(remote.is_connected());
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(remote_saw);
  EXPECT_FALSE(remote.is_connected());

  Remote<Echo> remote2;
  Receiver<Echo> receiver2(&impl, remote2.BindNewPipeAndPassReceiver());
  bool receiver_saw = false;
  receiver2.set_disconnect_handler(
      base::BindOnce([](bool* seen) { *seen = true; }, &receiver_saw));
  // The same check in the other direction: closing the remote runs the receiver's handler.
  remote2.reset();
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(receiver_saw);
}

TEST_F(BindingsTest, DroppedPendingEndDisconnects) {
  Remote<Echo> remote;
  { PendingReceiver<Echo> dropped = remote.BindNewPipeAndPassReceiver(); }
  bool saw = false;
  // The receiving end was destroyed before this handler was set. The handler still runs, because
  // the disconnect is delivered later, by the loop.
  remote.set_disconnect_handler(
      base::BindOnce([](bool* seen) { *seen = true; }, &saw));
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(saw);
}

TEST_F(BindingsTest, ReplyDroppedWhenPipeClosesUnanswered) {
  EchoImpl impl;
  Remote<Echo> remote;
  auto receiver = std::make_unique<Receiver<Echo>>(
      &impl, remote.BindNewPipeAndPassReceiver());
  bool ran = false;
  remote->Say("hold", base::BindOnce([](bool* ran, const std::string&,
                                        int32_t) { *ran = true; },
                                     &ran));
  // Lets the call reach the implementation first, so that held_ is filled before the remote goes
  // away. Otherwise the Run below would be on an empty callback.
  task_environment_.RunUntilIdle();
  remote.reset();
  task_environment_.RunUntilIdle();
  // Answering after the caller has closed its end must do nothing: ran stays false.
  std::move(impl.held_).Run("late", 1);
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(ran);
}

TEST_F(BindingsTest, InvalidMessageClosesPipeAndSkipsImplementation) {
  bool destroyed = false;
  Remote<Echo> remote;
  MakeSelfOwnedReceiver(std::make_unique<EchoImpl>(&destroyed),
                        remote.BindNewPipeAndPassReceiver());
  bool disconnected = false;
  remote.set_disconnect_handler(
      base::BindOnce([](bool* d) { *d = true; }, &disconnected));
  // 3 lies outside 0..2, so the proxy's closure returns false at dispatch. The note behind it is
  // already in the pipe when that closes.
  remote->SetLevel(3);
  remote->Note("after");
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(disconnected);
  // The self-owned receiver frees its implementation when the pipe closes, so a refused message
  // ends the object's life as well.
  EXPECT_TRUE(destroyed);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0],
            "Validation failed for test.mojom.Echo [method index 2]");
}

// Here the message passes its checks and the implementation itself objects. The reported error is
// then its own text, without the "Validation failed" prefix.
TEST_F(BindingsTest, ReportBadMessageFromImplementation) {
  EchoImpl impl;
  Remote<Echo> remote;
  Receiver<Echo> receiver(&impl, remote.BindNewPipeAndPassReceiver());
  bool disconnected = false;
  remote.set_disconnect_handler(
      base::BindOnce([](bool* d) { *d = true; }, &disconnected));
  remote->Say("bad", base::DoNothing());
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(disconnected);
  EXPECT_EQ(errors_, std::vector<std::string>{"bad text"});
}

// The request is fine but the answer carries a count of -1. The remote's side refuses it, and
// "response" in the error text tells this apart from a refused request with index 0.
TEST_F(BindingsTest, InvalidReplyClosesPipeInsteadOfReachingCaller) {
  EchoImpl impl;
  impl.reply_count_ = -1;
  Remote<Echo> remote;
  Receiver<Echo> receiver(&impl, remote.BindNewPipeAndPassReceiver());
  bool ran = false;
  bool disconnected = false;
  remote.set_disconnect_handler(
      base::BindOnce([](bool* d) { *d = true; }, &disconnected));
  remote->Say("x", base::BindOnce([](bool* ran, const std::string&,
                                     int32_t) { *ran = true; },
                                  &ran));
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(ran);
  EXPECT_TRUE(disconnected);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0],
            "Validation failed for test.mojom.Echo [method index 0 response]");
}

// Messages already on their way when a receiver is unbound reach the next
// binding, in order, even on another sequence.
TEST_F(BindingsTest, UnbindKeepsMessagesInFlightForTheNextBinding) {
  EchoImpl first;
  Remote<Echo> remote;
  auto receiver = std::make_unique<Receiver<Echo>>(
      &first, remote.BindNewPipeAndPassReceiver());
  remote->Note("1");
  task_environment_.RunUntilIdle();
  // The loop isn't run between these notes and Unbind, so "2" and "3" are still on their way when
  // the first binding ends.
  remote->Note("2");
  remote->Note("3");
  PendingReceiver<Echo> pending = receiver->Unbind();
  // The receiver was unbound above, so destroying it must not close the pipe, which now belongs to
  // pending.
  receiver.reset();

  auto runner = base::ThreadPool::CreateSequencedTaskRunner({});
  std::vector<std::string> second_notes;
  runner->PostTask(
      FROM_HERE,
      base::BindOnce(
          [](PendingReceiver<Echo> pending, std::vector<std::string>* out) {
            // Both objects have to outlive this task, so they are plain pointers that the
            // disconnect handler deletes once it has copied the notes out.
            auto* impl = new EchoImpl();
            auto* r = new Receiver<Echo>(impl, std::move(pending));
            r->set_disconnect_handler(base::BindOnce(
                [](EchoImpl* impl, Receiver<Echo>* r,
                   std::vector<std::string>* out) {
                  *out = impl->notes;
                  // The receiver goes first because it points to the implementation.
                  delete r;
                  delete impl;
                },
                impl, r, out));
          },
          std::move(pending), &second_notes));
  task_environment_.RunUntilIdle();
  remote->Note("4");
  // Triggers the handler that fills second_notes; without this the list would stay empty and both
  // objects would leak.
  remote.reset();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(first.notes, std::vector<std::string>{"1"});
  EXPECT_EQ(second_notes, (std::vector<std::string>{"2", "3", "4"}));
}

TEST_F(BindingsTest, BadMessageCallbackReportsAfterTheMethodReturned) {
  class Deferred : public EchoImpl {
   public:
    void Note(const std::string& text) override {
      // Taken while the message is being handled, which ties the callback to that message. It can
      // then be run after Note has returned.
      report = GetBadMessageCallback();
    }
    ReportBadMessageCallback report;
  } impl;
  Remote<Echo> remote;
  Receiver<Echo> receiver(&impl, remote.BindNewPipeAndPassReceiver());
  bool disconnected = false;
  remote.set_disconnect_handler(
      base::BindOnce([](bool* d) { *d = true; }, &disconnected));
  remote->Note("x");
  task_environment_.RunUntilIdle();
  // Holding the callback has no effect by itself; the pipe closes only once it is run.
  EXPECT_FALSE(disconnected);
  std::move(impl.report).Run("late refusal");
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(disconnected);
  EXPECT_EQ(errors_, std::vector<std::string>{"late refusal"});
}

// An idle-tracked remote resets itself once nothing was sent for the timeout
// and no pipe bound through it lives.
TEST(BindingsIdleTest, RemoteResetsWhenIdle) {
  // Uses its own environment instead of the fixture's because it needs mock time: the seconds
  // below pass without real waiting.
  base::test::TaskEnvironment task_environment(
      base::test::TaskEnvironment::TimeSource::MOCK_TIME);
  EchoImpl impl;
  Remote<Echo> remote;
  Receiver<Echo> receiver(&impl, remote.BindNewPipeAndPassReceiver());
  bool receiver_disconnected = false;
  receiver.set_disconnect_handler(
      base::BindOnce([](bool* d) { *d = true; }, &receiver_disconnected));
  remote.reset_on_idle_timeout(base::Seconds(5));
  task_environment.FastForwardBy(base::Seconds(4));
  // Sent at 4 seconds, this restarts the 5 second wait. At 8 seconds only 4 have passed since the
  // last message, so the remote is still bound.
  remote->Note("still here");
  task_environment.FastForwardBy(base::Seconds(4));
  EXPECT_TRUE(remote.is_bound());

  Remote<Echo> child;
  remote->Clone(child.BindNewPipeAndPassReceiver());
  // Far beyond the timeout, yet the remote stays, because the child pipe was bound through it and
  // is still open.
  task_environment.FastForwardBy(base::Seconds(30));
  EXPECT_TRUE(remote.is_bound());
  EXPECT_EQ(impl.clones.size(), 1u);

  // The wait starts afresh when the child closes: after 4 seconds the remote is still bound, and
  // after 6 it has passed the 5 second limit and reset itself.
  child.reset();
  task_environment.FastForwardBy(base::Seconds(4));
  EXPECT_TRUE(remote.is_bound());
  task_environment.FastForwardBy(base::Seconds(2));
  EXPECT_FALSE(remote.is_bound());
  // An idle reset closes the pipe like any other, so the receiver's end sees a disconnect.
  EXPECT_TRUE(receiver_disconnected);
}

TEST_F(BindingsTest, ReceiverSetKnowsCurrentReceiverAndDropsClosedOnes) {
  EchoImpl impl;
  ReceiverSet<Echo, std::string> set;
  Remote<Echo> a, b;
  // Both pipes lead to the same implementation, so only the context string tells which one a
  // message came through.
  set.Add(&impl, a.BindNewPipeAndPassReceiver(), "a");
  set.Add(&impl, b.BindNewPipeAndPassReceiver(), "b");
  b->Note("from b");
  task_environment_.RunUntilIdle();
  EXPECT_EQ(set.current_context(), "b");
  a.reset();
  task_environment_.RunUntilIdle();
  // Closing a removes its entry without any call on the set, leaving b alone.
  EXPECT_EQ(set.size(), 1u);
}

TEST_F(BindingsTest, RemoteSetDropsDisconnected) {
  EchoImpl impl;
  RemoteSet<Echo> set;
  PendingRemote<Echo> pending;
  auto receiver = std::make_unique<Receiver<Echo>>(
      &impl, pending.InitWithNewPipeAndPassReceiver());
  // The set takes the calling end while the test keeps the receiver, so resetting the receiver
  // later makes the set drop its only remote.
  set.Add(std::move(pending));
  for (auto& remote : set) {
    remote->Note("all");
  }
  task_environment_.RunUntilIdle();
  EXPECT_EQ(impl.notes, std::vector<std::string>{"all"});
  receiver.reset();
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(set.empty());
}

// A second interface name, for the binder map.
class Other {
 public:
  // The name is all that GenericPendingReceiver and the pending ends need. No proxy is declared
  // because the test never makes a call on this interface.
  static constexpr char Name_[] = "test.mojom.Other";
};

TEST_F(BindingsTest, BinderMapBindsByInterfaceName) {
  EchoImpl impl;
  // The binder has to store the receiver somewhere that outlives its own call, or the pipe would
  // close as soon as it returned.
  std::vector<std::unique_ptr<Receiver<Echo>>> bound;
  BinderMapWithContext<int> map;
  map.Add<Echo>(base::BindRepeating(
      [](EchoImpl* impl, std::vector<std::unique_ptr<Receiver<Echo>>>* bound,
         int context, PendingReceiver<Echo> receiver) {
        EXPECT_EQ(context, 7);
        bound->push_back(
            std::make_unique<Receiver<Echo>>(impl, std::move(receiver)));
      },
      &impl, &bound));
  EXPECT_TRUE(map.Contains(Echo::Name_));

  Remote<Echo> echo;
  // The conversion records Echo's name beside the pipe and drops the type; TryBind looks that name
  // up, and the binder gets the typed end back through As.
  GenericPendingReceiver request(echo.BindNewPipeAndPassReceiver());
  EXPECT_TRUE(map.TryBind(7, &request));
  echo->Note("bound");
  task_environment_.RunUntilIdle();
  EXPECT_EQ(impl.notes, std::vector<std::string>{"bound"});

  // No binder: the request stays with the caller, still valid.
  PendingRemote<Other> other_remote;
  GenericPendingReceiver other(other_remote.InitWithNewPipeAndPassReceiver());
  EXPECT_FALSE(map.TryBind(7, &other));
  EXPECT_TRUE(other.is_valid());
  // Asking for the wrong interface gives an invalid end and takes nothing, so the request is still
  // valid afterwards and could be offered to another map.
  EXPECT_FALSE(other.As<Echo>().is_valid());
  EXPECT_TRUE(other.is_valid());
}

}  // namespace
}  // namespace mojo
