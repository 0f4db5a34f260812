/*
 * Checks how tab widths follow the width a callback supplies, how closing by mouse holds them, and
 * how long a drag controller lives. Each test builds its own strip or drag context, and forces a
 * layout where a changed input has to show in the widths.
 */
#include "chrome/browser/ui/views/tabs/tab_strip.h"

#include "base/functional/bind.h"
#include "gtest/gtest.h"

namespace {

TEST(TabStripTest, TabsShareTheWidthTheyAreTold) {
  TabStrip strip;
  int told = 500;
  strip.SetAvailableWidthCallback(
      base::BindRepeating([](const int* width) { return *width; }, &told));
  // One strip runs through the cases, so its tab count goes 3, 1, 20, 2. Three tabs share 500 as
  // 166 each by integer division; a single tab stops at the standard width, and 20 tabs, at 25
  // each, are held at the minimum.
  const struct {
    int tabs;
    int told;
    int tab_width;
  } cases[] = {
      {3, 500, 166},
      {1, 500, TabStrip::kStandardTabWidth},
      {20, 500, TabStrip::kMinimumTabWidth},
      {2, 0, TabStrip::kMinimumTabWidth},
  };
  for (const auto& c : cases) {
    while (strip.GetTabCount() < c.tabs) {
      strip.AddTab();
    }
    while (strip.GetTabCount() > c.tabs) {
      strip.CloseTab(/*by_mouse=*/false);
    }
    told = c.told;
    // Writing to told notifies nobody, so the strip must be laid out to pick up the new value.
    strip.DeprecatedLayoutImmediately();
    EXPECT_EQ(strip.current_tab_width(), c.tab_width) << c.tabs << " tabs";
    EXPECT_EQ(strip.GetPreferredSize().width(),
              c.tabs * TabStrip::kStandardTabWidth);
  }
  strip.SetAvailableWidthCallback(base::RepeatingCallback<int()>());
  EXPECT_EQ(strip.GetAvailableWidthForTabStrip(), strip.width());
}

TEST(TabStripTest, ClosingByMouseHoldsWidthsUntilThePointerLeaves) {
  TabStrip strip;
  for (int i = 0; i < 4; ++i) {
    strip.AddTab();
  }
  strip.SetAvailableWidthCallback(base::BindRepeating([] { return 400; }));
  strip.SetBounds(0, 0, 400, TabStrip::kTabHeight);
  EXPECT_EQ(strip.current_tab_width(), 100);

  strip.CloseTab(/*by_mouse=*/true);
  strip.CloseTab(/*by_mouse=*/true);
  strip.DeprecatedLayoutImmediately();
  EXPECT_TRUE(strip.tab_container()->InTabClose());
  // Two tabs would share 400 as 200 each, but the width from before the closes, 400 / 4 = 100, is
  // kept.
  EXPECT_EQ(strip.current_tab_width(), 100);
  EXPECT_EQ(strip.GetPreferredSize().width(), 4 * TabStrip::kStandardTabWidth);

  strip.OnMouseExitedTabStrip();
  strip.DeprecatedLayoutImmediately();
  EXPECT_FALSE(strip.tab_container()->InTabClose());
  EXPECT_EQ(strip.current_tab_width(), 200);
  EXPECT_EQ(strip.GetPreferredSize().width(), 2 * TabStrip::kStandardTabWidth);
}

TEST(TabStripTest, DragControllerOutlivesTheDragSession) {
  TabDragContext context;
  EXPECT_FALSE(context.GetDragController());
  context.StartDrag();
  EXPECT_TRUE(context.IsDragSessionActive());
  context.EndDrag();
  EXPECT_FALSE(context.IsDragSessionActive());
  EXPECT_TRUE(context.GetDragController());
  context.DestroyDragController();
  EXPECT_FALSE(context.GetDragController());
}

}  // namespace
