// Welm's additions to the platform's ToolbarView: the tab well, which keeps
// room in the toolbar row for the window's horizontal tab strip, and the
// account button, whose visibility in regular profiles follows the Ombrevan
// account.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/memory/raw_ptr.h"
#include "base/scoped_observation.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/views/frame/browser_view.h"
#include "chrome/browser/ui/views/profiles/avatar_toolbar_button.h"
#include "chrome/browser/ui/views/tabs/tab_strip.h"
#include "chrome/browser/ui/views/tabs/tab_strip_region_view.h"
#include "chrome/browser/ui/views/toolbar/toolbar_view.h"
#include "chrome/browser/welm_ombrevan/ombrevan_auth.h"
#include "chrome/browser/welm_ombrevan/ombrevan_config.h"
#include "chrome/browser/welm_ombrevan/ombrevan_sign_in_service.h"
#include "chrome/browser/welm_ombrevan/ombrevan_sign_in_service_factory.h"
#include "chrome/common/chrome_switches.h"
#include "components/prefs/pref_service.h"
#include "ui/base/metadata/metadata_header_macros.h"
#include "ui/base/metadata/metadata_impl_macros.h"
#include "ui/views/view.h"
#include "ui/views/view_observer.h"
#include "ui/views/view_utils.h"

// Reserves the tab strip's width in the toolbar row and tells the tab strip
// how much of the row its tabs may use. While the strip keeps its tab widths
// fixed (a tab drag, the tab-closing layout) the well does not shrink, so the
// toolbar does not reflow under the pointer. Owned by the toolbar.
class WelmTabWell : public views::View, public views::ViewObserver {
  METADATA_HEADER(WelmTabWell, views::View)

 public:
  explicit WelmTabWell(BrowserView* browser_view)
      : browser_view_(browser_view) {}
  WelmTabWell(const WelmTabWell&) = delete;
  WelmTabWell& operator=(const WelmTabWell&) = delete;
  ~WelmTabWell() override { Detach(); }

  // views::View:
  gfx::Size CalculatePreferredSize(
      const views::SizeBounds& available_size) const override {
    if (!ShowsHorizontalTabStrip()) {
      return gfx::Size();
    }
    const int region = region_view()->GetPreferredSize().width();
    // A frozen width acts as a floor, not a fixed size, so the well can still grow with the
    // region. The height is 0 because only width is reserved.
    return gfx::Size(std::max({0, region, frozen_width_.value_or(0)}), 0);
  }
  gfx::Size GetMinimumSize() const override {
    if (!ShowsHorizontalTabStrip()) {
      return gfx::Size();
    }
    // The frozen width is left out, so a crowded row may still squeeze the well during a drag.
    return gfx::Size(std::max(0, region_view()->GetMinimumSize().width()), 0);
  }
  void Layout(PassKey) override {
    // The drag and closing states are checked again at each layout. Signalling only when the
    // frozen width changed keeps a layout from requesting the next one endlessly.
    if (UpdateWidth()) {
      PreferredSizeChanged();
    }
  }
  void AddedToWidget() override {
    TabStripRegionView* region = region_view();
    // Observe must not be called on an observation that is already active. The region has to be
    // known to the BrowserView by now, as nothing later attaches the well to it.
    if (region && !region_observation_.IsObserving()) {
      region_observation_.Observe(region);
    }
    tab_strip_ = region ? views::AsViewClass<TabStrip>(region->tab_strip_view())
                        : nullptr;
    if (tab_strip_) {
      // Unretained: the callback is removed before the well goes.
      tab_strip_->SetAvailableWidthCallback(base::BindRepeating(
          &WelmTabWell::AvailableWidthForTabs, base::Unretained(this)));
    }
  }
  void RemovedFromWidget() override { Detach(); }

  // views::ViewObserver:
  void OnViewPreferredSizeChanged(views::View* observed_view) override {
    UpdateWidth();
    PreferredSizeChanged();
  }
  void OnViewBoundsChanged(views::View* observed_view) override {
    PreferredSizeChanged();
  }
  void OnViewIsDeleting(views::View* observed_view) override { Detach(); }

 private:
  TabStripRegionView* region_view() const {
    return browser_view_->tab_strip_region_view();
  }

  bool ShowsHorizontalTabStrip() const {
    const TabStripRegionView* region = region_view();
    return browser_view_->browser()->SupportsWindowFeature(
               Browser::FEATURE_TABSTRIP) &&
           !browser_view_->ShouldDrawVerticalTabs() && region &&
           views::IsViewClass<TabStrip>(region->tab_strip_view());
  }

  // Returns whether the frozen width changed.
  bool UpdateWidth() {
    const std::optional<int> before = frozen_width_;
    if (!ShowsHorizontalTabStrip() || !tab_strip_) {
      frozen_width_.reset();
      return frozen_width_ != before;
    }
    // The drag session and the drag controller are asked about separately: a session starts a
    // freeze, while a controller that outlives it, as during the end animation, is enough to keep
    // one.
    const TabDragContext* drag_context = tab_strip_->GetDragContext();
    const bool dragging = drag_context && drag_context->IsDragSessionActive();
    const bool has_drag_controller =
        drag_context && drag_context->GetDragController();
    const TabContainer* container = tab_strip_->tab_container();
    const std::optional<TabContainer::LayoutAnimationKind> animation =
        container->layout_animation();
    // A running animation decides by its kind; InTabClose counts only when none runs.
    const bool closing_layout =
        animation
            ? *animation ==
                  TabContainer::LayoutAnimationKind::kTabCloseWithFixedWidths
            : container->InTabClose();
    if (!has_drag_controller && !closing_layout) {
      frozen_width_.reset();
      last_width_ = region_view()->GetPreferredSize().width();
    } else if (dragging && !frozen_width_ && last_width_ > width()) {
      // Freezes once a layout has made the well narrower than the last ordinary width: with
      // last_width_ at 500 and width() at 400, the well asks for 500 again. A closing layout
      // without a drag freezes nothing here, but leaves last_width_ untouched.
      frozen_width_ = last_width_;
    }
    return frozen_width_ != before;
  }

  // Called by the tab strip through its callback. tab_strip_ is set whenever that happens, because
  // Detach removes the callback before it clears the pointer.
  int AvailableWidthForTabs() const {
    if (views::IsViewClass<ToolbarView>(parent()) &&
        ShowsHorizontalTabStrip()) {
      const int available = static_cast<const ToolbarView*>(parent())
                                ->available_width_for_tab_area();
      if (available > 0) {
        // Takes off what the region needs besides the tabs: with 700 available, a region of 430
        // and tabs of 400, the tabs may use 670.
        return std::max(0, tab_strip_->GetPreferredSize().width() + available -
                               region_view()->GetPreferredSize().width());
      }
    }
    if (const views::View* strip_parent = tab_strip_->parent()) {
      const views::SizeBound offered =
          strip_parent->GetAvailableSize(tab_strip_).width();
      if (offered.is_bounded()) {
        return offered.value();
      }
    }
    return tab_strip_->width();
  }

  // The tab strip no longer asks this well (which may go before it) for its
  // width.
  void Detach() {
    // May run more than once, as removal from the widget and destruction both call it; later runs
    // find nothing to undo.
    if (tab_strip_) {
      tab_strip_->SetAvailableWidthCallback(base::RepeatingCallback<int()>());
      tab_strip_ = nullptr;
    }
    region_observation_.Reset();
  }

  const raw_ptr<BrowserView> browser_view_;
  raw_ptr<TabStrip> tab_strip_ = nullptr;
  // The region's preferred width when last seen with neither a drag controller nor a closing
  // layout.
  int last_width_ = 0;
  // Width held from a drag until the ordinary state returns; empty when nothing is held.
  std::optional<int> frozen_width_;
  base::ScopedObservation<views::View, views::ViewObserver> region_observation_{
      this};
};

BEGIN_METADATA(WelmTabWell)
END_METADATA

namespace {

// The account button's rule in a regular profile.
bool ShouldShowAccountButton(Profile* profile, OmbrevanSignInService* service) {
  // A known account in any state but kSignedOut shows the button, including one that must sign in
  // again.
  const OmbrevanAuth* auth = service->auth();
  return profile->GetPrefs()->GetBoolean(kOmbrevanAllowedPref) && auth &&
         auth->account().has_value() &&
         auth->state() != OmbrevanAccountState::kSignedOut;
}

}  // namespace

void ToolbarView::InitWelmTabWell() {
  // In other windows welm_tab_well_ stays null, so its users must check.
  if (display_mode_ != DisplayMode::NORMAL || !browser_->is_type_normal()) {
    return;
  }
  welm_tab_well_ = AddChildView(std::make_unique<WelmTabWell>(browser_view_));
}

void ToolbarView::InitWelmAccountButton() {
  Profile* profile = browser_->profile();
  const bool incognito_or_guest =
      profile->IsOffTheRecord() || profile->IsGuestSession();
  const std::string value =
      base::CommandLine::ForCurrentProcess()->GetSwitchValueASCII(
          switches::kShowAvatarButton);
  // Any non-empty value bypasses the account rule: the return comes before the subscription, so
  // later account changes do not reach the button. An unrecognised value leaves the visibility as
  // it was.
  if (!value.empty()) {
    if (value == switches::kShowAvatarButtonAlways) {
      avatar_->SetVisible(true);
    } else if (value == switches::kShowAvatarButtonNever) {
      avatar_->SetVisible(false);
    } else if (value == switches::kShowAvatarButtonIncognitoAndGuest) {
      avatar_->SetVisible(incognito_or_guest);
    }
    return;
  }
  // Settled before the service is looked up, so these profiles are neither asked about an account
  // nor subscribed.
  if (incognito_or_guest) {
    avatar_->SetVisible(true);
    return;
  }
  OmbrevanSignInService* service =
      OmbrevanSignInServiceFactory::GetForProfile(profile);
  if (!service) {
    avatar_->SetVisible(false);
    return;
  }
  UpdateWelmAccountButton(service);
  // Unretained: the subscription ends with the toolbar, and the service runs
  // its callbacks only while it lives.
  welm_account_subscription_ = service->AddChangedCallback(
      base::BindRepeating(&ToolbarView::UpdateWelmAccountButton,
                          base::Unretained(this), base::Unretained(service)));
}

void ToolbarView::UpdateWelmAccountButton(OmbrevanSignInService* service) {
  avatar_->SetVisible(ShouldShowAccountButton(browser_->profile(), service));
  // Refreshed even when the button is hidden or its visibility is unchanged, because the account's
  // picture can change or go on its own.
  avatar_->UpdateIcon();
}
