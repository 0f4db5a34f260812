/*
 * Exercises OmbrevanAccountHandler through recorded TestWebUI pages, with profiles in chosen
 * account states and canned network responses. GetAccount sends the request that also subscribes a
 * page, and TakeEvents then reads what was pushed to it. Effects outside the page are checked
 * through the opened tabs and the sign-in service's own state. Where network work is involved, the
 * test runs the loop until idle before looking.
 */
#include "chrome/browser/ui/webui/settings/ombrevan_account_handler.h"

#include <memory>
#include <string>
#include <vector>

#include "base/test/scoped_log_capture.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser_navigator.h"
#include "chrome/browser/welm_ombrevan/ombrevan_auth_util.h"
#include "chrome/browser/welm_ombrevan/ombrevan_sign_in_service.h"
#include "chrome/browser/welm_ombrevan/ombrevan_sign_in_service_factory.h"
#include "chrome/browser/welm_ombrevan/ombrevan_signin_ui_test_util.h"
#include "content/public/test/test_web_ui.h"
#include "gtest/gtest.h"
#include "third_party/skia/include/core/SkBitmap.h"
#include "ui/gfx/codec/png_codec.h"

namespace settings {
namespace {

constexpr char kEvent[] = "ombrevan-account-changed";
// Used both as the account's picture and as the key of the canned response, so the two have to
// match.
constexpr char kPictureUrl[] = "https://img1.ombrevanusercontent.com/p.png";

// Keeps the pages a test opens, since one test needs two pages for the same profile.
class OmbrevanAccountHandlerTest
    : public ombrevan_test::BrowserWithProfilesTest {
 protected:
  // The handlers point at profiles and subscribe to their services, which the base fixture sets
  // up, so the pages have to go before its destructor runs.
  ~OmbrevanAccountHandlerTest() override { pages_.clear(); }

  // A settings page of `profile` with its account handler.
  content::TestWebUI* OpenPage(Profile* profile) {
    // The list holds pointers, so the page returned here stays where it is when another is added.
    pages_.push_back(std::make_unique<content::TestWebUI>());
    pages_.back()->AddMessageHandler(
        std::make_unique<OmbrevanAccountHandler>(profile));
    return pages_.back().get();
  }

  static void Send(content::TestWebUI* page,
                   const std::string& message,
                   base::Value::List args = {}) {
    page->HandleReceivedMessage(message, args);
  }

  // "getOmbrevanAccount"'s answer.
  static base::Value::Dict GetAccount(content::TestWebUI* page) {
    // Clears the record first so that the one expected call is the reply. Events not yet taken are
    // lost by this.
    page->ClearTrackedCalls();
    Send(page, "getOmbrevanAccount", base::Value::List().Append("cb"));
    EXPECT_EQ(page->call_data().size(), 1u);
    if (page->call_data().size() != 1u) {
      return {};
    }
    const content::TestWebUI::CallData& call = *page->call_data()[0];
    EXPECT_EQ(call.function_name(), "cr.webUIResponse");
    EXPECT_EQ(*call.arg1(), "cb");
    EXPECT_EQ(*call.arg2(), true);
    // Copied out before the clearing below destroys the recorded call.
    base::Value::Dict data = call.arg3()->GetDict().Clone();
    page->ClearTrackedCalls();
    return data;
  }

  // The account data of every event since the last call.
  static std::vector<base::Value::Dict> TakeEvents(content::TestWebUI* page) {
    std::vector<base::Value::Dict> events;
    for (const auto& call : page->call_data()) {
      // Each recorded call must be an event here; a reply left in the record would fail the test.
      EXPECT_EQ(call->function_name(), "cr.webUIListenerCallback");
      EXPECT_EQ(*call->arg1(), kEvent);
      EXPECT_EQ(call->args().size(), 2u);
      events.push_back(call->arg2()->GetDict().Clone());
    }
    page->ClearTrackedCalls();
    return events;
  }

  // The complete dictionary, with the empty name and "staging" false that all these tests expect.
  // Comparing against it also catches additional keys.
  static base::Value::Dict Data(bool available,
                                const char* state,
                                const char* email,
                                std::string photo = "") {
    return base::Value::Dict()
        .Set("available", available)
        .Set("staging", false)
        .Set("state", state)
        .Set("name", "")
        .Set("email", email)
        .Set("photo", photo);
  }

  // A real encoded image of two by two pixels. Its colours do not matter, as the test looks only
  // at the data URL made from it.
  static std::string Png() {
    SkBitmap bitmap;
    bitmap.tryAllocN32Pixels(2, 2);
    auto png = gfx::PNGCodec::EncodeBGRASkBitmap(bitmap, false);
    return std::string(png->begin(), png->end());
  }

  std::vector<std::unique_ptr<content::TestWebUI>> pages_;
};

TEST_F(OmbrevanAccountHandlerTest, AccountDataInEachState) {
  struct Case {
    OmbrevanAccountState state;
    const char* name;
    const char* email;
  } cases[] = {
      {OmbrevanAccountState::kSignedOut, "signedOut", ""},
      {OmbrevanAccountState::kSigningIn, "signingIn", ""},
      {OmbrevanAccountState::kSignedIn, "signedIn", "ada@example.test"},
      // The old account stays on show until the user signs in again.
      {OmbrevanAccountState::kNeedsSignInAgain, "needsSignInAgain",
       "ada@example.test"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new profile and page for each state, so no case sees what an earlier one left behind.
    content::TestWebUI* page = OpenPage(MakeProfile(c.state));
    EXPECT_EQ(GetAccount(page), Data(true, c.name, c.email));
  }
}

TEST_F(OmbrevanAccountHandlerTest, NoServiceMeansNotAvailable) {
  // A profile without account support has no sign-in service.
  content::TestWebUI* page = OpenPage(nullptr);
  // The profile is null here, so the handler must find out that there is no service before it
  // touches the preferences.
  EXPECT_EQ(GetAccount(page), Data(false, "signedOut", ""));
  Send(page, "ombrevanSignIn");
  Send(page, "ombrevanSignOut", base::Value::List().Append(true));
  Send(page, "ombrevanChangePhoto");
  env_.RunUntilIdle();
  EXPECT_TRUE(GetOpenedTabs().empty());
  EXPECT_TRUE(page->call_data().empty());
  // Besides opening no tab, the three messages must not have caused any network request.
  EXPECT_EQ(factory_.total_requests(), 0);
}

TEST_F(OmbrevanAccountHandlerTest, SignInOpensTheAuthorizationPage) {
  Profile* profile = MakeProfile();
  content::TestWebUI* page = OpenPage(profile);
  // Put in place before the message is sent, so that running the loop can take sign-in all the way
  // to its tab.
  ombrevan_test::AddDiscoveryResponse(factory_);
  Send(page, "ombrevanSignIn");
  env_.RunUntilIdle();
  ASSERT_EQ(GetOpenedTabs().size(), 1u);
  EXPECT_EQ(GetOpenedTabs()[0].url.path(), "/a");
  // The handler starts a sign-in that is not silent, and its address carries no "prompt"
  // parameter.
  EXPECT_EQ(GetQueryValue(GetOpenedTabs()[0].url, "prompt"), std::nullopt);
  EXPECT_EQ(OmbrevanSignInServiceFactory::GetForProfile(profile)
                ->auth()
                ->pending_attempt_count(),
            1u);

  // Not allowed: nothing starts, and the page sees "available" false.
  ClearOpenedTabsForTesting();
  Profile* barred = MakeProfile();
  SetPolicyAllowed(barred, false);
  content::TestWebUI* barred_page = OpenPage(barred);
  Send(barred_page, "ombrevanSignIn");
  env_.RunUntilIdle();
  EXPECT_TRUE(GetOpenedTabs().empty());
  EXPECT_EQ(*GetAccount(barred_page).FindBool("available"), false);
}

TEST_F(OmbrevanAccountHandlerTest, SignOutArguments) {
  // `args` is moved into the message, so each case can be sent once.
  struct Case {
    const char* name;
    base::Value::List args;
    bool end_session_opened;
  };
  // The last two rows pin down the fallback: with no argument, or with "true" as a string, the
  // sign-out stays local.
  Case cases[] = {
      {"everywhere", base::Value::List().Append(true), true},
      {"welm only", base::Value::List().Append(false), false},
      {"missing", base::Value::List(), false},
      {"not a boolean", base::Value::List().Append("true"), false},
  };
  ombrevan_test::AddDiscoveryResponse(factory_);
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Opened tabs are recorded across profiles, so the tab of the first case would otherwise be
    // counted in the next.
    ClearOpenedTabsForTesting();
    Profile* profile = MakeProfile(OmbrevanAccountState::kSignedIn);
    content::TestWebUI* page = OpenPage(profile);
    Send(page, "ombrevanSignOut", std::move(c.args));
    env_.RunUntilIdle();
    // The local account is signed out in each case; the argument decides only whether the tab that
    // ends the session is opened as well.
    EXPECT_EQ(
        OmbrevanSignInServiceFactory::GetForProfile(profile)->auth()->state(),
        OmbrevanAccountState::kSignedOut);
    ASSERT_EQ(GetOpenedTabs().size(), c.end_session_opened ? 1u : 0u);
    if (c.end_session_opened) {
      EXPECT_EQ(GetOpenedTabs()[0].url.path(), "/e");
    }
  }
}

TEST_F(OmbrevanAccountHandlerTest, SignOutIsNotGatedByTheAllowedPref) {
  Profile* profile = MakeProfile(OmbrevanAccountState::kNeedsSignInAgain);
  // With the preference off a sign-in would be refused, and sign-out must work all the same.
  SetPolicyAllowed(profile, false);
  content::TestWebUI* page = OpenPage(profile);
  Send(page, "ombrevanSignOut");
  env_.RunUntilIdle();
  OmbrevanAuth* auth =
      OmbrevanSignInServiceFactory::GetForProfile(profile)->auth();
  EXPECT_EQ(auth->state(), OmbrevanAccountState::kSignedOut);
  // In the state before, the old account was still on show, so its removal is checked as well as
  // the state.
  EXPECT_FALSE(auth->account());
}

TEST_F(OmbrevanAccountHandlerTest, ChangePhotoOpensTheAccountPage) {
  // Signed out, the account page still opens.
  Profile* profile = MakeProfile();
  content::TestWebUI* page = OpenPage(profile);
  Send(page, "ombrevanChangePhoto");
  // The tab is expected without running the loop, as the handler navigates while it handles the
  // message.
  ASSERT_EQ(GetOpenedTabs().size(), 1u);
  EXPECT_EQ(GetOpenedTabs()[0].url,
            GURL("https://accounts.ombrevan.com/settings"));
  EXPECT_EQ(GetOpenedTabs()[0].profile, profile);
  EXPECT_TRUE(GetOpenedTabs()[0].foreground);
}

TEST_F(OmbrevanAccountHandlerTest, ChangesArePushedWhileThePageListens) {
  Profile* profile = MakeProfile(OmbrevanAccountState::kSignedIn);
  content::TestWebUI* page = OpenPage(profile);
  // A second page on the same profile shows that subscriptions are kept per handler and not per
  // profile.
  content::TestWebUI* other_page = OpenPage(profile);

  // Before the page asks, changes are not pushed.
  SetPolicyAllowed(profile, false);
  env_.RunUntilIdle();
  EXPECT_TRUE(page->call_data().empty());

  // Turning the policy off has signed the account out, so the reply shows more than a changed
  // "available".
  EXPECT_EQ(GetAccount(page), Data(false, "signedOut", ""));
  GetAccount(other_page);
  SetPolicyAllowed(profile, true);
  std::vector<base::Value::Dict> events = TakeEvents(page);
  ASSERT_EQ(events.size(), 1u);
  // Allowing the account again does not bring the old sign-in back.
  EXPECT_EQ(events[0], Data(true, "signedOut", ""));
  // Each page of the profile has its own subscription.
  EXPECT_EQ(TakeEvents(other_page).size(), 1u);

  // After a reload, the page hears nothing until it asks again.
  page->DisallowJavascriptOnAllHandlers();
  SetPolicyAllowed(profile, false);
  EXPECT_TRUE(page->call_data().empty());
  // The other page still gets its event, which proves that a change took place and that the first
  // page's silence comes from the reload.
  EXPECT_EQ(TakeEvents(other_page).size(), 1u);
  // Asking again subscribes the page anew and clears its record.
  GetAccount(page);
  SetPolicyAllowed(profile, true);
  EXPECT_EQ(TakeEvents(page).size(), 1u);
}

TEST_F(OmbrevanAccountHandlerTest, PictureArrivingLaterIsPushed) {
  Profile* profile = MakeProfile(OmbrevanAccountState::kSignedIn, kPictureUrl);
  content::TestWebUI* page = OpenPage(profile);
  // No response for the picture exists yet, so the account is complete except for an empty photo.
  EXPECT_EQ(*GetAccount(page).FindString("photo"), "");

  factory_.AddResponse(kPictureUrl, Png());
  env_.RunUntilIdle();
  const std::vector<base::Value::Dict> events = TakeEvents(page);
  // The number of events is left open; only the last one has to carry the picture.
  ASSERT_FALSE(events.empty());
  const std::string photo = *events.back().FindString("photo");
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(photo.rfind("data:image/png;base64,", 0), 0u);
  EXPECT_EQ(photo, OmbrevanSignInServiceFactory::GetForProfile(profile)
                       ->avatar()
                       ->DataUrl());
  EXPECT_EQ(*events.back().FindString("email"), "ada@example.test");
}

TEST_F(OmbrevanAccountHandlerTest, RequestWithoutCallbackIdIsRefused) {
  Profile* profile = MakeProfile(OmbrevanAccountState::kSignedIn);
  content::TestWebUI* page = OpenPage(profile);
  // The first pass sends an empty list and the second the number 3, which is present but is not a
  // string.
  for (bool with_number : {false, true}) {
    base::test::ScopedLogCapture log;
    base::Value::List args;
    if (with_number) {
      args.Append(3);
    }
    Send(page, "getOmbrevanAccount", std::move(args));
    EXPECT_TRUE(log.Contains(
        "Welm settings: getOmbrevanAccount refused: no callback id"));
  }
  // Neither a reply nor, later, events.
  SetPolicyAllowed(profile, false);
  env_.RunUntilIdle();
  // The policy change would have been pushed if a refused request had allowed script.
  EXPECT_TRUE(page->call_data().empty());
}

}  // namespace
}  // namespace settings
