/*
 * Tests the tab strip through its public calls and through the notifications they cause. Fill
 * builds a strip of numbered tabs and then attaches a recording observer, so a test's events start
 * with its own first action. The observer copies URLs, indexes and reasons out of each change, and
 * the tests compare these with the model's state afterwards.
 */
#include "chrome/browser/ui/tabs/tab_strip_model.h"

#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/tabs/tab_strip_model_observer.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace {

// Records every notification, reading the tabs it names while they live.
class RecordingObserver : public TabStripModelObserver {
 public:
  // Holds copies, not tab pointers, because a closed tab is destroyed soon after its notification.
  struct Event {
    TabStripModelChange::Type type;
    std::vector<std::string> urls;
    int old_active;
    int new_active;
    bool active_tab_changed;
  };

  void OnTabStripModelChanged(
      TabStripModel* model,
      const TabStripModelChange& change,
      const TabStripSelectionChange& selection) override {
    Event event{change.type(),
                {},
                selection.old_index,
                selection.new_index,
                selection.active_tab_changed()};
    // The type decides which getter is non-null, so each case calls only its own.
    switch (change.type()) {
      case TabStripModelChange::kInserted:
        for (const auto& inserted : change.GetInsert()->contents) {
          event.urls.push_back(inserted.contents->GetVisibleURL().spec());
        }
        break;
      case TabStripModelChange::kRemoved:
        for (const auto& removed : change.GetRemove()->contents) {
          event.urls.push_back(removed.contents->GetVisibleURL().spec());
          remove_reasons.push_back(removed.remove_reason);
        }
        break;
      case TabStripModelChange::kReplaced:
        // The old tab's URL comes first, then the new one's.
        event.urls.push_back(
            change.GetReplace()->old_contents->GetVisibleURL().spec());
        event.urls.push_back(
            change.GetReplace()->new_contents->GetVisibleURL().spec());
        break;
      case TabStripModelChange::kMoved:
        event.urls.push_back(
            change.GetMove()->contents->GetVisibleURL().spec());
        break;
      case TabStripModelChange::kSelectionOnly:
        break;
    }
    events.push_back(event);
  }

  void OnTabStripModelDestroyed(TabStripModel* model) override {
    destroyed = true;
  }

  std::vector<Event> events;
  std::vector<TabStripModelChange::RemoveReason> remove_reasons;
  bool destroyed = false;
};

class TabStripModelTest : public testing::Test {
 protected:
  // The number becomes the URL path, so Tab(7) is recognised later as "/7".
  std::unique_ptr<content::WebContents> Tab(int n) {
    return std::make_unique<content::WebContents>(
        &profile_, GURL("https://example.com/" + std::to_string(n)));
  }

  // A strip of `count` tabs ("/0", "/1", ...) with `active` active.
  void Fill(int count, int active) {
    for (int i = 0; i < count; ++i) {
      // The first tab becomes active even when `active` is another one; the tab at `active` takes
      // over when it is appended.
      model_->AppendWebContents(Tab(i), i == active);
    }
    // Attached after the tabs are in, so filling the strip records no events.
    model_->AddObserver(&observer_);
  }

  std::string ActivePath() const {
    content::WebContents* active = model_->GetActiveWebContents();
    return active ? active->GetVisibleURL().path() : "";
  }

  // Declared before the model, so it outlives the strip and the tabs that point to it.
  Profile profile_{base::FilePath(), nullptr, nullptr};
  // Outlives the model, which tells it of its end.
  RecordingObserver observer_;
  std::unique_ptr<TabStripModel> model_ =
      std::make_unique<TabStripModel>(&profile_);
};

TEST_F(TabStripModelTest, ClosingPicksTheNextActiveTab) {
  struct Case {
    int count;
    int active;
    int close;
    const char* expected_active_path;
  };
  const Case kCases[] = {
      // The active tab's right-hand neighbour takes its place.
      {3, 1, 1, "/2"},
      // The last tab hands over to the one before it.
      {3, 2, 2, "/1"},
      // Closing another tab keeps the active tab.
      {3, 0, 2, "/0"},
      {3, 2, 0, "/2"},
      {1, 0, 0, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.count << " tabs, active " << c.active
                                    << ", close " << c.close);
    // Each case gets a fresh strip; the previous one closes its remaining tabs here.
    model_ = std::make_unique<TabStripModel>(&profile_);
    Fill(c.count, c.active);
    model_->CloseWebContentsAt(c.close, TabStripModel::CLOSE_USER_GESTURE);
    EXPECT_EQ(model_->count(), c.count - 1);
    EXPECT_EQ(ActivePath(), c.expected_active_path);
    // Also holds for the emptied strip: there is no active tab, looking up null finds nothing, and
    // both sides are kNoTab.
    EXPECT_EQ(model_->active_index(),
              model_->GetIndexOfWebContents(model_->GetActiveWebContents()));
    ASSERT_EQ(observer_.events.size(), 1u);
    EXPECT_EQ(observer_.events[0].type, TabStripModelChange::kRemoved);
    // The closed tab is still readable during the notification.
    EXPECT_EQ(observer_.events[0].urls,
              std::vector<std::string>{"https://example.com/" +
                                       std::to_string(c.close)});
    // Closing a background tab may shift the active index, but it does not count as a change of
    // active tab.
    EXPECT_EQ(observer_.events[0].active_tab_changed, c.close == c.active);
    // Detached before the strip is replaced or destroyed; otherwise closing its remaining tabs
    // would add events to the next case.
    model_->RemoveObserver(&observer_);
    observer_.events.clear();
  }
}

TEST_F(TabStripModelTest, InsertionNotifiesAndKeepsTheActiveTab) {
  // Starts as "/0", "/1" with "/1" active at index 1.
  Fill(2, 1);
  // A background tab before the active one shifts its index.
  EXPECT_EQ(model_->InsertWebContentsAt(0, Tab(7), TabStripModel::ADD_NONE), 0);
  EXPECT_EQ(model_->active_index(), 2);
  EXPECT_EQ(ActivePath(), "/1");
  // A foreground tab becomes active; an index past the end is clamped.
  EXPECT_EQ(model_->InsertWebContentsAt(9, Tab(8), TabStripModel::ADD_ACTIVE),
            3);
  EXPECT_EQ(ActivePath(), "/8");

  ASSERT_EQ(observer_.events.size(), 2u);
  EXPECT_EQ(observer_.events[0].type, TabStripModelChange::kInserted);
  EXPECT_FALSE(observer_.events[0].active_tab_changed);
  // The index moves from 1 to 2 although the active tab is the same, so the event carries both
  // indexes.
  EXPECT_EQ(observer_.events[0].old_active, 1);
  EXPECT_EQ(observer_.events[0].new_active, 2);
  EXPECT_TRUE(observer_.events[1].active_tab_changed);
  EXPECT_EQ(observer_.events[1].urls,
            std::vector<std::string>{"https://example.com/8"});
}

TEST_F(TabStripModelTest, FirstTabOfAnEmptyStripBecomesActive) {
  // Asks for a background tab, but a strip with tabs must have an active one.
  model_->AppendWebContents(Tab(0), /*foreground=*/false);
  EXPECT_EQ(model_->active_index(), 0);
  EXPECT_EQ(model_->GetActiveWebContents(), model_->GetWebContentsAt(0));
}

TEST_F(TabStripModelTest, ActivationNotifiesOnlyOnChange) {
  Fill(3, 0);
  // Neither call changes anything: tab 0 is already active and index 5 is outside the strip of
  // three.
  model_->ActivateTabAt(0);
  model_->ActivateTabAt(5);
  EXPECT_TRUE(observer_.events.empty());
  model_->ActivateTabAt(2,
                        TabStripUserGestureDetails(
                            TabStripUserGestureDetails::GestureType::kOther));
  ASSERT_EQ(observer_.events.size(), 1u);
  EXPECT_EQ(observer_.events[0].type, TabStripModelChange::kSelectionOnly);
  EXPECT_EQ(observer_.events[0].old_active, 0);
  EXPECT_EQ(observer_.events[0].new_active, 2);
}

TEST_F(TabStripModelTest, OnlyTheActiveTabIsShown) {
  Fill(3, 1);
  // Draws the strip as one character per tab, so a single comparison also catches a second visible
  // tab.
  auto shown = [this] {
    std::string visible;
    for (int i = 0; i < model_->count(); ++i) {
      visible += model_->GetWebContentsAt(i)->GetVisibility() ==
                         content::Visibility::VISIBLE
                     ? 'V'
                     : '-';
    }
    return visible;
  };
  EXPECT_EQ(shown(), "-V-");
  model_->ActivateTabAt(2);
  EXPECT_EQ(shown(), "--V");
  // The new tab goes in hidden at the front, pushing the visible one from index 2 to 3.
  model_->InsertWebContentsAt(0, Tab(7), TabStripModel::ADD_NONE);
  EXPECT_EQ(shown(), "---V");
  // Closing the active tab shows the one that takes its place.
  model_->CloseWebContentsAt(3, TabStripModel::CLOSE_NONE);
  EXPECT_EQ(shown(), "--V");
}

TEST_F(TabStripModelTest, DetachReplaceAndMove) {
  Fill(3, 1);
  // Tab 1 is active, so detaching it also hands the active place to "/2", which slides into index
  // 1.
  std::unique_ptr<content::WebContents> detached =
      model_->DetachWebContentsAtForInsertion(1);
  ASSERT_TRUE(detached);
  EXPECT_EQ(detached->GetVisibleURL().path(), "/1");
  EXPECT_EQ(model_->GetIndexOfWebContents(detached.get()),
            TabStripModel::kNoTab);
  ASSERT_EQ(observer_.remove_reasons.size(), 1u);
  EXPECT_EQ(observer_.remove_reasons[0],
            TabStripModelChange::RemoveReason::kInsertedIntoOtherTabStrip);

  // Now "/0", "/2" with "/2" active.
  std::unique_ptr<content::WebContents> old =
      model_->ReplaceWebContentsAt(1, std::move(detached));
  ASSERT_TRUE(old);
  EXPECT_EQ(old->GetVisibleURL().path(), "/2");
  EXPECT_EQ(ActivePath(), "/1");
  EXPECT_EQ(observer_.events.back().type, TabStripModelChange::kReplaced);

  // Turns "/0", "/1" into "/1", "/0". The active tab is the one moved, so the active index follows
  // it to 0 even without select_after_move.
  EXPECT_EQ(model_->MoveWebContentsAt(1, 0, /*select_after_move=*/false), 0);
  EXPECT_EQ(model_->GetWebContentsAt(0)->GetVisibleURL().path(), "/1");
  EXPECT_EQ(model_->active_index(), 0);
  EXPECT_EQ(observer_.events.back().type, TabStripModelChange::kMoved);

  // Calls outside the strip return null; the tab passed in here is destroyed, not inserted.
  EXPECT_EQ(model_->ReplaceWebContentsAt(5, Tab(9)), nullptr);
  EXPECT_EQ(model_->DetachWebContentsAtForInsertion(5), nullptr);
}

TEST_F(TabStripModelTest, DestructionClosesTabsThenTellsObservers) {
  Fill(2, 0);
  // Destroying the strip closes tab 1 and then tab 0, which gives two removal events before the
  // destroyed call.
  model_.reset();
  EXPECT_TRUE(observer_.destroyed);
  ASSERT_EQ(observer_.events.size(), 2u);
  EXPECT_EQ(observer_.events[0].type, TabStripModelChange::kRemoved);
  // Only the second close empties the strip; after the first, tab 0 is still active.
  EXPECT_EQ(observer_.events[1].new_active, TabStripModel::kNoTab);
}

}  // namespace
