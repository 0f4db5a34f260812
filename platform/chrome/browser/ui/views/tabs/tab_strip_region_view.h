// Stand-in for the platform's TabStripRegionView: the window's tab strip
// region, holding the tab strip view (a TabStrip, or another view of the tabs)
// followed by the new-tab button. UI thread only.
#ifndef CHROME_BROWSER_UI_VIEWS_TABS_TAB_STRIP_REGION_VIEW_H_
#define CHROME_BROWSER_UI_VIEWS_TABS_TAB_STRIP_REGION_VIEW_H_

#include <memory>

#include "base/memory/raw_ptr.h"
#include "ui/base/metadata/metadata_header_macros.h"
#include "ui/views/view.h"

class TabStripRegionView : public views::View {
  METADATA_HEADER(TabStripRegionView, views::View)

 public:
  static constexpr int kNewTabButtonWidth = 28;

  explicit TabStripRegionView(std::unique_ptr<views::View> tab_strip);
  TabStripRegionView(const TabStripRegionView&) = delete;
  TabStripRegionView& operator=(const TabStripRegionView&) = delete;
  ~TabStripRegionView() override;

  views::View* tab_strip_view() const { return tab_strip_view_; }
  views::View* new_tab_button() const { return new_tab_button_; }

  // views::View:
  gfx::Size CalculatePreferredSize(
      const views::SizeBounds& available_size) const override;
  gfx::Size GetMinimumSize() const override;
  void Layout(PassKey) override;
  void ChildPreferredSizeChanged(views::View* child) override;

 private:
  raw_ptr<views::View> tab_strip_view_;
  raw_ptr<views::View> new_tab_button_;
};

#endif  // CHROME_BROWSER_UI_VIEWS_TABS_TAB_STRIP_REGION_VIEW_H_
