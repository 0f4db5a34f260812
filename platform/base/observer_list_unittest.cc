/*
 * Tests how a list of observers behaves when it changes under a running notification, and how the
 * scoped observation helpers unregister. A small source owns the list and fires one event;
 * counting observers record how often they were reached and can run an action from inside the
 * event, which is how the tests remove, add, clear, nest or destroy in mid-pass. The counts
 * afterwards show who was still notified.
 */
#include "base/observer_list.h"

#include <memory>
#include <vector>

#include "base/scoped_multi_source_observation.h"
#include "base/scoped_observation.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// The CheckedObserver base gives the list a weak pointer to each observer, which the death test
// below depends on.
class Observer : public CheckedObserver {
 public:
  virtual void OnEvent() = 0;
};

class Source {
 public:
  void AddObserver(Observer* observer) { observers_.AddObserver(observer); }
  void RemoveObserver(Observer* observer) {
    observers_.RemoveObserver(observer);
  }
  void Fire() { observers_.Notify(&Observer::OnEvent); }
  ObserverList<Observer>& observers() { return observers_; }

 private:
  ObserverList<Observer> observers_;
};

// Counts events and runs an optional action on each.
class CountingObserver : public Observer {
 public:
  // The count goes up before the action runs, so an event whose action clears the list or destroys
  // the source is still counted. The action is tested first because calling an empty std::function
  // throws.
  void OnEvent() override {
    ++count;
    if (action) {
      action(this);
    }
  }
  int count = 0;
  std::function<void(CountingObserver*)> action;
};

TEST(ObserverListTest, AddRemoveAndNotify) {
  Source source;
  CountingObserver a, b;
  source.AddObserver(&a);
  source.AddObserver(&b);
  EXPECT_TRUE(source.observers().HasObserver(&a));
  source.Fire();
  source.RemoveObserver(&a);
  // Only b is left for this second pass, giving a one event and b two.
  source.Fire();
  EXPECT_EQ(1, a.count);
  EXPECT_EQ(2, b.count);
  EXPECT_FALSE(source.observers().HasObserver(&a));
  source.RemoveObserver(&b);
  EXPECT_TRUE(source.observers().empty());
}

TEST(ObserverListTest, RemovalDuringNotification) {
  // Each case: which observer removes whom while being notified; the removed
  // one is not notified later in the same pass.
  struct Case {
    int remover;
    int removed;
    std::vector<int> expected_counts;
  };
  const Case cases[] = {
      {0, 0, {1, 1, 1}},  // Removes itself.
      {0, 1, {1, 0, 1}},  // Removes the next one.
      {1, 0, {1, 1, 1}},  // Removes one already notified.
      {2, 2, {1, 1, 1}},  // Last removes itself.
  };
  // Every case gets a new source and new observers, so counts start at zero and no action carries
  // over.
  for (const Case& c : cases) {
    Source source;
    CountingObserver observers[3];
    for (auto& o : observers) {
      source.AddObserver(&o);
    }
    observers[c.remover].action = [&](CountingObserver*) {
      source.RemoveObserver(&observers[c.removed]);
    };
    source.Fire();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(c.expected_counts[i], observers[i].count)
          << "remover " << c.remover << " removed " << c.removed << " observer "
          << i;
    }
    EXPECT_FALSE(source.observers().HasObserver(&observers[c.removed]));
    // Without its action the remover just counts in the second pass. The removed observer must
    // keep its count from the first: in the {0, 1} case observer 1 stays at 0.
    observers[c.remover].action = nullptr;
    source.Fire();
    EXPECT_EQ(c.expected_counts[c.removed], observers[c.removed].count);
    // The loop also covers the observer the action already took out, so it relies on removing an
    // absent observer being accepted.
    for (auto& o : observers) {
      source.RemoveObserver(&o);
    }
  }
}

TEST(ObserverListTest, AdditionDuringNotificationIsNotifiedInThePass) {
  Source source;
  CountingObserver first, added;
  first.action = [&](CountingObserver* self) {
    // The guard keeps the second pass from adding the same observer twice. The added observer is
    // reached in both passes, so its count goes 1, then 2.
    if (!source.observers().HasObserver(&added)) {
      source.AddObserver(&added);
    }
  };
  source.AddObserver(&first);
  source.Fire();
  EXPECT_EQ(1, added.count);
  source.Fire();
  EXPECT_EQ(2, added.count);
  source.RemoveObserver(&first);
  source.RemoveObserver(&added);
}

TEST(ObserverListTest, ClearAndNestedNotification) {
  Source source;
  CountingObserver a, b;
  int nested = 0;
  // The outer call raises a.count to 1 and fires again; the inner call raises it to 2, sees nested
  // at 1 and clears the list. The outer call then clears the already empty list, and neither pass
  // has anyone left to notify.
  a.action = [&](CountingObserver*) {
    if (nested++ == 0) {
      source.Fire();  // Reentrant pass.
    }
    source.observers().Clear();
  };
  source.AddObserver(&a);
  source.AddObserver(&b);
  source.Fire();
  EXPECT_EQ(2, a.count);
  EXPECT_EQ(0, b.count);  // Cleared in both passes before b's turn.
  EXPECT_TRUE(source.observers().empty());
}

TEST(ObserverListTest, ListDestroyedDuringNotification) {
  auto source = std::make_unique<Source>();
  CountingObserver killer, after;
  // This deletes the list while its own Notify() is still on the stack, so the pass has to end
  // without touching the list again or reaching the next observer.
  killer.action = [&](CountingObserver*) { source.reset(); };
  source->AddObserver(&killer);
  source->AddObserver(&after);
  source->Fire();
  EXPECT_FALSE(source);
  EXPECT_EQ(0, after.count);
}

TEST(ObserverListDeathTest, DestroyedObserverStillInTheListIsCaught) {
  // The threadsafe style runs the child by executing the test binary afresh, which avoids forking
  // a process that may have other threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The inner scope ends the observer's life while the source still lists it, so Fire() meets a
  // dead entry and must crash with this message.
  EXPECT_DEATH(
      {
        Source source;
        {
          CountingObserver gone;
          source.AddObserver(&gone);
        }
        source.Fire();
      },
      "destroyed without removing itself");
}

// Plain has no CheckedObserver base and no virtual method; the unchecked list needs nothing from
// it but the member function passed to Notify().
TEST(ObserverListTest, UncheckedObserversWork) {
  struct Plain {
    void OnEvent() { ++count; }
    int count = 0;
  };
  ObserverList<Plain>::Unchecked list;
  Plain plain;
  list.AddObserver(&plain);
  list.Notify(&Plain::OnEvent);
  EXPECT_EQ(1, plain.count);
}

TEST(ScopedObservationTest, RemovesOnResetAndDestruction) {
  Source source;
  CountingObserver observer;
  {
    // Of the four Fire() calls, only the first happens while observing. Reset() ends the
    // observation before the second, and leaving the scope ends the renewed one before the last,
    // so the count stays at 1.
    ScopedObservation<Source, Observer> observation(&observer);
    observation.Observe(&source);
    EXPECT_TRUE(observation.IsObservingSource(&source));
    source.Fire();
    observation.Reset();
    EXPECT_FALSE(observation.IsObserving());
    source.Fire();
    observation.Observe(&source);
  }
  source.Fire();
  EXPECT_EQ(1, observer.count);
  EXPECT_TRUE(source.observers().empty());
}

TEST(ScopedMultiSourceObservationTest, RemovesFromEverySource) {
  Source one, two;
  CountingObserver observer;
  {
    ScopedMultiSourceObservation<Source, Observer> observation(&observer);
    observation.AddObservation(&one);
    observation.AddObservation(&two);
    EXPECT_EQ(2u, observation.GetSourcesCount());
    one.Fire();
    two.Fire();
  }
  // Leaving the scope has unregistered the observer from both sources, so these two calls add
  // nothing to the two events already counted.
  one.Fire();
  two.Fire();
  EXPECT_EQ(2, observer.count);
}

}  // namespace
}  // namespace base
