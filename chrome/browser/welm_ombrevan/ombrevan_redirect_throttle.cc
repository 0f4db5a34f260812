/*
 * Both navigation hooks run one shared check, which lets other URLs proceed and cancels the
 * redirect URI on every remaining path. Those paths differ only in whether the account client is
 * given the URL and whether a close of the tab is posted. The client is asked last, once the
 * frame, the tab, the service and the preference have passed, and the close follows only when it
 * accepts.
 */
#include "chrome/browser/welm_ombrevan/ombrevan_redirect_throttle.h"

#include <memory>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/memory/weak_ptr.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/welm_ombrevan/ombrevan_auth_util.h"
#include "chrome/browser/welm_ombrevan/ombrevan_config.h"
#include "chrome/browser/welm_ombrevan/ombrevan_sign_in_service.h"
#include "chrome/browser/welm_ombrevan/ombrevan_sign_in_service_factory.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/close_page.h"
#include "content/public/browser/web_contents.h"
#include "net/base/net_errors.h"

namespace {

// Runs as a posted task, by which time the tab may be gone; the weak pointer is then null and
// nothing happens.
void CloseTab(base::WeakPtr<content::WebContents> tab) {
  if (tab) {
    content::ClosePage(tab.get());
  }
}

}  // namespace

// static
void OmbrevanRedirectThrottle::CreateAndAdd(
    content::NavigationHandle* handle,
    content::NavigationThrottles& throttles) {
  throttles.insert(throttles.begin(),
                   std::make_unique<OmbrevanRedirectThrottle>(handle));
}

OmbrevanRedirectThrottle::OmbrevanRedirectThrottle(
    content::NavigationHandle* handle)
    : content::NavigationThrottle(handle) {}

OmbrevanRedirectThrottle::~OmbrevanRedirectThrottle() = default;

content::NavigationThrottle::ThrottleCheckResult
OmbrevanRedirectThrottle::WillStartRequest() {
  return Check();
}

content::NavigationThrottle::ThrottleCheckResult
OmbrevanRedirectThrottle::WillRedirectRequest() {
  return Check();
}

const char* OmbrevanRedirectThrottle::GetNameForLogging() {
  return "OmbrevanRedirectThrottle";
}

content::NavigationThrottle::ThrottleCheckResult
OmbrevanRedirectThrottle::Check() {
  content::NavigationHandle* handle = navigation_handle();
  const GURL url = handle->GetURL();
  if (!IsOmbrevanRedirect(url)) {
    return PROCEED;
  }
  // No page exists at the redirect URI, so it is never loaded, whoever asks.
  const ThrottleCheckResult cancel(CANCEL_AND_IGNORE, net::ERR_ABORTED);
  // A subframe or a prerendered page can neither complete a sign-in nor close the tab around it.
  if (!handle->IsInPrimaryMainFrame()) {
    return cancel;
  }
  content::WebContents* tab = handle->GetWebContents();
  if (!tab || !tab->GetBrowserContext()) {
    return cancel;
  }
  Profile* profile = tab->GetBrowserContext();
  OmbrevanSignInService* service =
      OmbrevanSignInServiceFactory::GetForProfile(profile);
  // HandleRedirect stands last because accepting a URL uses up the pending attempt, and the short
  // circuit keeps a disallowed profile from getting that far. A state that matches no attempt
  // makes it return false, and the tab stays open.
  if (!service || !profile->GetPrefs()->GetBoolean(kOmbrevanAllowedPref) ||
      !service->auth()->HandleRedirect(url)) {
    return cancel;
  }
  // Never inside the navigation's own step.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&CloseTab, tab->GetWeakPtr()));
  return cancel;
}
