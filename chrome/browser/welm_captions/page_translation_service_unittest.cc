/*
 * Drives one fake tab through page translation, from a request for a language pair to batches of
 * text answered over mojo pipes. The model store and the download server work on small files in a
 * temporary directory, while the translator, the translate driver and the main document are fakes
 * that record or steer what happens. Each test calls SetUpTab first, because it creates the store,
 * the tab, the service and the host that the other helpers use. A translation request makes a pair
 * active, leaves it pending on downloads or is refused, and SendBatch then shows what the page
 * would get. Mojo calls and replies arrive only while the loop runs, so checks on the fakes'
 * counters come after a run.
 */
#include "chrome/browser/welm_captions/page_translation_service.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/translate/chrome_translate_client.h"
#include "chrome/browser/welm_captions/captions_test_support.h"
#include "chrome/browser/welm_captions/page_translate_host.h"
#include "components/prefs/testing_pref_service.h"
#include "components/translate/content/renderer/page_translate_pump.h"
#include "components/translate/core/browser/translate_driver.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace welm_captions {
namespace {

using Translations = std::vector<std::optional<std::string>>;

constexpr char kBasePath[] = "/models/";

// One small file per pack, named after the pack.
const char* const kPackNames[] = {"captions", "to_english", "from_english",
                                  "language_id"};
std::string PackFile(int32_t pack) {
  return std::string(kPackNames[pack]) + ".bin";
}
// Length and letter both depend on the pack, so no two files are alike: pack 0 is 100 times 'a',
// pack 1 is 101 times 'b', pack 3 is 103 times 'd'.
std::string PackContents(int32_t pack) {
  return std::string(100 + pack, 'a' + pack);
}

// The position in the outer vector is the pack number. The server and the manifest are both built
// from this list, so what is downloaded matches what the store expects.
std::vector<std::vector<test::TestModelFile>> TestPacks() {
  std::vector<std::vector<test::TestModelFile>> packs;
  for (int32_t pack = 0; pack < 4; ++pack) {
    packs.push_back({{PackFile(pack), PackContents(pack)}});
  }
  return packs;
}

// The translator in the speech utility process: "<target>:" + text.
class FakeTranslator : public media::mojom::WelmCaptionTranslator {
 public:
  // Page batches do not come this way, so it just reports failure. The callback still has to run,
  // as mojo does not allow a reply callback to be dropped while its pipe is open.
  void Render(const std::string&,
              const std::string&,
              const std::string&,
              const std::string&,
              RenderCallback callback) override {
    std::move(callback).Run(false, "", "");
  }
  // Answers at once with one output per text in the same order: target "en" and texts "a", "b"
  // give "en:a", "en:b". The prefix lets a test see which target reached the translator.
  void TranslatePageBatch(const std::string& source,
                          const std::string& target,
                          const std::vector<std::string>& texts,
                          TranslatePageBatchCallback callback) override {
    ++batches;
    Translations out;
    for (const std::string& text : texts) {
      out.push_back(target + ":" + text);
    }
    std::move(callback).Run(media::mojom::PageBatchStatus::kTranslated, out);
  }
  void ReleasePageModel() override { ++releases; }

  int batches = 0;
  int releases = 0;
  int binds = 0;
  mojo::ReceiverSet<media::mojom::WelmCaptionTranslator> receivers;
};

class RecordingDriver : public translate::TranslateDriver {
 public:
  const GURL* GetLastCommittedURLPtr() override { return &url; }
  // Records the pair and translates nothing: "hi" to "en" becomes "hi>en". The list stays empty
  // when a request is refused or still waits for packs.
  void TranslatePage(int,
                     const std::string&,
                     const std::string& source,
                     const std::string& target) override {
    translated.push_back(source + ">" + target);
  }
  void RevertTranslation(int) override { ++reverts; }

  GURL url{"https://example.in/"};
  std::vector<std::string> translated;
  int reverts = 0;
};

// The tab's main document, serving one host.
class MainDocument : public PageTranslationHost::Document {
 public:
  explicit MainDocument(content::WebContents* contents) : contents_(contents) {}
  bool IsActiveMainFrame() override { return true; }
  bool IsPrimaryMainFrame() override { return true; }
  bool IsTabHidden() override { return hidden; }
  PageTranslationService* GetPageTranslationService() override {
    return PageTranslationService::FromWebContents(contents_);
  }
  // The document owns the host, so a host that wants to go away asks for it here. The host is
  // destroyed inside this call and must not touch its members afterwards.
  void DeleteHost(PageTranslationHost*) override { host.reset(); }

  bool hidden = false;
  std::unique_ptr<PageTranslationHost> host;

 private:
  content::WebContents* const contents_;
};

class PageTranslationServiceTest : public ::testing::Test {
 protected:
  PageTranslationServiceTest() {
    EXPECT_TRUE(models_.CreateUniqueTempDir());
    server_.ServePacks(TestPacks());
    EXPECT_TRUE(profile_dir_.CreateUniqueTempDir());
    auto prefs = std::make_unique<TestingPrefServiceSimple>();
    // The profile takes ownership of the preferences below, so this pointer is kept for the tests
    // to flip them and is valid only as long as profile_ lives.
    prefs_ = prefs.get();
    RegisterPageTranslationProfilePrefs(prefs_->registry());
    profile_ = std::make_unique<Profile>(profile_dir_.GetPath(),
                                         std::move(prefs), nullptr);
  }
  ~PageTranslationServiceTest() override {
    // The tab goes before the store, because its service was given a plain pointer to the store.
    // The last run lets tasks posted during both teardowns finish while the other members still
    // exist.
    contents_.reset();
    store_.reset();
    task_environment_.RunUntilIdle();
  }

  // Packs in `ready` are on disk; the others download from a server that
  // serves them, or from nowhere when `serve` is false.
  void SetUpTab(std::vector<int32_t> ready, bool serve) {
    for (int32_t pack : ready) {
      // The files must be written before the store is created: its first scan is what finds them
      // and makes these packs ready.
      ASSERT_TRUE(base::WriteFile(models_.GetPath().Append(PackFile(pack)),
                                  PackContents(pack)));
    }
    if (serve) {
      ASSERT_NO_FATAL_FAILURE(server_.Start());
    }
    store_ = test::CreateTestModelStore(models_.GetPath(), server_.base_url(),
                                        test::ManifestOf(TestPacks()));
    test::WaitUntilScanned(store_.get());
    contents_ = std::make_unique<content::WebContents>(
        profile_.get(), GURL("https://example.in/"));
    ChromeTranslateClient::CreateForWebContents(contents_.get());
    client()->set_translate_driver(&driver_);
    PageTranslationService::CreateForWebContents(contents_.get(), store_.get());
    // Replaces the way to the speech process with the fake. The binder runs once per new pipe, so
    // `binds` tells a reconnection from a pipe that is used again.
    service()->SetTranslatorBinderForTesting(base::BindRepeating(
        [](FakeTranslator* translator,
           mojo::PendingReceiver<media::mojom::WelmCaptionTranslator>
               receiver) {
          ++translator->binds;
          translator->receivers.Add(translator, std::move(receiver));
        },
        &translator_));
    document_ = std::make_unique<MainDocument>(contents_.get());
    document_->host = std::make_unique<PageTranslationHost>(
        document_.get(), host_.BindNewPipeAndPassReceiver());
  }

  ChromeTranslateClient* client() {
    return ChromeTranslateClient::FromWebContents(contents_.get());
  }
  PageTranslationService* service() {
    return PageTranslationService::FromWebContents(contents_.get());
  }

  // Waits until `pack` leaves the downloading state and observers heard of
  // it (the store tells them after its file work).
  void WaitForDownload(int32_t pack) {
    // Polls every 5 ms of real time, since the download's progress does not depend on this
    // thread's queue alone. A pack that is not downloading skips the loop, so waiting for pack 1
    // and then pack 2 works whichever ends first.
    while (store_->GetState(pack) == kPackDownloading) {
      base::RunLoop loop;
      base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
          FROM_HERE, loop.QuitClosure(), base::Milliseconds(5));
      loop.Run();
    }
    task_environment_.RunUntilIdle();
  }

  // The outer optional is empty if no reply came before the loop went idle. In a reply, an empty
  // entry means that this text was not translated, so Translations(2) stands for two texts
  // answered with nulls.
  std::optional<Translations> SendBatch(const std::vector<std::string>& texts,
                                        const std::string& source = "hi",
                                        const std::string& target = "en") {
    std::optional<Translations> reply;
    host_->TranslateBatch(
        texts, source, target,
        base::BindOnce([](std::optional<Translations>* reply,
                          const Translations& result) { *reply = result; },
                       &reply));
    base::RunLoop().RunUntilIdle();
    return reply;
  }

  // Declared first so that it is destroyed last: the members below post tasks and hold pipes that
  // need its loop. The driver and the translator likewise come before contents_, which refers to
  // them.
  base::test::TaskEnvironment task_environment_;
  base::ScopedTempDir models_;
  base::ScopedTempDir profile_dir_;
  TestingPrefServiceSimple* prefs_ = nullptr;
  std::unique_ptr<Profile> profile_;
  test::TestModelServer server_{kBasePath};
  std::unique_ptr<CaptionModelStore> store_;
  RecordingDriver driver_;
  FakeTranslator translator_;
  std::unique_ptr<content::WebContents> contents_;
  std::unique_ptr<MainDocument> document_;
  mojo::Remote<welm::mojom::PageTranslateHost> host_;
};

TEST_F(PageTranslationServiceTest, SupportedPairsFollowPacksAndPreference) {
  SetUpTab({1}, false);
  EXPECT_TRUE(service()->IsPairSupported("hi", "en"));
  // Pack 2 is not on disk here, yet the pair counts as supported: support tells whether a pair can
  // be offered, not whether its packs are already downloaded.
  EXPECT_TRUE(service()->IsPairSupported("en", "ta"));
  EXPECT_FALSE(service()->IsPairSupported("es", "en"));
  EXPECT_FALSE(service()->IsPairSupported("hi", "hi"));
  prefs_->SetUserPref(kPageTranslationEnabledPref, base::Value(false));
  EXPECT_FALSE(service()->IsPairSupported("hi", "en"));
  EXPECT_FALSE(client()->IsPageTranslationPairSupported("hi", "en"));
}

TEST_F(PageTranslationServiceTest, ReadyPairTranslatesThroughTheHost) {
  SetUpTab({1}, false);
  // Nothing is active before the translation starts.
  EXPECT_EQ(SendBatch({"a", "b"}), Translations(2));

  // The request names "fr", but the driver gets "hi>en" and that is the pair that becomes active,
  // so batches must ask for "en".
  client()->GetTranslateManager()->TranslatePage("hi", "fr", false);
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(driver_.translated, std::vector<std::string>{"hi>en"});
  EXPECT_TRUE(service()->IsActivePair("hi", "en"));
  EXPECT_EQ(SendBatch({"a", "b"}), (Translations{"en:a", "en:b"}));
  EXPECT_EQ(translator_.binds, 1);
  EXPECT_EQ(store_->IsInUse(1), true);

  // The preference off: nulls without reaching the translator.
  prefs_->SetUserPref(kPageTranslationEnabledPref, base::Value(false));
  EXPECT_EQ(SendBatch({"c"}), Translations(1));
  // Still the one batch from the active period: neither the batch sent before the translation
  // started nor the one after the preference went off was passed on.
  EXPECT_EQ(translator_.batches, 1);
}

TEST_F(PageTranslationServiceTest, HiddenTabAndNewPage) {
  SetUpTab({1}, false);
  client()->GetTranslateManager()->TranslatePage("hi", "en", false);
  ASSERT_EQ(SendBatch({"a"}), (Translations{"en:a"}));

  // Visibility has two sources that must change together: the host asks the document, while the
  // service is told through OnVisibilityChanged.
  document_->hidden = true;
  service()->OnVisibilityChanged(content::Visibility::HIDDEN);
  EXPECT_EQ(SendBatch({"a"}), Translations(1));
  EXPECT_FALSE(store_->IsInUse(1));
  // ReleasePageModel travels over the pipe, so this count is right only because SendBatch above
  // has run the loop.
  EXPECT_EQ(translator_.releases, 1);

  document_->hidden = false;
  service()->OnVisibilityChanged(content::Visibility::VISIBLE);
  EXPECT_EQ(SendBatch({"b"}), (Translations{"en:b"}));
  // Hiding gave up the connection but kept the active pair, so the first batch after showing the
  // tab binds a second pipe without a new translation request.
  EXPECT_EQ(translator_.binds, 2);

  contents_->NavigatePrimaryPage(GURL("https://example.in/next"));
  EXPECT_FALSE(service()->IsActivePair("hi", "en"));
  EXPECT_EQ(SendBatch({"c"}), Translations(1));
}

TEST_F(PageTranslationServiceTest, APageBackFromTheCacheKeepsItsPair) {
  SetUpTab({1}, false);
  client()->GetTranslateManager()->TranslatePage("hi", "en", false);
  ASSERT_EQ(SendBatch({"a"}), (Translations{"en:a"}));
  contents_->NavigatePrimaryPage(GURL("https://example.in/next"));
  ASSERT_FALSE(service()->IsActivePair("hi", "en"));

  // No new translation request is made: the pair comes back with the page itself.
  contents_->GetController().GoBack();
  EXPECT_TRUE(service()->IsActivePair("hi", "en"));
  EXPECT_EQ(SendBatch({"b"}), (Translations{"en:b"}));

  // Reverted there, the page keeps no pair for the next return.
  service()->RevertPageTranslation();
  contents_->GetController().GoForward();
  contents_->GetController().GoBack();
  EXPECT_FALSE(service()->IsActivePair("hi", "en"));
  EXPECT_EQ(SendBatch({"c"}), Translations(1));
}

TEST_F(PageTranslationServiceTest, TranslatorLostAnswersNullsAndRebinds) {
  SetUpTab({1}, false);
  client()->GetTranslateManager()->TranslatePage("hi", "en", false);
  ASSERT_EQ(SendBatch({"a"}), (Translations{"en:a"}));
  // Closes the translator's end of each pipe, as when the speech process dies. The service learns
  // of it only in the loop run that follows, and then also gives up its hold on pack 1.
  translator_.receivers.Clear();
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(service()->controller_for_testing().connected());
  EXPECT_FALSE(store_->IsInUse(1));
  EXPECT_EQ(SendBatch({"b"}), (Translations{"en:b"}));
  EXPECT_EQ(translator_.binds, 2);
}

TEST_F(PageTranslationServiceTest, AutomaticRequestForMissingPacksIsRefused) {
  SetUpTab({}, false);
  // The last argument is false for an automatic request and true for one by the user. Only the
  // latter may start a download, so here the pack stays absent and no pair is left pending.
  EXPECT_FALSE(client()->StartPageTranslation("hi", "en", false));
  EXPECT_EQ(store_->GetState(1), kPackAbsent);
  EXPECT_FALSE(service()->pending_pair());
}

TEST_F(PageTranslationServiceTest, FailedDownloadShowsTheErrorStep) {
  SetUpTab({}, false);
  // Hindi to Tamil goes through English, so it needs both pack 1 and pack 2.
  client()->GetTranslateManager()->TranslatePage("hi", "ta", true);
  ASSERT_TRUE(service()->pending_pair());
  // Sizes of the built-in packs 1 and 2.
  EXPECT_EQ(service()->pending_bytes(), 238881923 + 282652652);
  ASSERT_TRUE(client()->bubble());
  EXPECT_EQ(client()->bubble()->step, translate::TRANSLATE_STEP_TRANSLATING);
  // The bubble tells how much is coming, in whole megabytes.
  TranslateBubbleModel* bubble = client()->translate_bubble_model();
  ASSERT_TRUE(bubble);
  const std::optional<std::u16string> message = bubble->GetStatusMessage();
  ASSERT_TRUE(message);
  // The sum is 521,534,575 bytes. Divided by 1,000,000 and cut to a whole number it gives 521;
  // rounding would give 522, and binary megabytes 497.
  EXPECT_NE(message->find(u"521 MB"), std::u16string::npos)
      << base::UTF16ToUTF8(*message);

  // Another pair, automatically, meanwhile: refused; the first stays pending.
  EXPECT_FALSE(client()->StartPageTranslation("bn", "en", false));
  EXPECT_EQ(service()->pending_pair()->first, "hi");

  WaitForDownload(1);
  WaitForDownload(2);
  EXPECT_FALSE(service()->pending_pair());
  ASSERT_TRUE(client()->bubble());
  EXPECT_EQ(client()->bubble()->step,
            translate::TRANSLATE_STEP_TRANSLATE_ERROR);
  // The server was never started, so both downloads fail and the waiting pair ends as a network
  // error. The status message goes away with the pending state.
  EXPECT_EQ(client()->bubble()->error_type,
            translate::TranslateErrors::NETWORK);
  EXPECT_FALSE(bubble->GetStatusMessage());
  EXPECT_TRUE(driver_.translated.empty());
}

TEST_F(PageTranslationServiceTest, DownloadedPacksRestartTheTranslation) {
  SetUpTab({}, true);
  // False means only that translation did not start now. The request by the user still began the
  // downloads and left the pair pending, and the second call joins that wait.
  EXPECT_FALSE(client()->StartPageTranslation("hi", "ta", true));
  EXPECT_FALSE(client()->StartPageTranslation("hi", "ta", true));
  ASSERT_TRUE(service()->pending_pair());
  WaitForDownload(1);
  WaitForDownload(2);
  EXPECT_FALSE(service()->pending_pair());
  // The restart reaches the driver through posted work, so the loop has to run before the recorded
  // pair is checked.
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(driver_.translated, std::vector<std::string>{"hi>ta"});
  EXPECT_TRUE(service()->IsActivePair("hi", "ta"));
  // One download per pack, although the pair was requested twice.
  EXPECT_EQ(server_.RequestsFor("to_english.bin"), 1u);
}

TEST_F(PageTranslationServiceTest, RevertFromTheBubble) {
  SetUpTab({1}, false);
  client()->GetTranslateManager()->TranslatePage("hi", "en", false);
  base::RunLoop().RunUntilIdle();
  // The bubble's show-original goes through the service.
  ASSERT_TRUE(client()->translate_bubble_model());
  client()->translate_bubble_model()->RevertTranslation();
  EXPECT_EQ(driver_.reverts, 1);
  EXPECT_FALSE(service()->IsActivePair("hi", "en"));
  // Reverting also puts the page's current language back to the source, so a later translation
  // starts from "hi" again.
  EXPECT_EQ(client()->GetTranslateManager()->current_language(), "hi");
  // A page that is not translated: nothing to revert.
  service()->RevertPageTranslation();
  EXPECT_EQ(driver_.reverts, 1);
}

// The renderer's side of the same tab: a page script with one batch, whose
// pump binds the host through the tab's main document.
class PumpFrame : public translate::PageTranslatePump::Frame {
 public:
  explicit PumpFrame(MainDocument* document) : document_(document) {}
  std::string ExecuteScriptAndGetString(const std::string&) override {
    // Hands out the batch once and then "null", which tells the pump that the page has nothing
    // more to translate. The script text is ignored, so any script run this way receives the
    // batch.
    std::string batch = batch_;
    batch_ = "null";
    return batch;
  }
  void ExecuteScript(const std::string& script) override {
    results.push_back(script);
  }
  void BindPageTranslateHost(
      mojo::PendingReceiver<welm::mojom::PageTranslateHost> receiver) override {
    // Replaces the host made in SetUpTab, which closes the fixture's own pipe. After this, batches
    // must come through the pump and not through SendBatch.
    document_->host =
        std::make_unique<PageTranslationHost>(document_, std::move(receiver));
  }

  std::vector<std::string> results;

 private:
  MainDocument* const document_;
  std::string batch_ = R"({"id":1,"texts":["नमस्ते","a"]})";
};

TEST_F(PageTranslationServiceTest, FromThePumpToTheTranslatorAndBack) {
  SetUpTab({1}, false);
  // The pair must be active before the pump starts, or the host would answer its batch with nulls.
  client()->GetTranslateManager()->TranslatePage("hi", "en", false);
  base::RunLoop().RunUntilIdle();

  PumpFrame frame(document_.get());
  translate::PageTranslatePump pump(
      &frame, base::SequencedTaskRunner::GetCurrentDefault());
  pump.OnTranslateLibReady("hi", "en");
  base::RunLoop().RunUntilIdle();
  // The id 1 from the batch comes back in the call, so the page can match the results to its
  // request, and both texts keep their order.
  EXPECT_EQ(frame.results,
            std::vector<std::string>{
                "welmTranslate.onResult(1,[\"en:नमस्ते\",\"en:a\"])"});
  pump.Stop();
}

}  // namespace
}  // namespace welm_captions
