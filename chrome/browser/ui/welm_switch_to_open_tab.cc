/*
 * Answers a request for a new tab by activating a tab of the same window that already shows the
 * URL, and keeps the request so that a toast button can still carry it out. The link and start-up
 * entry points both find a match, bind a replay closure and pass it to SwitchToTabWithToast. The
 * closure waits in PendingToastActions under the window's address until the button runs it, or a
 * newer switch or the toast's closing drops it. The replay calls Navigate with a process-wide
 * bypass flag set, or it would find the same tab and switch again.
 */
#include "chrome/browser/ui/welm_switch_to_open_tab.h"

#include <memory>
#include <optional>
#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/memory/weak_ptr.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_navigator.h"
#include "chrome/browser/ui/startup/startup_tab.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/toasts/api/toast_id.h"
#include "chrome/browser/ui/toasts/api/toast_registry.h"
#include "chrome/browser/ui/toasts/api/toast_specification.h"
#include "chrome/browser/ui/toasts/toast_controller.h"
#include "content/public/browser/web_contents.h"
#include "ui/base/l10n/l10n_util.h"
#include "url/gurl.h"

namespace {

// While true, no navigation is switched.
bool g_bypass_switch_to_open_tab = false;

// A navigation held back by a switch, to be replayed by the toast's action.
struct SavedNavigation {
  // Only the values held here reach the replay; a navigation field not copied into this struct
  // takes its default in the duplicate.
  GURL url;
  content::Referrer referrer;
  ui::PageTransition transition = ui::PAGE_TRANSITION_LINK;
  WindowOpenDisposition disposition = WindowOpenDisposition::NEW_FOREGROUND_TAB;
  std::optional<blink::LocalFrameToken> initiator_frame_token;
  int initiator_process_id = -1;
  std::optional<url::Origin> initiator_origin;
  std::optional<GURL> initiator_base_url;
  bool is_renderer_initiated = false;
  scoped_refptr<content::SiteInstance> source_site_instance;
  base::WeakPtr<content::WebContents> source_tab;
};

// Navigate with switching bypassed, restoring the previous bypass state after
// (the call may be nested in another bypassed one).
void NavigateWithoutSwitching(NavigateParams* params) {
  const bool previous = g_bypass_switch_to_open_tab;
  g_bypass_switch_to_open_tab = true;
  Navigate(params);
  // In a nested call `previous` is true, so the flag stays set for the rest of the outer
  // navigation.
  g_bypass_switch_to_open_tab = previous;
}

void OpenInNewTabAnyway(base::WeakPtr<Browser> browser,
                        SavedNavigation navigation) {
  if (!browser) {
    return;
  }
  NavigateParams params(browser.get(), navigation.url, navigation.transition);
  params.referrer = navigation.referrer;
  params.disposition = navigation.disposition;
  params.initiator_frame_token = navigation.initiator_frame_token;
  params.initiator_process_id = navigation.initiator_process_id;
  params.initiator_origin = navigation.initiator_origin;
  params.initiator_base_url = navigation.initiator_base_url;
  params.is_renderer_initiated = navigation.is_renderer_initiated;
  params.source_site_instance = navigation.source_site_instance;
  // Null once the source tab has closed, since only a weak pointer was kept.
  params.source_contents = navigation.source_tab.get();
  NavigateWithoutSwitching(&params);
}

void OpenStartupUrlAnyway(base::WeakPtr<Browser> browser,
                          const GURL& url,
                          bool use_opaque_initiator_origin) {
  if (!browser) {
    return;
  }
  NavigateParams params(browser.get(), url, ui::PAGE_TRANSITION_AUTO_TOPLEVEL);
  params.disposition = WindowOpenDisposition::NEW_FOREGROUND_TAB;
  if (use_opaque_initiator_origin) {
    params.initiator_origin = url::Origin();
  }
  NavigateWithoutSwitching(&params);
}

void RunPendingToastAction(Browser* browser) {
  PendingToastActions::Get().Run(browser);
}

void RemovePendingToastAction(const Browser* browser, uint64_t serial) {
  PendingToastActions::Get().Remove(browser, serial);
}

// The first tab of `tabs` other than `skip` that shows `url`; kNoTab when
// none does.
int FindTabShowing(const TabStripModel& tabs,
                   const GURL& url,
                   const content::WebContents* skip) {
  for (int i = 0; i < tabs.count(); ++i) {
    content::WebContents* tab = tabs.GetWebContentsAt(i);
    if (tab != skip && IsSameUrlIgnoringRef(tab->GetVisibleURL(), url)) {
      return i;
    }
  }
  return TabStripModel::kNoTab;
}

}  // namespace

// static
PendingToastActions& PendingToastActions::Get() {
  static base::NoDestructor<PendingToastActions> instance;
  return *instance;
}

PendingToastActions::PendingToastActions() = default;
PendingToastActions::~PendingToastActions() = default;

uint64_t PendingToastActions::Register(const Browser* browser,
                                       base::OnceClosure action) {
  // Reuses the window's entry or makes one, so a window has at most one action. If two calls give
  // serials 1 and 2, only 2 is left, and a later Remove with 1 does nothing.
  Entry& entry = entries_[browser];
  entry.serial = next_serial_++;
  // Destroys the replaced action without running it.
  entry.action = std::move(action);
  return entry.serial;
}

void PendingToastActions::Run(const Browser* browser) {
  auto it = entries_.find(browser);
  if (it == entries_.end()) {
    return;
  }
  // The entry is taken out first: the action navigates, which may end in another Register or
  // Remove for this window, and a second Run must find nothing.
  base::OnceClosure action = std::move(it->second.action);
  entries_.erase(it);
  // Running a null OnceClosure would crash, so an empty action is skipped.
  if (action) {
    std::move(action).Run();
  }
}

void PendingToastActions::Remove(const Browser* browser, uint64_t serial) {
  auto it = entries_.find(browser);
  if (it != entries_.end() && it->second.serial == serial) {
    entries_.erase(it);
  }
}

bool PendingToastActions::HasPendingActionForTesting(
    const Browser* browser) const {
  return entries_.contains(browser);
}

bool IsSameUrlIgnoringRef(const GURL& shown_url, const GURL& target_url) {
  // The target's scheme needs no test of its own: equal specs have equal schemes.
  if (!shown_url.is_valid() || !target_url.is_valid() ||
      !shown_url.SchemeIsHTTPOrHTTPS()) {
    return false;
  }
  GURL::Replacements clear_ref;
  clear_ref.ClearRef();
  return shown_url.ReplaceComponents(clear_ref).spec() ==
         target_url.ReplaceComponents(clear_ref).spec();
}

// The checks only read state, so a false return leaves the window, its toast and its pending
// action as they were.
bool MaybeSwitchToOpenTab(const NavigateParams& params) {
  if (g_bypass_switch_to_open_tab) {
    return false;
  }
  Browser* browser = params.browser;
  content::WebContents* source = params.source_contents;
  if (!browser || !source) {
    return false;
  }
  if (params.disposition != WindowOpenDisposition::NEW_FOREGROUND_TAB &&
      params.disposition != WindowOpenDisposition::NEW_BACKGROUND_TAB) {
    return false;
  }
  // An opener needs a handle on the page it opens and post data has to be sent; activating an open
  // tab does neither.
  if (params.opener || params.post_data) {
    return false;
  }
  // Compares the core type alone, so qualifier bits such as FROM_API do not turn a link away.
  if (!ui::PageTransitionCoreTypeIs(params.transition,
                                    ui::PAGE_TRANSITION_LINK)) {
    return false;
  }
  const TabStripModel* tabs = browser->tab_strip_model();
  if (!tabs || tabs->empty() ||
      tabs->GetIndexOfWebContents(source) == TabStripModel::kNoTab) {
    return false;
  }
  // The source is left out, so a page that links to itself gets a second tab unless another tab
  // shows it too.
  const int match = FindTabShowing(*tabs, params.url, source);
  if (match == TabStripModel::kNoTab) {
    return false;
  }

  SavedNavigation saved;
  saved.url = params.url;
  saved.referrer = params.referrer;
  saved.transition = params.transition;
  saved.disposition = params.disposition;
  if (source) {
    saved.source_tab = source->GetWeakPtr();
  }
  if (params.initiator_origin) {
    saved.initiator_frame_token = params.initiator_frame_token;
    saved.initiator_process_id = params.initiator_process_id;
    saved.initiator_origin = params.initiator_origin;
    saved.initiator_base_url = params.initiator_base_url;
    saved.is_renderer_initiated = params.is_renderer_initiated;
    saved.source_site_instance = params.source_site_instance;
  } else {
    // Replayed later, the navigation must not pass for a browser-initiated
    // one with the source's privileges.
    saved.initiator_origin = url::Origin();
    saved.initiator_base_url = params.initiator_base_url;
    // The frame token, process id (-1) and site instance keep their defaults here, so the replay
    // names no initiator beyond the opaque origin.
    saved.is_renderer_initiated = true;
  }
  SwitchToTabWithToast(browser, match,
                       base::BindOnce(&OpenInNewTabAnyway, browser->AsWeakPtr(),
                                      std::move(saved)));
  return true;
}

bool MaybeSwitchToOpenTabAtStartup(Browser* browser, const StartupTab& tab) {
  if (!browser || !browser->is_type_normal()) {
    return false;
  }
  // Start-up has no source tab to leave out, so even the active tab counts as a match.
  const int match =
      FindTabShowing(*browser->tab_strip_model(), tab.url, nullptr);
  if (match == TabStripModel::kNoTab) {
    return false;
  }
  SwitchToTabWithToast(
      browser, match,
      base::BindOnce(&OpenStartupUrlAnyway, browser->AsWeakPtr(), tab.url,
                     tab.use_opaque_initiator_origin));
  return true;
}

void SwitchToTabWithToast(Browser* browser,
                          int index,
                          base::OnceClosure action) {
  TabStripModel* tabs = browser->tab_strip_model();
  CHECK(tabs->ContainsIndex(index));
  tabs->ActivateTabAt(index,
                      TabStripUserGestureDetails(
                          TabStripUserGestureDetails::GestureType::kOther));
  // Registered before the toast is shown, since the close callback needs the serial and the button
  // looks the action up by window.
  const uint64_t serial =
      PendingToastActions::Get().Register(browser, std::move(action));
  ToastController* toasts = browser->GetFeatures().toast_controller();
  if (!toasts) {
    // Without a toast there is no button to run the action and no close to drop it, so it would
    // stay under the window's address.
    PendingToastActions::Get().Remove(browser, serial);
    return;
  }
  ToastParams params(ToastId::kWelmSwitchedToOpenTab);
  // When this toast displaces an older one, the older one's callback carries an older serial and
  // so spares the action just registered.
  params.toast_close_callback = base::BindOnce(
      &RemovePendingToastAction, static_cast<const Browser*>(browser), serial);
  toasts->MaybeShowToast(std::move(params));
}

void RegisterSwitchedToOpenTabToast(ToastRegistry* registry) {
  static constexpr l10n_util::LocalizedStringResource kTexts[] = {
      {IDS_WELM_SWITCHED_TO_OPEN_TAB_TOAST_BODY,
       u"Switched to the tab that already shows this page"},
      {IDS_WELM_SWITCHED_TO_OPEN_TAB_TOAST_ACTION, u"Open new tab"},
  };
  l10n_util::AddLocalizedStringResourcesIfMissing(kTexts);
  // One specification serves all switches, so its button callback is repeating and looks up the
  // action of the window it is given.
  registry->RegisterToast(
      ToastId::kWelmSwitchedToOpenTab,
      ToastSpecification::Builder(IDR_WELM_SWITCHED_TO_OPEN_TAB_TOAST_ICON,
                                  IDS_WELM_SWITCHED_TO_OPEN_TAB_TOAST_BODY)
          .AddActionButton(IDS_WELM_SWITCHED_TO_OPEN_TAB_TOAST_ACTION,
                           base::BindRepeating(&RunPendingToastAction))
          .AddCloseButton()
          .Build());
}
