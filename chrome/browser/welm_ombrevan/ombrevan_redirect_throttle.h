// Catches every navigation to the account client's OAuth redirect URI, at its
// start or at a redirect, and ends it with no error page and no history entry.
// A redirect in the primary main frame of a profile that allows sign-in goes
// to the account client; when the client accepts it, the sign-in tab closes.
// One per navigation; UI thread.
#ifndef CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_REDIRECT_THROTTLE_H_
#define CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_REDIRECT_THROTTLE_H_

#include "content/public/browser/navigation_throttle.h"

class OmbrevanRedirectThrottle : public content::NavigationThrottle {
 public:
  // Puts one throttle at the very front of `throttles`, for every navigation.
  static void CreateAndAdd(content::NavigationHandle* handle,
                           content::NavigationThrottles& throttles);

  explicit OmbrevanRedirectThrottle(content::NavigationHandle* handle);
  ~OmbrevanRedirectThrottle() override;

  // content::NavigationThrottle:
  ThrottleCheckResult WillStartRequest() override;
  ThrottleCheckResult WillRedirectRequest() override;
  const char* GetNameForLogging() override;

 private:
  ThrottleCheckResult Check();
};

#endif  // CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_REDIRECT_THROTTLE_H_
