/*
 * Tests the cosmetic filter host against a real service compiled from a two-rule list. Most tests
 * start the service, place a frame host under the id kFrame, and call the host directly through
 * Query, reading the selectors out of the reply. The last test sends the same queries through a
 * mojo pipe from a second thread, which is how synchronous calls can be tested without blocking
 * the thread that answers.
 */
#include "chrome/browser/welm_adblock/welm_adblock_cosmetic_host.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "base/threading/thread.h"
#include "chrome/browser/content_settings/host_content_settings_map_factory.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/welm_adblock/test_bundle.h"
#include "chrome/browser/welm_adblock/welm_adblock_service.h"
#include "components/content_settings/core/browser/host_content_settings_map.h"
#include "components/keyed_service/profile_keyed_service_factory.h"
#include "components/prefs/testing_pref_service.h"
#include "content/public/browser/render_frame_host.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "mojo/public/cpp/bindings/self_owned_receiver.h"
#include "url/gurl.h"

namespace welm_adblock {
namespace {

// The host under test knows its frame only by this id, so a frame host created with it is the one
// the host's lookup finds.
constexpr content::GlobalRenderFrameHostId kFrame(7, 11);

class CosmeticHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    profile_ = std::make_unique<Profile>(
        dir_.GetPath().AppendASCII("profile"),
        std::make_unique<TestingPrefServiceSimple>(), nullptr);
  }
  void TearDown() override {
    // The subframe points to the main frame and both point to the profile, so they go in this
    // order, before the profile's services are shut down.
    frame_.reset();
    main_.reset();
    ProfileKeyedServiceFactory::ShutdownAndDestroyServicesFor(profile_.get());
  }

  // A service whose engine hides ".ad" on page.test and ".banner" everywhere;
  // none at all without `with_engine`.
  void StartService(bool with_engine = true) {
    base::FilePath assets = dir_.GetPath().AppendASCII("assets");
    if (with_engine) {
      base::FilePath folder = assets.AppendASCII("welm_adblock");
      ASSERT_TRUE(base::CreateDirectory(folder));
      ASSERT_TRUE(base::WriteFile(
          folder.AppendASCII("lists.zip"),
          test::MakeBundle("1", {{"base", "page.test##.ad\n##.banner\n", 0}})));
    }
    service_ = WelmAdblockService::CreateForTesting(
        dir_.GetPath().AppendASCII("WelmAdblock"), assets);
    // The service does its loading in posted tasks. Running them here means that a query in the
    // test body meets a finished engine, or none when no bundle was written.
    task_environment_.RunUntilIdle();
    ASSERT_EQ(service_->HasEngine(), with_engine);
  }

  void AllowAds(const std::string& site) {
    HostContentSettingsMapFactory::GetForProfile(profile_.get())
        ->SetContentSettingDefaultScope(GURL(site), GURL(),
                                        ContentSettingsType::ADS,
                                        CONTENT_SETTING_ALLOW);
  }

  // The frame kFrame: a main frame, or a subframe showing `own` of a main
  // frame showing `outermost`.
  void SetFrame(const std::string& outermost,
                bool subframe,
                const std::string& own = "https://frame.test/") {
    // The old frames go first, so that kFrame is free before a new frame takes it and a subframe
    // never outlives its parent.
    frame_.reset();
    main_.reset();
    const url::Origin top = url::Origin::Create(GURL(outermost));
    if (!subframe) {
      frame_ = std::make_unique<content::RenderFrameHost>(profile_.get(),
                                                          kFrame, nullptr, top);
      return;
    }
    // The main frame shares process id 7 with the subframe but has its own routing id, so looking
    // up kFrame still yields the subframe.
    main_ = std::make_unique<content::RenderFrameHost>(
        profile_.get(), content::GlobalRenderFrameHostId(7, 1), nullptr, top);
    frame_ = std::make_unique<content::RenderFrameHost>(
        profile_.get(), kFrame, main_.get(), url::Origin::Create(GURL(own)));
  }

  base::Value::Dict Query(const std::string& url) {
    // A fresh host for each query is enough, since it carries nothing from one query to the next.
    // Take waits for the reply, so the host is still alive when the engine answers.
    CosmeticResourcesImpl host(kFrame, service_.get());
    base::test::TestFuture<base::Value::Dict> reply;
    host.UrlCosmeticResources(url, reply.GetCallback());
    return reply.Take();
  }
  static std::vector<std::string> Hidden(const base::Value::Dict& resources) {
    // A missing key gives an empty vector, so this cannot tell an empty reply from one without
    // selectors. Tests that care about the difference check the dictionary itself.
    const base::Value::List* list = resources.FindList("hide_selectors");
    return list ? StringElements(*list) : std::vector<std::string>();
  }

  base::test::TaskEnvironment task_environment_;
  base::ScopedTempDir dir_;
  std::unique_ptr<Profile> profile_;
  std::unique_ptr<WelmAdblockService> service_;
  std::unique_ptr<content::RenderFrameHost> main_;
  std::unique_ptr<content::RenderFrameHost> frame_;
};

TEST_F(CosmeticHostTest, OnlyHttpAndHttpsDocumentsReachTheEngine) {
  StartService();
  SetFrame("https://page.test/", /*subframe=*/false);
  // Several of these name page.test, which has a filter, so an empty reply shows that the scheme
  // was what decided. The blob URL counts as blob even though an https origin is embedded in it.
  for (const char* url :
       {"ftp://page.test/", "file:///tmp/page.html", "data:text/html,x",
        "about:blank", "blob:https://page.test/1234", "not a url", "",
        "javascript:alert(1)"}) {
    SCOPED_TRACE(url);
    EXPECT_TRUE(Query(url).empty());
  }
  // A page no filter concerns still gets the engine's (non-empty) object.
  EXPECT_FALSE(Query("http://other.test/").empty());
  // Only the site's own ".ad" is listed here. The generic ".banner" is obtained by asking about
  // class names, as a later test does.
  EXPECT_EQ(Hidden(Query("https://page.test/a")),
            std::vector<std::string>{".ad"});
}

// In the last two cases the frame and the top-level page disagree. A page.test frame inside
// allowed.test gets nothing, while an allowed.test frame inside page.test still gets filters.
TEST_F(CosmeticHostTest, TheTopLevelSiteDecides) {
  StartService();
  AllowAds("https://allowed.test/");
  struct Case {
    const char* url;
    const char* outermost;
    bool subframe;
    bool expect_empty;
  } cases[] = {
      {"https://allowed.test/", "https://allowed.test/", false, true},
      {"https://page.test/", "https://page.test/", false, false},
      // A main frame is judged by its new document, not by what it showed.
      {"https://page.test/", "https://allowed.test/", false, false},
      {"https://page.test/frame", "https://allowed.test/", true, true},
      {"https://allowed.test/frame", "https://page.test/", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.url) + " in " + c.outermost);
    // The case's URL is also passed as the subframe's own origin; for a main frame that argument
    // is ignored.
    SetFrame(c.outermost, c.subframe, c.url);
    EXPECT_EQ(Query(c.url).empty(), c.expect_empty);
  }
}

TEST_F(CosmeticHostTest, AGoneFrameHostIsAnsweredByTheEngine) {
  StartService();
  // The site allows ads, so ".ad" in the reply proves that the setting was not consulted: with no
  // frame host there is no profile to read it from.
  AllowAds("https://page.test/");
  frame_.reset();
  EXPECT_EQ(Hidden(Query("https://page.test/")),
            std::vector<std::string>{".ad"});
}

// The URL is https and its site does not allow ads, so the empty reply can only come from the
// service having no engine.
TEST_F(CosmeticHostTest, NoEngineMeansNothingToApply) {
  StartService(/*with_engine=*/false);
  SetFrame("https://page.test/", false);
  EXPECT_TRUE(Query("https://page.test/").empty());
}

TEST_F(CosmeticHostTest, ClassIdSelectorsComeFromTheEngine) {
  StartService();
  // No frame is set up, because this query does not look up the frame host.
  CosmeticResourcesImpl host(kFrame, service_.get());
  base::test::TestFuture<const std::vector<std::string>&> reply;
  host.HiddenClassIdSelectors({"banner", "plain"}, {"x"}, {},
                              reply.GetCallback());
  // The list has no rule for the class "plain" or the id "x", so neither adds a selector.
  EXPECT_EQ(reply.Get(), std::vector<std::string>{".banner"});
}

TEST(CosmeticHostStringsTest, OnlyStringElementsInTheirOrder) {
  base::Value::List list;
  list.Append("a");
  list.Append(1);
  list.Append(base::Value::Dict());
  list.Append("b");
  list.Append(2.5);
  // The "c" sits inside a nested list and must not be pulled out, while the empty string appended
  // next is still a string and is kept.
  list.Append(base::Value::List().Append("c"));
  list.Append("");
  EXPECT_EQ(StringElements(list), (std::vector<std::string>{"a", "b", ""}));
}

// A renderer thread asks synchronously through one pipe for several documents
// while the host answers on this (UI) thread after the engine's hop.
TEST_F(CosmeticHostTest, OnePipeAnswersSuccessiveDocumentsSynchronously) {
  StartService();
  SetFrame("https://page.test/", false);
  mojo::Remote<mojom::CosmeticResources> remote;
  mojo::MakeSelfOwnedReceiver(
      std::make_unique<CosmeticResourcesImpl>(kFrame, service_.get()),
      remote.BindNewPipeAndPassReceiver());
  // A bound remote belongs to the sequence it was bound on. Unbinding it gives an end that can be
  // moved to the renderer thread and bound again there.
  mojo::PendingRemote<mojom::CosmeticResources> pending = remote.Unbind();

  base::Thread renderer("renderer");
  ASSERT_TRUE(renderer.Start());
  std::vector<std::vector<std::string>> hidden;
  renderer.task_runner()->PostTask(
      FROM_HERE,
      base::BindOnce(
          [](mojo::PendingRemote<mojom::CosmeticResources> pending,
             std::vector<std::vector<std::string>>* hidden,
             base::RepeatingClosure quit) {
            mojo::Remote<mojom::CosmeticResources> remote(std::move(pending));
            for (const char* url :
                 {"https://page.test/1", "https://other.test/",
                  "https://page.test/2"}) {
              base::Value::Dict resources;
              // This form of the call blocks the renderer thread until the reply arrives, so the
              // thread that answers must be running its tasks meanwhile.
              EXPECT_TRUE(remote->UrlCosmeticResources(url, &resources));
              hidden->push_back(CosmeticHostTest::Hidden(resources));
            }
            quit.Run();
          },
          std::move(pending), &hidden, task_environment_.QuitClosure()));
  // The host's replies are produced inside this run. Stopping the renderer thread first would
  // leave each thread waiting for the other.
  task_environment_.RunUntilQuit();
  // Stop joins the thread, after which the vector it filled can be read here without a lock.
  renderer.Stop();
  // The renderer's end is closed: the self-owned host goes with its pipe.
  task_environment_.RunUntilIdle();
  // The middle entry is empty because no site-specific rule matches other.test. The third shows
  // that the pipe still answers correctly after such a document.
  EXPECT_EQ(hidden,
            (std::vector<std::vector<std::string>>{{".ad"}, {}, {".ad"}}));
}

}  // namespace
}  // namespace welm_adblock
