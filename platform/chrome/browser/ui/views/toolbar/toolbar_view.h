// Stand-in for the platform's ToolbarView: the browser window's toolbar row.
// Init builds its children (navigation buttons, location bar, the profile
// button) and runs Welm's additions: the tab well, which reserves room in the
// row for the window's tab strip, and the account button's visibility rule.
// Its layout gives each child its preferred width, the location bar what is
// left, and works out the width left to the tab area. Owned by the browser
// view; UI thread only.
#ifndef CHROME_BROWSER_UI_VIEWS_TOOLBAR_TOOLBAR_VIEW_H_
#define CHROME_BROWSER_UI_VIEWS_TOOLBAR_TOOLBAR_VIEW_H_

#include "base/functional/callback_list.h"
#include "base/memory/raw_ptr.h"
#include "ui/base/metadata/metadata_header_macros.h"
#include "ui/views/view.h"

class AvatarToolbarButton;
class Browser;
class BrowserView;
class OmbrevanSignInService;

class ToolbarView : public views::View {
  METADATA_HEADER(ToolbarView, views::View)

 public:
  // What the toolbar shows: everything in tabbed windows, only the location
  // in popups and apps.
  enum class DisplayMode { NORMAL, LOCATION, CUSTOM_TAB };

  static constexpr int kButtonWidth = 28;
  static constexpr int kSpacing = 4;
  static constexpr int kHeight = 40;

  ToolbarView(Browser* browser, BrowserView* browser_view);
  ToolbarView(const ToolbarView&) = delete;
  ToolbarView& operator=(const ToolbarView&) = delete;
  ~ToolbarView() override;

  // Builds the children.
  void Init();

  DisplayMode display_mode() const { return display_mode_; }
  Browser* browser() const { return browser_; }
  AvatarToolbarButton* avatar_button() const { return avatar_; }
  views::View* location_bar() const { return location_bar_; }
  // The width the last layout left to the tab area: what remains of the row
  // after the other children's widths and the location bar's minimum.
  int available_width_for_tab_area() const {
    return available_width_for_tab_area_;
  }

  // Welm additions.
  views::View* welm_tab_well() const { return welm_tab_well_; }

  // views::View:
  gfx::Size CalculatePreferredSize(
      const views::SizeBounds& available_size) const override;
  void Layout(PassKey) override;
  void ChildPreferredSizeChanged(views::View* child) override;
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  // Welm additions.
  void InitWelmTabWell();
  void InitWelmAccountButton();
  void UpdateWelmAccountButton(OmbrevanSignInService* service);

  const raw_ptr<Browser> browser_;
  const raw_ptr<BrowserView> browser_view_;
  const DisplayMode display_mode_;
  raw_ptr<views::View> location_bar_ = nullptr;
  raw_ptr<AvatarToolbarButton> avatar_ = nullptr;
  int available_width_for_tab_area_ = 0;

  // Welm additions.
  raw_ptr<views::View> welm_tab_well_ = nullptr;
  base::CallbackListSubscription welm_account_subscription_;
};

#endif  // CHROME_BROWSER_UI_VIEWS_TOOLBAR_TOOLBAR_VIEW_H_
