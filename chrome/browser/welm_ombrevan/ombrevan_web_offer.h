// Offers to sign in to the browser with the Ombrevan account that is signed
// in on the account service's web pages. Attached to each tab of a profile
// with an OmbrevanSignInService: once a main-frame navigation has gone
// through the accounts host and the tab has left the sign-in flow pages and
// settled for 3 seconds, asks who is signed in on the web and, unless that
// account was declined in this profile or already offered in this run, shows
// the offer bubble. Lives as long as its tab; UI thread.
#ifndef CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_WEB_OFFER_H_
#define CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_WEB_OFFER_H_

#include <string>
#include <string_view>

#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "chrome/browser/welm_ombrevan/whoami_fetcher.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"
#include "url/gurl.h"

namespace content {
class NavigationHandle;
}

class OmbrevanSignInService;
class Profile;

inline constexpr base::TimeDelta kOmbrevanOfferSettleDelay =
    base::Microseconds(3000000);

// https on exactly `accounts_host`.
bool IsOmbrevanAccountsUrl(const GURL& url, std::string_view accounts_host);
// An accounts-host page of the sign-in, registration, recovery, verification,
// error or OAuth flow.
bool IsOmbrevanAccountsFlowUrl(const GURL& url, std::string_view accounts_host);
// Lower-case hex SHA-256 of salt, a zero byte and the identity id.
std::string OfferKey(std::string_view salt, std::string_view identity_id);
// The name cleaned and cut to 40 UTF-16 units, or else the e-mail address cut
// to 64.
std::u16string OfferDisplayName(const WhoamiResult& result);

class OmbrevanWebOffer : public content::WebContentsObserver,
                         public content::WebContentsUserData<OmbrevanWebOffer> {
 public:
  // Attaches one to `tab` when its profile has the sign-in service.
  static void MaybeCreateForWebContents(content::WebContents* tab);
  // The process's offered-this-run set.
  static void ClearOfferedThisRunForTesting();

  OmbrevanWebOffer(const OmbrevanWebOffer&) = delete;
  OmbrevanWebOffer& operator=(const OmbrevanWebOffer&) = delete;
  ~OmbrevanWebOffer() override;

  // content::WebContentsObserver:
  void DidStartNavigation(content::NavigationHandle* navigation) override;
  void DidFinishNavigation(content::NavigationHandle* navigation) override;
  void DidStopLoading() override;

  bool touched() const { return touched_; }
  bool busy() const { return busy_; }
  bool settling() const { return settle_timer_.IsRunning(); }

 private:
  friend class content::WebContentsUserData<OmbrevanWebOffer>;
  explicit OmbrevanWebOffer(content::WebContents* tab);

  Profile* profile();
  // The service, when sign-in is allowed and the browser is not signed in.
  OmbrevanSignInService* OfferableService();
  void OnSettled();
  void OnWhoami(WhoamiResult result);
  void OnAccepted(std::string email);
  void OnDeclined(std::string key);

  bool touched_ = false;
  bool busy_ = false;
  base::OneShotTimer settle_timer_;

  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<OmbrevanWebOffer> weak_ptr_factory_{this};
};

#endif  // CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_WEB_OFFER_H_
