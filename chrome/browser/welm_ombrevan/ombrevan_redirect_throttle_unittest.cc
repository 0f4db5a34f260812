/*
 * Drives the throttle by hand against real sign-in services: a test starts a sign-in, puts its
 * state into a redirect URL and calls the hook a navigation would call. The outcome is read in
 * three places: the hook's result, the client's count of pending attempts and the process-wide
 * list of closed pages. Since the close is a posted task, that list means something only after the
 * task environment has run.
 */
#include "chrome/browser/welm_ombrevan/ombrevan_redirect_throttle.h"

#include <memory>

#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/welm_ombrevan/ombrevan_sign_in_service.h"
#include "chrome/browser/welm_ombrevan/ombrevan_sign_in_service_factory.h"
#include "chrome/browser/welm_ombrevan/ombrevan_signin_ui_test_util.h"
#include "content/public/browser/close_page.h"
#include "content/public/browser/web_contents.h"
#include "net/base/net_errors.h"

namespace {

using content::NavigationThrottle;

class OmbrevanRedirectThrottleTest
    : public ombrevan_test::BrowserWithProfilesTest {
 protected:
  // The list of closed pages is global and outlives a test, so entries left by an earlier one
  // would otherwise be counted here.
  OmbrevanRedirectThrottleTest() { content::ClosedPagesForTesting().clear(); }

  // The code is a fixed "c"; the state alone decides whether the account client can match the URL
  // to an attempt.
  GURL RedirectWithState(const std::string& state) {
    return GURL(std::string(kOmbrevanRedirectUri) + "?code=c&state=" + state);
  }

  void ExpectCancelled(const NavigationThrottle::ThrottleCheckResult& result) {
    EXPECT_EQ(result.action(), NavigationThrottle::CANCEL_AND_IGNORE);
    EXPECT_EQ(result.net_error_code(), net::ERR_ABORTED);
  }
};

// A throttle is already in the list when CreateAndAdd runs, so a plain append would leave it at
// index 0 and fail. The raw pointer stays valid through the insert because the vector moves the
// unique_ptr, not the object.
TEST_F(OmbrevanRedirectThrottleTest, IsFirstOfEveryNavigationAndNamed) {
  Profile* profile = MakeProfile();
  content::WebContents tab(profile, GURL("https://example.test/"));
  content::NavigationHandle handle(&tab, GURL("https://example.test/"));
  content::NavigationThrottles throttles;
  throttles.push_back(std::make_unique<OmbrevanRedirectThrottle>(&handle));
  NavigationThrottle* platform_throttle = throttles[0].get();
  OmbrevanRedirectThrottle::CreateAndAdd(&handle, throttles);
  ASSERT_EQ(throttles.size(), 2u);
  EXPECT_NE(throttles[0].get(), platform_throttle);
  EXPECT_STREQ(throttles[0]->GetNameForLogging(), "OmbrevanRedirectThrottle");
}

// An https URL with a similar path and two custom-scheme URLs must all pass, at the start as well
// as at a redirect, since both hooks share the check.
TEST_F(OmbrevanRedirectThrottleTest, OtherUrlsProceedUntouched) {
  Profile* profile = MakeProfile();
  content::WebContents tab(profile, GURL());
  for (const char* url :
       {"https://example.test/oauth2redirect", "com.getwelma.welma:/other",
        "com.getwelma.welmb:/oauth2redirect"}) {
    SCOPED_TRACE(url);
    content::NavigationHandle handle(&tab, GURL(url));
    OmbrevanRedirectThrottle throttle(&handle);
    EXPECT_EQ(throttle.WillStartRequest().action(),
              NavigationThrottle::PROCEED);
    EXPECT_EQ(throttle.WillRedirectRequest().action(),
              NavigationThrottle::PROCEED);
  }
}

// One throttle gives two answers here, because the check reads the handle's URL afresh on each
// call: the first URL proceeds, the redirected one is cancelled. The pending count drops to 0 at
// once, while the close shows up only after the loop has run.
TEST_F(OmbrevanRedirectThrottleTest, AcceptedServerRedirectClosesSignInTab) {
  Profile* profile = MakeProfile();
  const std::string state = StartSignIn(profile);
  auto tab = std::make_unique<content::WebContents>(
      profile, GURL("https://auth.ombrevan.com/a"));
  content::NavigationHandle handle(tab.get(),
                                   GURL("https://auth.ombrevan.com/a"));
  OmbrevanRedirectThrottle throttle(&handle);
  EXPECT_EQ(throttle.WillStartRequest().action(), NavigationThrottle::PROCEED);
  handle.Redirect(RedirectWithState(state));
  ExpectCancelled(throttle.WillRedirectRequest());
  auto* auth = OmbrevanSignInServiceFactory::GetForProfile(profile)->auth();
  EXPECT_EQ(auth->pending_attempt_count(), 0u);
  // The close waits for a task of its own.
  EXPECT_TRUE(content::ClosedPagesForTesting().empty());
  const int32_t id = tab->GetSessionId();
  env_.RunUntilIdle();
  EXPECT_EQ(content::ClosedPagesForTesting(), std::vector<int32_t>{id});
}

TEST_F(OmbrevanRedirectThrottleTest, SwallowedRedirectsKeepTheTab) {
  struct Case {
    const char* name;
    bool main_frame;
    bool primary_tree;
    bool allowed;
    bool known_state;
  };
  // Each row spoils one condition and leaves the others good. The first gets as far as
  // HandleRedirect and fails there on the state "unknown"; the two frame rows stop at the frame
  // test and the last one at the preference.
  const Case cases[] = {
      {"no pending sign-in", true, true, true, false},
      {"iframe", false, true, true, true},
      {"prerendered page", true, false, true, true},
      {"sign-in not allowed by policy", true, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows share the global list, so it is emptied for each.
    content::ClosedPagesForTesting().clear();
    Profile* profile = MakeProfile();
    const std::string state = StartSignIn(profile);
    SetPolicyAllowed(profile, c.allowed);
    content::WebContents tab(profile, GURL());
    content::NavigationHandle handle(
        &tab, RedirectWithState(c.known_state ? state : "unknown"));
    handle.set_frame(c.main_frame, c.primary_tree);
    OmbrevanRedirectThrottle throttle(&handle);
    ExpectCancelled(throttle.WillStartRequest());
    env_.RunUntilIdle();
    EXPECT_TRUE(content::ClosedPagesForTesting().empty());
    // Disallowing sign-in can itself drop pending attempts, so the count would prove nothing in
    // that row.
    if (c.allowed) {
      // The account client never saw it: the attempt still waits.
      EXPECT_EQ(OmbrevanSignInServiceFactory::GetForProfile(profile)
                    ->auth()
                    ->pending_attempt_count(),
                1u);
    }
  }
}

TEST_F(OmbrevanRedirectThrottleTest, TabClosedBeforeThePostedCloseIsLeftAlone) {
  Profile* profile = MakeProfile();
  const std::string state = StartSignIn(profile);
  auto tab = std::make_unique<content::WebContents>(profile, GURL());
  content::NavigationHandle handle(tab.get(), RedirectWithState(state));
  OmbrevanRedirectThrottle throttle(&handle);
  ExpectCancelled(throttle.WillStartRequest());
  // Destroys the tab between the posting of the close and its run, which leaves the task with a
  // null weak pointer.
  tab.reset();
  env_.RunUntilIdle();
  EXPECT_TRUE(content::ClosedPagesForTesting().empty());
}

}  // namespace
