/*
 * Models one browser window that owns its tab strip, acts as delegate of the tabs in it and tracks
 * which tab is in full-screen mode. The window observes its own strip, and OnTabStripModelChanged
 * is where delegates are set and cleared as tabs come and go. The same method ends full-screen
 * mode when the strip changes in a way that rules it out. Teardown depends on order, since closing
 * the tabs must still reach that observer.
 */
#include "chrome/browser/ui/browser.h"

#include "base/check.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"

Browser::CreateParams::CreateParams(Profile* profile, bool user_gesture)
    : CreateParams(TYPE_NORMAL, profile, user_gesture) {}

Browser::CreateParams::CreateParams(Type type,
                                    Profile* profile,
                                    bool user_gesture)
    : type(type), profile(profile), user_gesture(user_gesture) {}

Browser::CreateParams::CreateParams(const CreateParams&) = default;
Browser::CreateParams& Browser::CreateParams::operator=(const CreateParams&) =
    default;
Browser::CreateParams::~CreateParams() = default;

// static
std::unique_ptr<Browser> Browser::Create(const CreateParams& params) {
  return std::make_unique<Browser>(params);
}

Browser::Browser(const CreateParams& params)
    : type_(params.type),
      profile_(params.profile),
      app_name_(params.app_name),
      tab_strip_model_(std::make_unique<TabStripModel>(params.profile)) {
  CHECK(profile_);
  // Observing starts before the features are initialised, so tabs inserted from then on get this
  // window as their delegate.
  tab_strip_model_->AddObserver(this);
  features_.Init(this);
  BrowserList::AddBrowser(this);
}

Browser::~Browser() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The tabs close while this object still observes the strip, so the removal notices can clear
  // each tab's delegate pointer to this window.
  tab_strip_model_->CloseAllTabs();
  features_.TearDown();
  BrowserList::RemoveBrowser(this);
  // The observer must be removed while the strip still exists, so the strip is released last.
  tab_strip_model_->RemoveObserver(this);
  tab_strip_model_.reset();
}

bool Browser::SupportsWindowFeature(WindowFeature feature) const {
  // The title bar is common to all window types. A popup adds only the location bar, so asking it
  // for FEATURE_TABSTRIP gives false, while a normal window gives true; other types have the title
  // bar alone.
  int features = FEATURE_TITLEBAR;
  if (is_type_normal()) {
    features |= FEATURE_TABSTRIP | FEATURE_TOOLBAR | FEATURE_LOCATIONBAR;
  } else if (is_type_popup()) {
    features |= FEATURE_LOCATIONBAR;
  }
  return (features & feature) != 0;
}

bool Browser::IsFullscreenForTabOrPending(
    const content::WebContents* web_contents) {
  // The null check matters because `fullscreen_tab_` is null when no tab is full screen, and a
  // null argument would otherwise match it.
  return web_contents && web_contents == fullscreen_tab_;
}

void Browser::EnterFullscreenModeForTab(
    content::RenderFrameHost* requesting_frame) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!requesting_frame) {
    return;
  }
  // The request may come from a nested frame, so it is traced up to the outermost main frame,
  // which is what the tabs are compared by. If no tab in this window matches, the current
  // full-screen tab stays as it was.
  content::RenderFrameHost* main_frame =
      requesting_frame->GetOutermostMainFrame();
  for (int i = 0; i < tab_strip_model_->count(); ++i) {
    content::WebContents* tab = tab_strip_model_->GetWebContentsAt(i);
    if (tab->GetPrimaryMainFrame() == main_frame) {
      fullscreen_tab_ = tab;
      return;
    }
  }
}

void Browser::ExitFullscreenModeForTab(content::WebContents* web_contents) {
  // A tab that is not the full-screen one cannot end another tab's full-screen mode.
  if (web_contents == fullscreen_tab_) {
    fullscreen_tab_ = nullptr;
  }
}

void Browser::OnTabStripModelChanged(TabStripModel* tab_strip_model,
                                     const TabStripModelChange& change,
                                     const TabStripSelectionChange& selection) {
  switch (change.type()) {
    case TabStripModelChange::kInserted:
      for (const auto& inserted : change.GetInsert()->contents) {
        inserted.contents->SetDelegate(this);
      }
      break;
    case TabStripModelChange::kRemoved:
      for (const auto& removed : change.GetRemove()->contents) {
        removed.contents->SetDelegate(nullptr);
      }
      break;
    case TabStripModelChange::kReplaced:
      // The old contents may outlive the swap, so they must not keep a pointer to this window.
      change.GetReplace()->old_contents->SetDelegate(nullptr);
      change.GetReplace()->new_contents->SetDelegate(this);
      break;
    // Neither case changes which tabs belong to the window, so the delegates stay. A selection
    // change can still end full-screen mode through the check after the switch.
    case TabStripModelChange::kMoved:
    case TabStripModelChange::kSelectionOnly:
      break;
  }
  // A tab leaves full-screen mode when it leaves the window or stops being
  // the active tab.
  if (fullscreen_tab_ && (tab_strip_model_->GetIndexOfWebContents(
                              fullscreen_tab_) == TabStripModel::kNoTab ||
                          selection.active_tab_changed())) {
    // Replaced contents end up here too, because the old contents are no longer found in the
    // strip. Moving the full-screen tab within the strip keeps the mode as long as the active tab
    // is unchanged.
    fullscreen_tab_ = nullptr;
  }
}
