/*
 * Drives the offer from a page visit to its bubble with a fake window, canned network replies and
 * a clock the test moves by hand, and reads the outcome from log lines, prefs, request counts and
 * kept bubbles. The URL, key and dialog model tests need no tab. The tab tests share one path: a
 * visit touches the tab, moving the clock by the settle delay sends the who-am-I request, and the
 * test then answers that pending request. The order matters, since before the delay there is no
 * request to answer. The offered-this-run set belongs to the process, so the fixture empties it
 * before each test.
 */
#include "chrome/browser/welm_ombrevan/ombrevan_web_offer.h"

#include <memory>
#include <vector>

#include "base/logging.h"
#include "base/strings/string_util.h"
#include "base/test/scoped_log_capture.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser_navigator.h"
#include "chrome/browser/welm_ombrevan/ombrevan_auth_util.h"
#include "chrome/browser/welm_ombrevan/ombrevan_config.h"
#include "chrome/browser/welm_ombrevan/ombrevan_offer_bubble.h"
#include "chrome/browser/welm_ombrevan/ombrevan_signin_ui_test_util.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/web_contents.h"

namespace {

// Pending requests are found by this exact URL, so it has to equal what the fetcher builds from
// the accounts origin.
constexpr char kWhoamiUrl[] = "https://accounts.ombrevan.com/sessions/whoami";
constexpr char kAccounts[] = "https://accounts.ombrevan.com";

// `traits` is pasted in as raw JSON, so a case can pass any shape of name. There is no "active"
// member: the parser refuses only an explicit false.
std::string Reply(const std::string& id,
                  const std::string& traits =
                      R"({"name":"Ada","email":"ada@example.test"})") {
  return R"({"identity":{"id":")" + id + R"(","traits":)" + traits + "}}";
}

// Stands in for the browser window. It keeps the bubbles it is given instead of drawing them, so
// the number kept is the number of offers shown, and a test answers one by calling Accept or
// Decline on it.
class FakeWindow : public OmbrevanOfferBubbleWindow {
 public:
  bool IsActiveTab(const content::WebContents* tab) const override {
    return active_;
  }
  bool IsLocationBarShown() const override { return location_bar_; }
  void ShowBubble(std::unique_ptr<OmbrevanOfferBubble> bubble) override {
    bubbles_.push_back(std::move(bubble));
  }

  // Both start true so that an offer can show; a test clears one to make showing fail for that
  // reason alone.
  bool active_ = true;
  bool location_bar_ = true;
  std::vector<std::unique_ptr<OmbrevanOfferBubble>> bubbles_;
};

// Flow paths match by whole segment: "/login" and "/login/password" belong to the flow, "/loginx"
// does not. "/oauth" alone is outside it, while "/oauth/consent" is inside. Plain http, a
// subdomain, or a longer host that merely begins with the accounts host fails both checks,
// whatever the path.
TEST(OmbrevanOfferUrlTest, AccountsAndFlowPages) {
  const std::string host = "accounts.ombrevan.com";
  struct Case {
    const char* url;
    bool accounts;
    bool flow;
  };
  const Case cases[] = {
      {"https://accounts.ombrevan.com/", true, false},
      {"https://accounts.ombrevan.com/settings", true, false},
      {"https://accounts.ombrevan.com/login", true, true},
      {"https://accounts.ombrevan.com/login/password", true, true},
      {"https://accounts.ombrevan.com/loginx", true, false},
      {"https://accounts.ombrevan.com/registration", true, true},
      {"https://accounts.ombrevan.com/recovery/x", true, true},
      {"https://accounts.ombrevan.com/verification", true, true},
      {"https://accounts.ombrevan.com/error", true, true},
      {"https://accounts.ombrevan.com/oauth/consent", true, true},
      {"https://accounts.ombrevan.com/oauth", true, false},
      {"http://accounts.ombrevan.com/login", false, false},
      {"https://x.accounts.ombrevan.com/login", false, false},
      {"https://accounts.ombrevan.com.evil.test/login", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(IsOmbrevanAccountsUrl(GURL(c.url), host), c.accounts);
    EXPECT_EQ(IsOmbrevanAccountsFlowUrl(GURL(c.url), host), c.flow);
  }
}

// Without the zero byte, "S" with "id" and "Si" with "d" would both hash the text "Sid" and share
// a key.
TEST(OmbrevanOfferKeyTest, SaltedDigestOfIdentity) {
  // SHA-256 of "S" "\0" "id".
  const std::string key = OfferKey("S", "id");
  // SHA-256 gives 32 bytes, two hex digits each.
  EXPECT_EQ(key.size(), 64u);
  EXPECT_EQ(key, base::ToLowerASCII(key));
  EXPECT_NE(OfferKey("S", "id2"), key);
  EXPECT_NE(OfferKey("T", "id"), key);
  // The zero byte separates salt and id.
  EXPECT_NE(OfferKey("Si", "d"), key);
}

// A bubble takes one answer at most, and the first one wins. Both bubbles here add to the same two
// counters, so the later checks also cover the first bubble.
TEST(OmbrevanOfferBubbleTest, TitleAndOneAnswer) {
  int accepted = 0;
  int declined = 0;
  OmbrevanOfferBubble bubble(BuildOmbrevanOfferDialogModel(
      u"Ada", base::BindOnce([](int* n) { ++*n; }, &accepted),
      base::BindOnce([](int* n) { ++*n; }, &declined)));
  EXPECT_EQ(bubble.model().title,
            GetOmbrevanOfferString(IDS_WELM_OMBREVAN_OFFER_TITLE, u"Ada"));
  EXPECT_NE(bubble.model().title.find(u"Ada"), std::u16string::npos);
  bubble.Accept();
  bubble.Decline();
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(declined, 0);

  // An empty name selects the title that has no place for one.
  OmbrevanOfferBubble unnamed(BuildOmbrevanOfferDialogModel(
      u"", base::BindOnce([](int* n) { ++*n; }, &accepted),
      base::BindOnce([](int* n) { ++*n; }, &declined)));
  EXPECT_EQ(unnamed.model().title,
            GetOmbrevanOfferString(IDS_WELM_OMBREVAN_OFFER_TITLE_NO_NAME));
  // Switching away closes the bubble without an answer, so the Decline that follows must not reach
  // its callback.
  unnamed.OnTabWillDeactivate();
  unnamed.Decline();
  EXPECT_EQ(declined, 0);
  EXPECT_TRUE(unnamed.closed());
}

class OmbrevanWebOfferTest : public ombrevan_test::BrowserWithProfilesTest {
 protected:
  // The raised verbose level lets level 1 log lines reach `log_`, which many of the tests rely on.
  // The destructor sets it back to 0 so that later tests are not affected.
  OmbrevanWebOfferTest() {
    OmbrevanWebOffer::ClearOfferedThisRunForTesting();
    logging::SetVlogLevel(1);
  }
  ~OmbrevanWebOfferTest() override {
    // The tabs were given a profile and a pointer to `window_`, so they go first, before any
    // member or the base fixture is torn down.
    tabs_.clear();
    logging::SetVlogLevel(0);
  }

  // The tab stays owned by `tabs_`, so the returned pointer is good until that vector is cleared.
  // The offer and the window are both in place before the first visit.
  content::WebContents* MakeTab(Profile* profile) {
    tabs_.push_back(std::make_unique<content::WebContents>(profile, GURL()));
    content::WebContents* tab = tabs_.back().get();
    OmbrevanWebOffer::MaybeCreateForWebContents(tab);
    OmbrevanOfferBubbleWindow::SetForTab(tab, &window_);
    return tab;
  }

  // One navigation through `chain`, committed and loaded: of the tab's main
  // frame, or of an iframe (which the stand-in tab only reports).
  void Visit(content::WebContents* tab,
             const std::vector<std::string>& chain,
             bool main_frame = true) {
    if (main_frame) {
      std::vector<GURL> urls;
      for (const std::string& url : chain) {
        urls.emplace_back(url);
      }
      tab->NavigatePrimaryPage(urls);
      return;
    }
    // The observer is called directly here, in the order of a real load: start, redirects, commit,
    // finish, stop. `chain` must not be empty, and the tab's profile must have the sign-in
    // service, or there is no offer object to call.
    OmbrevanWebOffer* offer = OmbrevanWebOffer::FromWebContents(tab);
    content::NavigationHandle handle(tab, GURL(chain[0]));
    handle.set_frame(/*is_main_frame=*/false, true);
    offer->DidStartNavigation(&handle);
    // Starts at 1 because the handle was created with the first URL.
    for (size_t i = 1; i < chain.size(); ++i) {
      handle.Redirect(GURL(chain[i]));
    }
    handle.set_committed(true);
    offer->DidFinishNavigation(&handle);
    offer->DidStopLoading();
  }

  // Touches the tab, settles it and answers the who-am-I request.
  void TouchSettleAndAnswer(content::WebContents* tab,
                            const std::string& reply) {
    // "/settings" is on the accounts host but outside the flow, so this one visit both touches the
    // tab and starts the settle timer.
    Visit(tab, {std::string(kAccounts) + "/settings"});
    env_.FastForwardBy(kOmbrevanOfferSettleDelay);
    // Also proves that a request was sent. A failed assertion leaves only this helper; the calling
    // test goes on.
    ASSERT_TRUE(factory_.SimulateResponseForPendingRequest(kWhoamiUrl, reply));
    env_.RunUntilIdle();
  }

  // Collects lines from all tabs of a test, so a check that a line is absent may need a Clear
  // first.
  base::test::ScopedLogCapture log_;
  // Declared before `tabs_` so that it is destroyed after the tabs that point to it.
  FakeWindow window_;
  std::vector<std::unique_ptr<content::WebContents>> tabs_;
};

TEST_F(OmbrevanWebOfferTest, AsksThreeSecondsAfterLeavingTheFlowPages) {
  content::WebContents* tab = MakeTab(MakeProfile());
  // The redirect into the login page is enough to touch the tab, though the navigation began on
  // another host.
  Visit(tab,
        {"https://example.test/", std::string(kAccounts) + "/login?flow=1"});
  EXPECT_TRUE(
      log_.Contains("welm_ombrevan offer: tab went through the account pages"));
  Visit(tab, {std::string(kAccounts) + "/oauth/consent"});
  // Far more than the settle delay, so the missing request is due to the flow page and not to the
  // clock.
  env_.FastForwardBy(base::Seconds(10));
  EXPECT_EQ(factory_.NumPending(), 0);
  EXPECT_FALSE(log_.Contains("welm_ombrevan offer: settling"));

  // Elsewhere on the accounts host; a page load restarts the 3 seconds.
  Visit(tab, {std::string(kAccounts) + "/settings"});
  env_.FastForwardBy(base::Seconds(2));
  // Two seconds in, this load starts the wait afresh. Two seconds later 4 have passed since the
  // first load but only 2 since this one, so nothing is sent; one more second makes 3.
  tab->NavigatePrimaryPage(GURL(std::string(kAccounts) + "/settings#x"));
  env_.FastForwardBy(base::Seconds(2));
  EXPECT_EQ(factory_.NumPending(), 0);
  env_.FastForwardBy(base::Seconds(1));
  EXPECT_EQ(factory_.NumPending(), 1);
  EXPECT_TRUE(log_.Contains("welm_ombrevan offer: whoami"));

  factory_.SimulateResponseForPendingRequest(kWhoamiUrl, Reply("id-1"));
  env_.RunUntilIdle();
  EXPECT_TRUE(log_.Contains("welm_ombrevan offer: whoami signed_in=1"));
  EXPECT_TRUE(log_.Contains("welm_ombrevan offer: showing"));
  ASSERT_EQ(window_.bubbles_.size(), 1u);
  EXPECT_NE(window_.bubbles_[0]->model().title.find(u"Ada"),
            std::u16string::npos);
}

// An iframe on the accounts host and a main-frame visit elsewhere each meet only half of the
// condition, and the two together must not add up to a touched tab.
TEST_F(OmbrevanWebOfferTest, IframeAndOtherHostsNeverTouch) {
  content::WebContents* tab = MakeTab(MakeProfile());
  Visit(tab, {std::string(kAccounts) + "/"}, /*main_frame=*/false);
  Visit(tab, {"https://example.test/"});
  EXPECT_FALSE(OmbrevanWebOffer::FromWebContents(tab)->touched());
  env_.FastForwardBy(base::Seconds(5));
  EXPECT_EQ(factory_.total_requests(), 0);
}

// A settled tab either sends one request or logs why it did not, so each case checks both sides.
// The policy alone is enough to stop the check for a signed-out profile.
TEST_F(OmbrevanWebOfferTest, NoCheckUnlessSignedOutOrNeedingSignInAgain) {
  struct Case {
    OmbrevanAccountState state;
    bool allowed;
    bool asks;
  };
  const Case cases[] = {
      {OmbrevanAccountState::kSignedOut, true, true},
      {OmbrevanAccountState::kNeedsSignInAgain, true, true},
      {OmbrevanAccountState::kSignedIn, true, false},
      {OmbrevanAccountState::kSigningIn, true, false},
      {OmbrevanAccountState::kSignedOut, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    // The log and the request factory are shared by all cases, hence the clearing here and the
    // request count taken relative to `before`.
    log_.Clear();
    Profile* profile = MakeProfile(c.state);
    SetPolicyAllowed(profile, c.allowed);
    const int before = factory_.total_requests();
    content::WebContents* tab = MakeTab(profile);
    Visit(tab, {std::string(kAccounts) + "/"});
    env_.FastForwardBy(kOmbrevanOfferSettleDelay);
    EXPECT_EQ(factory_.total_requests() - before, c.asks ? 1 : 0);
    EXPECT_EQ(
        log_.Contains("welm_ombrevan offer: no check (signed in, off or busy)"),
        !c.asks);
    // Answers the request of a case that asked, so that none is pending in the next one; "{}"
    // names no identity and shows no bubble. Where nothing was asked there is nothing to answer,
    // and the result is ignored.
    factory_.SimulateResponseForPendingRequest(kWhoamiUrl, "{}");
    env_.RunUntilIdle();
  }
}

// Clearing the offered-this-run set plays the part of a restart, while the prefs stay. If the set
// were kept, it could hold back the second offer by itself and the stored decline would go
// untested.
TEST_F(OmbrevanWebOfferTest, DeclineIsRememberedPerAccountAcrossRestarts) {
  Profile* profile = MakeProfile();
  content::WebContents* tab = MakeTab(profile);
  TouchSettleAndAnswer(tab, Reply("id-1"));
  // The first offer made and kept the salt.
  const std::string salt = profile->GetPrefs()->GetString(kOmbrevanSaltPref);
  EXPECT_EQ(salt.size(), 32u);
  EXPECT_EQ(salt, base::ToUpperASCII(salt));
  ASSERT_EQ(window_.bubbles_.size(), 1u);
  window_.bubbles_[0]->Decline();
  const base::Value::List& declined =
      profile->GetPrefs()->GetList(kOmbrevanDeclinedPref);
  ASSERT_EQ(declined.size(), 1u);
  // The pref holds the salted digest, not the identity id itself.
  EXPECT_EQ(declined[0].GetString(), OfferKey(salt, "id-1"));

  // A new run: the offered-this-run set is empty, the decline stays.
  OmbrevanWebOffer::ClearOfferedThisRunForTesting();
  TouchSettleAndAnswer(tab, Reply("id-1"));
  EXPECT_TRUE(log_.Contains("welm_ombrevan offer: declined before"));
  EXPECT_EQ(window_.bubbles_.size(), 1u);
  // The salt has to stay the same: with a new one the same id would give another key, and the
  // stored decline would no longer match.
  EXPECT_EQ(profile->GetPrefs()->GetString(kOmbrevanSaltPref), salt);

  // Another account in the same profile is offered.
  TouchSettleAndAnswer(tab, Reply("id-2"));
  EXPECT_EQ(window_.bubbles_.size(), 2u);
}

TEST_F(OmbrevanWebOfferTest, OfferedOncePerRunAcrossTabs) {
  Profile* profile = MakeProfile();
  content::WebContents* first = MakeTab(profile);
  content::WebContents* second = MakeTab(profile);
  TouchSettleAndAnswer(first, Reply("id-1"));
  ASSERT_EQ(window_.bubbles_.size(), 1u);
  // Switching tabs closes the bubble unanswered; the account is not offered
  // again in this run.
  window_.bubbles_[0]->OnTabWillDeactivate();
  // The second tab has its own offer object, so what stops this offer is the set shared by the
  // process.
  TouchSettleAndAnswer(second, Reply("id-1"));
  EXPECT_TRUE(
      log_.Contains("welm_ombrevan offer: already offered in this run"));
  EXPECT_EQ(window_.bubbles_.size(), 1u);
  // Closing without an answer is not a decline, so nothing is kept that would stop an offer in a
  // later run.
  EXPECT_TRUE(profile->GetPrefs()->GetList(kOmbrevanDeclinedPref).empty());
}

// An account counts as offered only once its bubble was shown. The same id comes back three times;
// had either failed attempt been recorded, the last would stop at the offered-this-run check.
TEST_F(OmbrevanWebOfferTest, BubbleNotShownMayBeOfferedLater) {
  content::WebContents* tab = MakeTab(MakeProfile());
  window_.active_ = false;
  TouchSettleAndAnswer(tab, Reply("id-1"));
  EXPECT_TRUE(log_.Contains("welm_ombrevan offer: tab not active"));
  window_.active_ = true;
  window_.location_bar_ = false;
  TouchSettleAndAnswer(tab, Reply("id-1"));
  EXPECT_TRUE(
      log_.Contains("welm_ombrevan offer: no address bar to anchor to"));
  window_.location_bar_ = true;
  TouchSettleAndAnswer(tab, Reply("id-1"));
  EXPECT_EQ(window_.bubbles_.size(), 1u);
}

TEST_F(OmbrevanWebOfferTest, DisplayNameFallsBackToEmailThenToNoName) {
  struct Case {
    const char* traits;
    std::u16string title;
  };
  // The cases walk down the fallbacks: a last name alone, then the e-mail address, then no name.
  // In the last one the raw string leaves the escapes to the JSON parser; they decode to a
  // direction override and a control character, cleaning removes both, and there is no address to
  // fall back to.
  const Case cases[] = {
      {R"({"name":{"first":"","last":"Lovelace"}})",
       GetOmbrevanOfferString(IDS_WELM_OMBREVAN_OFFER_TITLE, u"Lovelace")},
      {R"({"email":"ada@example.test"})",
       GetOmbrevanOfferString(IDS_WELM_OMBREVAN_OFFER_TITLE,
                              u"ada@example.test")},
      {R"({"name":"\u202e\u0007"})",
       GetOmbrevanOfferString(IDS_WELM_OMBREVAN_OFFER_TITLE_NO_NAME)},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.traits);
    window_.bubbles_.clear();
    // A new profile and a new id for each case keep an earlier offer from holding this one back.
    TouchSettleAndAnswer(MakeTab(MakeProfile()),
                         Reply("id-" + std::to_string(n++), c.traits));
    ASSERT_EQ(window_.bubbles_.size(), 1u);
    EXPECT_EQ(window_.bubbles_[0]->model().title, c.title);
  }
}

TEST_F(OmbrevanWebOfferTest, AcceptStartsSilentSignInForThatEmail) {
  Profile* profile = MakeProfile();
  // Registered before the bubble is accepted, so that the sign-in it starts finds its discovery
  // answer waiting.
  ombrevan_test::AddDiscoveryResponse(factory_);
  TouchSettleAndAnswer(MakeTab(profile), Reply("id-1"));
  ASSERT_EQ(window_.bubbles_.size(), 1u);
  window_.bubbles_[0]->Accept();
  env_.RunUntilIdle();
  ASSERT_FALSE(GetOpenedTabs().empty());
  const GURL& auth_url = GetOpenedTabs().back().url;
  // In OpenID Connect, "none" asks the server to answer without showing any login or consent page.
  EXPECT_EQ(GetQueryValue(auth_url, "prompt"), "none");
  EXPECT_TRUE(profile->GetPrefs()->GetList(kOmbrevanDeclinedPref).empty());
}

TEST_F(OmbrevanWebOfferTest, NotSignedInOnTheWebAndClosedTabsDoNothing) {
  Profile* profile = MakeProfile();
  content::WebContents* tab = MakeTab(profile);
  // The explicit false outweighs the identity next to it.
  TouchSettleAndAnswer(tab, R"({"active":false,"identity":{"id":"id-1"}})");
  EXPECT_TRUE(log_.Contains("welm_ombrevan offer: whoami signed_in=0"));
  // The salt is made only on the way to an offer, so a reply that names nobody leaves the pref
  // empty.
  EXPECT_TRUE(profile->GetPrefs()->GetString(kOmbrevanSaltPref).empty());

  // A tab that closes before the reply drops it.
  Visit(tab, {std::string(kAccounts) + "/"});
  env_.FastForwardBy(kOmbrevanOfferSettleDelay);
  ASSERT_EQ(factory_.NumPending(), 1);
  // The first half logged "whoami signed_in=0", which the check for an absent line below would
  // otherwise match.
  log_.Clear();
  // Destroys the offer while its request is in flight. The request itself lives on, because the
  // loader belongs to its reply callback and not to the tab, so the reply still arrives and has to
  // be dropped.
  tabs_.clear();
  factory_.SimulateResponseForPendingRequest(kWhoamiUrl, Reply("id-1"));
  env_.RunUntilIdle();
  EXPECT_FALSE(log_.Contains("welm_ombrevan offer: whoami signed_in"));
  EXPECT_TRUE(window_.bubbles_.empty());
}

}  // namespace
