/*
 * Opens a URL in a tab of an existing window. Navigate first offers the request to the open-tab
 * switch; if that declines, PlatformNavigate settles the window, then the tab, and either loads
 * into an existing tab or inserts a new one. The window found and the tab used go back through
 * `params`. Requests that find no window, and those that insert a tab, are appended to a
 * process-wide log that GetOpenedTabs exposes.
 */
#include "chrome/browser/ui/browser_navigator.h"

#include "content/public/browser/browser_url_handler.h"

#include <memory>

#include "base/logging.h"
#include "base/no_destructor.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_finder.h"
#include "chrome/browser/ui/tab_helpers.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/welm_switch_to_open_tab.h"
#include "content/public/browser/web_contents.h"

namespace {

// The vector is never destroyed, so entries last until ClearOpenedTabsForTesting empties it.
std::vector<OpenedTab>& Tabs() {
  static base::NoDestructor<std::vector<OpenedTab>> tabs;
  return *tabs;
}

void Record(const NavigateParams& params, Profile* profile, bool foreground) {
  Tabs().push_back({profile, params.url, foreground, params.initiator_origin,
                    params.is_renderer_initiated, params.initiator_process_id,
                    params.initiator_frame_token, params.source_site_instance});
}

bool IsTabDisposition(WindowOpenDisposition disposition) {
  return disposition == WindowOpenDisposition::CURRENT_TAB ||
         disposition == WindowOpenDisposition::NEW_FOREGROUND_TAB ||
         disposition == WindowOpenDisposition::NEW_BACKGROUND_TAB;
}

// The platform's navigation runs the browser URL handler's rewriters over the
// URL asked for and loads the result; a rewriter with a reverse handler leaves
// the page showing the address asked for.
struct Load {
  GURL url;
  bool shows_url_asked_for = false;
};

// Loads what `params` asks for in `tab`.
void LoadInTab(const NavigateParams& params, content::WebContents* tab) {
  Load load{params.url};
  // Rewrites `load.url` in place; `params.url` stays as asked for and is needed again below.
  content::BrowserURLHandler::GetInstance()->RewriteURLIfNecessary(
      &load.url, params.browser->profile(), &load.shows_url_asked_for);
  tab->NavigatePrimaryPage(load.url);
  // The virtual URL goes on the last committed entry, so this has to follow the navigation above.
  if (load.shows_url_asked_for) {
    tab->GetController().GetLastCommittedEntry()->SetVirtualURL(params.url);
  }
}

content::WebContents* InsertNewTab(NavigateParams* params, bool foreground) {
  TabStripModel* tabs = params->browser->tab_strip_model();
  // As on the platform, the new tab loads its URL once its attachments
  // watch it.
  auto contents = std::make_unique<content::WebContents>(
      params->browser->profile(), GURL());
  TabHelpers::AttachTabHelpers(contents.get());
  // Taken before the move below, which leaves `contents` null.
  content::WebContents* raw = contents.get();
  // A negative index means the end: with 3 tabs, -1 becomes 3.
  tabs->InsertWebContentsAt(
      params->tabstrip_index < 0 ? tabs->count() : params->tabstrip_index,
      std::move(contents),
      foreground ? TabStripModel::ADD_ACTIVE : TabStripModel::ADD_NONE);
  LoadInTab(*params, raw);
  return raw;
}

// The platform's navigation, once the additions let it go ahead.
void PlatformNavigate(NavigateParams* params) {
  // Cleared first so that a caller reusing `params` does not see the tab of an earlier navigation
  // when this one returns early.
  params->navigated_or_inserted_contents = nullptr;
  if (!IsTabDisposition(params->disposition)) {
    LOG(ERROR) << "Navigate: disposition "
               << static_cast<int>(params->disposition) << " is not supported; "
               << params->url.possibly_invalid_spec() << " not opened";
    return;
  }
  if (!params->browser && params->initiating_profile) {
    params->browser = chrome::FindTabbedBrowser(params->initiating_profile,
                                                /*match_original_profiles=*/
                                                false);
  }
  // CURRENT_TAB counts as foreground too, which matters when it has to open a tab in an empty
  // window.
  const bool foreground =
      params->disposition != WindowOpenDisposition::NEW_BACKGROUND_TAB;
  if (!params->browser) {
    Record(*params, params->initiating_profile, foreground);
    return;
  }
  TabStripModel* tabs = params->browser->tab_strip_model();
  content::WebContents* target = nullptr;
  // A source tab outside this window's strip is not navigated; the window's active tab takes its
  // place. An empty window has no active tab, so `target` stays null and a new tab is opened
  // below, as for the two new-tab dispositions.
  if (params->disposition == WindowOpenDisposition::CURRENT_TAB) {
    target = tabs->GetIndexOfWebContents(params->source_contents) !=
                     TabStripModel::kNoTab
                 ? params->source_contents
                 : tabs->GetActiveWebContents();
  }
  if (!target) {
    Record(*params, params->browser->profile(), foreground);
    params->navigated_or_inserted_contents = InsertNewTab(params, foreground);
    return;
  }
  // No record here: an existing tab is reused.
  LoadInTab(*params, target);
  params->navigated_or_inserted_contents = target;
}

}  // namespace

// A null `browser` leaves the profile null too, so no window is looked up.
NavigateParams::NavigateParams(Browser* browser,
                               const GURL& url,
                               ui::PageTransition transition)
    : url(url),
      transition(transition),
      initiating_profile(browser ? browser->profile() : nullptr),
      browser(browser) {}

NavigateParams::NavigateParams(Profile* profile,
                               const GURL& url,
                               ui::PageTransition transition)
    : url(url), transition(transition), initiating_profile(profile) {}

NavigateParams::NavigateParams(const NavigateParams&) = default;
NavigateParams& NavigateParams::operator=(const NavigateParams&) = default;
NavigateParams::~NavigateParams() = default;

void Navigate(NavigateParams* params) {
  // Welm: a link to a page the window already shows switches to that tab.
  if (MaybeSwitchToOpenTab(*params)) {
    params->navigated_or_inserted_contents = nullptr;
    return;
  }
  PlatformNavigate(params);
}

// The reference is to the live log: a later navigation may append to it and invalidate references
// to its elements.
const std::vector<OpenedTab>& GetOpenedTabs() {
  return Tabs();
}

void ClearOpenedTabsForTesting() {
  Tabs().clear();
}
