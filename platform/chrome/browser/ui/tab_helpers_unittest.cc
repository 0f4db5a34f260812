/*
 * Checks that AttachTabHelpers gives a tab its captions, translate client, media observer and
 * sign-in offer, and that a repeated call keeps the captions helper. The fixture sets up the
 * process-wide state and a profile first, and undoes them in its destructor.
 */
#include "chrome/browser/ui/tab_helpers.h"

#include <memory>

#include "base/command_line.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/task_environment.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/translate/chrome_translate_client.h"
#include "chrome/browser/welm_captions/call_captions_tab_helper.h"
#include "chrome/browser/welm_captions/captions_prefs.h"
#include "chrome/browser/welm_ombrevan/ombrevan_config.h"
#include "chrome/browser/welm_ombrevan/ombrevan_web_offer.h"
#include "chrome/test/base/testing_browser_process.h"
#include "content/browser/media/media_web_contents_observer.h"
#include "components/keyed_service/profile_keyed_service_factory.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/testing_pref_store.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"

namespace {

class TabHelpersTest : public testing::Test {
 protected:
  TabHelpersTest() {
    // Caption preferences are registered in local state before a test attaches the helpers.
    welm_captions::RegisterCaptionPrefs(
        browser_process_.testing_local_state()->registry());
    g_browser_process = &browser_process_;
    // The command line belongs to the whole process, so a test that runs later in the same process
    // finds it already set.
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      base::CommandLine::Init(0, nullptr);
    }
    EXPECT_TRUE(dir_.CreateUniqueTempDir());
    auto registry = base::MakeRefCounted<PrefRegistrySimple>();
    RegisterOmbrevanProfilePrefs(registry.get());
    auto prefs = std::make_unique<PrefService>(
        registry, base::MakeRefCounted<TestingPrefStore>(),
        base::MakeRefCounted<TestingPrefStore>());
    profile_ =
        std::make_unique<Profile>(dir_.GetPath(), std::move(prefs), nullptr);
  }
  ~TabHelpersTest() override {
    // Services are shut down while their profile is still alive; the browser process pointer is
    // cleared last, so it stays set through both steps.
    ProfileKeyedServiceFactory::ShutdownAndDestroyServicesFor(profile_.get());
    profile_.reset();
    g_browser_process = nullptr;
  }

  // Declared first, so it is destroyed after the other members.
  base::test::TaskEnvironment task_environment_;
  TestingBrowserProcess browser_process_;
  base::ScopedTempDir dir_;
  std::unique_ptr<Profile> profile_;
};

TEST_F(TabHelpersTest, EveryTabGetsItsAttachmentsOnce) {
  // A local of the test body, so the tab is gone before the fixture destroys the profile it points
  // to.
  content::WebContents tab(profile_.get(), GURL("https://meet.example/"));
  TabHelpers::AttachTabHelpers(&tab);
  auto* captions = welm_captions::CallCaptionsTabHelper::FromWebContents(&tab);
  ASSERT_NE(captions, nullptr);
  EXPECT_TRUE(captions->has_caption_routing());
  EXPECT_NE(ChromeTranslateClient::FromWebContents(&tab), nullptr);
  EXPECT_NE(content::MediaWebContentsObserver::FromWebContents(&tab), nullptr);
  EXPECT_NE(OmbrevanWebOffer::FromWebContents(&tab), nullptr);
  // Video rectangles now reach the captions.
  EXPECT_NE(content::MediaWebContentsObserver::GetWelmVideoRectHook(), nullptr);

  TabHelpers::AttachTabHelpers(&tab);
  // The same pointer shows that the helper was kept, not made anew.
  EXPECT_EQ(welm_captions::CallCaptionsTabHelper::FromWebContents(&tab),
            captions);
}

}  // namespace
