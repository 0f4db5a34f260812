/*
 * Opens one launch's tabs in a given window, or in a new one this object owns until
 * TakeCreatedBrowser hands it over. Each tab either switches to a tab already open or becomes a
 * navigation.
 */
#include "chrome/browser/ui/startup/startup_browser_creator_impl.h"

#include <utility>

#include "base/check.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/browser_navigator.h"
#include "chrome/browser/ui/welm_switch_to_open_tab.h"

StartupBrowserCreatorImpl::StartupBrowserCreatorImpl(
    Profile* profile,
    chrome::startup::IsProcessStartup process_startup)
    : profile_(profile), process_startup_(process_startup) {
  CHECK(profile_);
}

StartupBrowserCreatorImpl::~StartupBrowserCreatorImpl() = default;

Browser* StartupBrowserCreatorImpl::OpenTabsInBrowser(Browser* browser,
                                                      const StartupTabs& tabs) {
  bool browser_created = false;
  if (!browser) {
    // Assigning here destroys a window still held from an earlier call, so take that one first.
    created_browser_ = Browser::Create(
        Browser::CreateParams(profile_, /*user_gesture=*/false));
    browser = created_browser_.get();
    BrowserList::SetLastActive(browser);
    browser_created = true;
  }
  bool first_tab = true;
  for (const StartupTab& tab : tabs) {
    // Welm: a later launch switches to a tab the window already shows.
    if (process_startup_ == chrome::startup::IsProcessStartup::kNo &&
        !browser_created && MaybeSwitchToOpenTabAtStartup(browser, tab)) {
      continue;
    }
    NavigateParams params(browser, tab.url, ui::PAGE_TRANSITION_AUTO_TOPLEVEL);
    params.disposition = first_tab ? WindowOpenDisposition::NEW_FOREGROUND_TAB
                                   : WindowOpenDisposition::NEW_BACKGROUND_TAB;
    if (tab.use_opaque_initiator_origin) {
      // A default-constructed url::Origin is opaque, so it matches no site's origin.
      params.initiator_origin = url::Origin();
    }
    Navigate(&params);
    // Reached only after a navigation: if the first of three tabs was switched to, the second
    // still opens in the foreground.
    first_tab = false;
  }
  return browser;
}

std::unique_ptr<Browser> StartupBrowserCreatorImpl::TakeCreatedBrowser() {
  // Leaves the member null, so a second call returns null.
  return std::move(created_browser_);
}
