// Stand-in for the platform's TabStrip: the window's horizontal row of tabs.
// Its tabs share the width available to them (told by an available-width
// callback when one is installed, else offered by its parent's layout), up to
// the standard tab width; after a tab is closed by mouse the strip keeps its
// tab widths and its own width fixed until the pointer leaves it. UI thread
// only.
#ifndef CHROME_BROWSER_UI_VIEWS_TABS_TAB_STRIP_H_
#define CHROME_BROWSER_UI_VIEWS_TABS_TAB_STRIP_H_

#include <string>

#include "base/functional/callback.h"
#include "chrome/browser/ui/views/tabs/tab_container.h"
#include "chrome/browser/ui/views/tabs/tab_drag_context.h"
#include "ui/base/metadata/metadata_header_macros.h"
#include "ui/views/view.h"

class TabStrip : public views::View {
  METADATA_HEADER(TabStrip, views::View)

 public:
  static constexpr int kStandardTabWidth = 240;
  static constexpr int kMinimumTabWidth = 48;
  static constexpr int kTabHeight = 34;

  // What a tab shows when painted.
  struct TabPaintInfo {
    std::u16string title;
    bool active = false;
  };

  TabStrip();
  TabStrip(const TabStrip&) = delete;
  TabStrip& operator=(const TabStrip&) = delete;
  ~TabStrip() override;

  int GetTabCount() const { return tab_count_; }
  void AddTab();
  // Closes one tab. Closed by mouse, the other tabs keep their widths and the
  // strip its width, so that the next close button sits under the pointer.
  void CloseTab(bool by_mouse);
  // The pointer left the strip: the tabs take their ordinary widths again.
  void OnMouseExitedTabStrip();

  TabDragContext* GetDragContext() { return &drag_context_; }
  TabContainer* tab_container() { return &tab_container_; }

  // `callback` tells the width available to the tabs; a null callback
  // removes it.
  void SetAvailableWidthCallback(base::RepeatingCallback<int()> callback);
  bool has_available_width_callback() const {
    return !available_width_callback_.is_null();
  }
  int GetAvailableWidthForTabStrip() const;
  // Tells what the tab at an index shows; without one, tabs paint untitled.
  void SetTabPaintInfoCallback(
      base::RepeatingCallback<TabPaintInfo(int)> callback);
  // What the tab at `index` shows when painted.
  TabPaintInfo GetTabPaintInfo(int index) const;
  // The width each tab got at the last layout.
  int current_tab_width() const { return current_tab_width_; }

  // views::View:
  gfx::Size CalculatePreferredSize(
      const views::SizeBounds& available_size) const override;
  gfx::Size GetMinimumSize() const override;
  void Layout(PassKey) override;

 protected:
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  int tab_count_ = 0;
  int current_tab_width_ = kStandardTabWidth;
  // The strip's width when tab-closing mode began.
  int width_in_tab_close_ = 0;
  TabDragContext drag_context_;
  TabContainer tab_container_;
  base::RepeatingCallback<int()> available_width_callback_;
  base::RepeatingCallback<TabPaintInfo(int)> tab_paint_info_callback_;
};

#endif  // CHROME_BROWSER_UI_VIEWS_TABS_TAB_STRIP_H_
