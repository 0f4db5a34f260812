/*
 * Exercises the callback lists through their public calls: callbacks record into locals, and each
 * test drops subscriptions or the list at a different moment, then checks what ran and what
 * empty() or the removal count reports.
 */
#include "base/functional/callback_list.h"

#include <memory>
#include <optional>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(CallbackListTest, NotifiesUntilTheSubscriptionIsGone) {
  RepeatingCallbackList<void(int)> list;
  std::vector<int> seen;
  CallbackListSubscription subscription = list.Add(BindRepeating(
      [](std::vector<int>* s, int v) { s->push_back(v); }, &seen));
  list.Notify(1);
  list.Notify(2);
  subscription = {};
  list.Notify(3);
  EXPECT_EQ((std::vector<int>{1, 2}), seen);
  EXPECT_TRUE(list.empty());
}

TEST(CallbackListTest, SubscriptionDroppedDuringNotification) {
  RepeatingClosureList list;
  int first_runs = 0;
  int second_runs = 0;
  std::optional<CallbackListSubscription> second;
  // This callback is added first, so it runs first and drops the other subscription while the pass
  // is still going. The other entry is nulled and skipped, then erased when the pass ends; the
  // second pass resets an already empty optional.
  CallbackListSubscription first = list.Add(BindRepeating(
      [](int* runs, std::optional<CallbackListSubscription>* other) {
        ++*runs;
        other->reset();
      },
      &first_runs, &second));
  second.emplace(
      list.Add(BindRepeating([](int* runs) { ++*runs; }, &second_runs)));
  list.Notify();
  list.Notify();
  EXPECT_EQ(2, first_runs);
  EXPECT_EQ(0, second_runs);
}

TEST(CallbackListTest, OnceListRunsEachCallbackOnce) {
  OnceCallbackList<void(const std::string&)> list;
  std::vector<std::string> seen;
  auto record = [](std::vector<std::string>* s, const std::string& v) {
    s->push_back(v);
  };
  CallbackListSubscription a = list.Add(BindOnce(record, &seen));
  CallbackListSubscription b = list.Add(BindOnce(record, &seen));
  list.Notify("x");
  list.Notify("y");
  // Both callbacks run on "x" and are consumed, so "y" finds none left. empty() is true although
  // both entries stay until their subscriptions go.
  EXPECT_EQ((std::vector<std::string>{"x", "x"}), seen);
  EXPECT_TRUE(list.empty());
  // Dropping subscriptions of callbacks that already ran is harmless.
  a = {};
}

TEST(CallbackListTest, SubscriptionOutlivingTheList) {
  auto list = std::make_unique<RepeatingClosureList>();
  int removals = 0;
  list->set_removal_callback(BindRepeating([](int* r) { ++*r; }, &removals));
  CallbackListSubscription kept = list->Add(RepeatingClosure(DoNothing()));
  CallbackListSubscription dropped = list->Add(RepeatingClosure(DoNothing()));
  dropped = {};
  EXPECT_EQ(1, removals);
  list.reset();
  // The weak pointer bound into the subscription died with the list, so Remove() is not run and
  // the count stays at 1.
  kept = {};
  EXPECT_EQ(1, removals);
}

}  // namespace
}  // namespace base
