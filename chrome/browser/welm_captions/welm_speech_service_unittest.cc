// The speech utility service as the browser starts and uses it: launch with the
// captions' paths, recogniser bindings with their language, the captions
// request and its availability broadcast, and the road from the browser through
// the speech thread to the engine and back.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/synchronization/lock.h"
#include "base/test/scoped_log_capture.h"
#include "base/test/task_environment.h"
#include "base/threading/platform_thread.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/speech/chrome_speech_recognition_service.h"
#include "chrome/browser/speech/speech_recognition_client_browser_interface.h"
#include "chrome/browser/speech/speech_utility_process_host.h"
#include "chrome/browser/welm_captions/caption_models_dir.h"
#include "chrome/browser/welm_captions/captions_test_support.h"
#include "components/prefs/pref_service.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace speech {
namespace {

using media::mojom::ConfidenceLevel;

constexpr float kHindi = 0.55f;

media::mojom::AudioDataS16Ptr Level(float value, double seconds) {
  auto buffer = media::mojom::AudioDataS16::New();
  buffer->channel_count = 1;
  buffer->sample_rate = 16000;
  buffer->frame_count = static_cast<int>(seconds * 16000);
  buffer->data.assign(buffer->frame_count, static_cast<int16_t>(value * 32768));
  return buffer;
}

// Every mojo delivery to the test pokes the waiter.
using welm_captions::test::Waiter;
using ScopedEnv = welm_captions::test::ScopedEnvironmentVariable;

class FakeClient : public media::mojom::SpeechRecognitionRecognizerClient {
 public:
  explicit FakeClient(Waiter* waiter) : waiter_(waiter) {}
  void OnSpeechRecognitionRecognitionEvent(
      media::mojom::SpeechRecognitionResultPtr result,
      OnSpeechRecognitionRecognitionEventCallback reply) override {
    results.push_back(*result);
    std::move(reply).Run(true);
    waiter_->Poke();
  }
  void OnSpeechRecognitionStopped() override {}
  void OnSpeechRecognitionError() override {
    ++errors;
    waiter_->Poke();
  }
  void OnLanguageIdentificationEvent(
      media::mojom::LanguageIdentificationEventPtr event) override {
    events.emplace_back(event->language, event->confidence_level);
    waiter_->Poke();
  }
  bool HasFinal() const {
    for (const auto& result : results) {
      if (result.is_final) {
        return true;
      }
    }
    return false;
  }

  std::vector<media::mojom::SpeechRecognitionResult> results;
  std::vector<std::pair<std::string, ConfidenceLevel>> events;
  int errors = 0;
  mojo::Receiver<media::mojom::SpeechRecognitionRecognizerClient> receiver{
      this};

 private:
  Waiter* const waiter_;
};

class FakeObserver : public media::mojom::SpeechRecognitionBrowserObserver {
 public:
  void SpeechRecognitionAvailabilityChanged(bool is_available) override {
    messages.push_back(is_available ? "available" : "unavailable");
  }
  void SpeechRecognitionLanguageChanged(const std::string& language) override {
    messages.push_back("language " + language);
  }
  void SpeechRecognitionMaskOffensiveWordsChanged(bool) override {}
  std::vector<std::string> messages;
};

// A tab's captions controller as a tap source: it keeps the samples of every
// tap it serves.
class FakeTapSource : public media::mojom::WelmAudioTapSource,
                      public media::mojom::WelmAudioTap {
 public:
  explicit FakeTapSource(Waiter* waiter) : waiter_(waiter) {}
  void OpenTap(const std::string& language,
               mojo::PendingReceiver<media::mojom::WelmAudioTap> tap) override {
    taps.Add(this, std::move(tap));
  }
  void SendAudio(const std::vector<float>& new_samples) override {
    samples.insert(samples.end(), new_samples.begin(), new_samples.end());
    waiter_->Poke();
  }
  mojo::ReceiverSet<media::mojom::WelmAudioTapSource> sources;
  mojo::ReceiverSet<media::mojom::WelmAudioTap> taps;
  std::vector<float> samples;

 private:
  Waiter* const waiter_;
};

class WelmSpeechServiceTest : public testing::Test {
 protected:
  explicit WelmSpeechServiceTest(
      base::test::TaskEnvironment::TimeSource time_source =
          base::test::TaskEnvironment::TimeSource::DEFAULT)
      : task_environment_(time_source) {
    EXPECT_TRUE(user_data_.CreateUniqueTempDir());
    xdg_ = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME",
                                       user_data_.GetPath().value());
    profile_ = std::make_unique<Profile>(user_data_.GetPath().Append("Default"),
                                         nullptr, nullptr);
  }
  // The speech service's processes are waited for after it ends.
  ~WelmSpeechServiceTest() override {
    ChromeSpeechRecognitionService::DestroyForProfile(profile_.get());
    SpeechRecognitionClientBrowserInterface::DestroyForProfile(profile_.get());
  }

  void CopyFixtureModels() {
    welm_captions::test::CopyFixtureModelsToCaptionModelsDir();
  }

  ChromeSpeechRecognitionService* service() {
    return ChromeSpeechRecognitionService::GetForProfile(profile_.get());
  }
  SpeechRecognitionClientBrowserInterface* client_interface() {
    return SpeechRecognitionClientBrowserInterface::GetForProfile(
        profile_.get());
  }

  // Binds a live-caption recogniser for `client` from a frame of tab `tab_id`.
  mojo::Remote<media::mojom::SpeechRecognitionRecognizer> Bind(
      int32_t tab_id,
      std::optional<std::string> language,
      FakeClient* client,
      bool* replied = nullptr) {
    mojo::Remote<media::mojom::SpeechRecognitionContext>& context =
        contexts_[tab_id];
    if (!context.is_bound()) {
      service()->BindSpeechRecognitionContext(
          context.BindNewPipeAndPassReceiver(), tab_id);
    }
    auto options = media::mojom::SpeechRecognitionOptions::New();
    options->recognizer_client_type =
        media::mojom::RecognizerClientType::kLiveCaption;
    options->language = std::move(language);
    mojo::Remote<media::mojom::SpeechRecognitionRecognizer> recognizer;
    context->BindRecognizer(recognizer.BindNewPipeAndPassReceiver(),
                            client->receiver.BindNewPipeAndPassRemote(),
                            std::move(options),
                            base::BindOnce(
                                [](bool* replied, bool) {
                                  if (replied) {
                                    *replied = true;
                                  }
                                },
                                replied));
    return recognizer;
  }

  base::test::TaskEnvironment task_environment_;
  Waiter waiter_;
  base::ScopedTempDir user_data_;
  std::unique_ptr<ScopedEnv> xdg_;
  std::unique_ptr<Profile> profile_;
  std::map<int32_t, mojo::Remote<media::mojom::SpeechRecognitionContext>>
      contexts_;
  welm_captions::test::ScopedInProcessSpeechService speech_service_{&waiter_};
};

TEST_F(WelmSpeechServiceTest, ModelsDirFollowsTheDefaultUserDataDir) {
  EXPECT_EQ(
      GetCaptionModelsDir(),
      user_data_.GetPath().Append("welm").Append("Captions").Append("models"));
  ScopedEnv no_xdg("XDG_CONFIG_HOME", std::nullopt);
  ScopedEnv no_home("HOME", std::nullopt);
  EXPECT_TRUE(GetCaptionModelsDir().empty());
}

// Without a models directory nothing launches: translator pipes close at once,
// bindings answer false.
TEST_F(WelmSpeechServiceTest, NoModelsDirDegradesEveryCall) {
  ScopedEnv no_xdg("XDG_CONFIG_HOME", std::nullopt);
  ScopedEnv no_home("HOME", std::nullopt);
  base::test::ScopedLogCapture log;
  mojo::Remote<media::mojom::WelmCaptionTranslator> translator;
  bool translator_closed = false;
  service()->BindWelmCaptionTranslator(translator.BindNewPipeAndPassReceiver());
  translator.set_disconnect_handler(
      base::BindOnce([](bool* closed) { *closed = true; }, &translator_closed));
  FakeClient client(&waiter_);
  bool replied = false;
  auto recognizer = Bind(1, std::string("hi"), &client, &replied);
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(translator_closed);
  EXPECT_TRUE(replied);
  EXPECT_FALSE(service()->is_service_bound_for_testing());
  EXPECT_EQ(RunningSpeechUtilityProcessCountForTesting(), 0u);
  EXPECT_GE(log.Count("Welm captions are not available on this platform."), 1u);
}

TEST_F(WelmSpeechServiceTest, CaptionRequestsDriveAvailability) {
  client_interface()->RequestCaptions(
      true, "auto");  // No observers: stored, nothing sent.
  EXPECT_EQ(client_interface()->caption_request_count(), 1);
  client_interface()->RequestCaptions(false, "auto");
  EXPECT_EQ(client_interface()->caption_request_count(), 0);

  FakeObserver a, b;
  mojo::Receiver<media::mojom::SpeechRecognitionBrowserObserver> ra(&a), rb(&b);
  client_interface()->BindSpeechRecognitionBrowserObserver(
      ra.BindNewPipeAndPassRemote());
  client_interface()->BindSpeechRecognitionBrowserObserver(
      rb.BindNewPipeAndPassRemote());
  task_environment_.RunUntilIdle();
  a.messages.clear();
  b.messages.clear();

  client_interface()->RequestCaptions(true, "hi");
  client_interface()->RequestCaptions(true, "auto:ta");
  client_interface()->RequestCaptions(false, "auto:ta");
  task_environment_.RunUntilIdle();
  EXPECT_EQ(client_interface()->caption_request_count(), 1);
  const std::vector<std::string> pair = {
      "unavailable", "available", "language hi",
      "unavailable", "available", "language auto:ta",
      "unavailable", "available", "language auto:ta"};
  EXPECT_EQ(a.messages, pair);
  EXPECT_EQ(b.messages, pair);

  a.messages.clear();
  client_interface()->SetCaptionLanguageRequest("en");
  client_interface()->RequestCaptions(false, "en");
  client_interface()->RequestCaptions(false, "en");
  task_environment_.RunUntilIdle();
  EXPECT_EQ(client_interface()->caption_request_count(), 0);
  // With no captions request the platform's rule decides (live caption is off
  // here).
  EXPECT_EQ(a.messages, (std::vector<std::string>{"language en", "unavailable",
                                                  "unavailable", "unavailable",
                                                  "unavailable"}));
}

// The road: a recogniser bound in the browser reaches the engine on the speech
// thread with each form of language request, and results and language events
// come back.
TEST_F(WelmSpeechServiceTest, RecognitionRoadForEveryRequestForm) {
  CopyFixtureModels();
  {
    // Declared.
    FakeClient client(&waiter_);
    auto recognizer = Bind(1, std::string("hi"), &client);
    recognizer->SendAudioToSpeechRecognitionService(Level(kHindi, 2.0));
    recognizer->MarkDone();
    waiter_.Until([&] { return client.HasFinal(); });
    EXPECT_TRUE(client.events.empty());
    EXPECT_EQ(RunningSpeechUtilityProcessCountForTesting(), 1u);
  }
  {
    // "auto:hi": a guess at once, then the decision.
    FakeClient client(&waiter_);
    auto recognizer = Bind(1, std::string("auto:hi"), &client);
    recognizer->SendAudioToSpeechRecognitionService(Level(kHindi, 3.2));
    waiter_.Until([&] { return client.events.size() >= 2; });
    EXPECT_EQ(client.events[0],
              std::make_pair(std::string("hi"), ConfidenceLevel::kConfident));
    EXPECT_EQ(
        client.events[1],
        std::make_pair(std::string("hi"), ConfidenceLevel::kHighlyConfident));
    waiter_.Until([&] { return !client.results.empty(); });
  }
  {
    // "auto" from the stored request (no language in the options): decided from
    // the speech.
    client_interface()->RequestCaptions(true, "auto");
    FakeClient client(&waiter_);
    auto recognizer = Bind(1, std::nullopt, &client);
    recognizer->SendAudioToSpeechRecognitionService(Level(kHindi, 6.0));
    waiter_.Until([&] {
      return !client.events.empty() &&
             client.events.back().second != ConfidenceLevel::kConfident;
    });
    EXPECT_EQ(
        client.events.back(),
        std::make_pair(std::string("hi"), ConfidenceLevel::kHighlyConfident));
    client_interface()->RequestCaptions(false, "auto");
  }
  {
    // "none" captions nothing until the request changes.
    FakeClient client(&waiter_);
    auto recognizer = Bind(1, std::string("none"), &client);
    recognizer->SendAudioToSpeechRecognitionService(Level(kHindi, 2.0));
    recognizer->MarkDone();
    recognizer->OnLanguageChanged("hi");
    recognizer->SendAudioToSpeechRecognitionService(Level(kHindi, 2.0));
    recognizer->MarkDone();
    waiter_.Until([&] { return client.HasFinal(); });
    EXPECT_EQ(client.errors, 0);
  }
}

// Two tabs play media and only one captions: the audio of the other tab never
// reaches the captioning tab's controller.
TEST_F(WelmSpeechServiceTest, TapAudioReachesOnlyTheCaptioningTab) {
  CopyFixtureModels();
  FakeTapSource captioning_tab(&waiter_);
  service()->SetWelmAudioTapSourceProvider(base::BindRepeating(
      [](FakeTapSource* source, int32_t tab_id) {
        mojo::PendingRemote<media::mojom::WelmAudioTapSource> remote;
        if (tab_id == 1) {
          source->sources.Add(source, remote.InitWithNewPipeAndPassReceiver());
        }
        return remote;
      },
      &captioning_tab));
  FakeClient client1(&waiter_), client2(&waiter_);
  auto captioned = Bind(1, std::string("en"), &client1);
  auto other = Bind(2, std::string("en"), &client2);
  for (int i = 0; i < 3; ++i) {
    other->SendAudioToSpeechRecognitionService(Level(0.25f, 0.1));
    captioned->SendAudioToSpeechRecognitionService(Level(0.5f, 0.1));
  }
  captioned->MarkDone();
  other->MarkDone();
  waiter_.Until([&] { return captioning_tab.samples.size() >= 4800; });
  // Everything the other tab sent is through the engine by the time its end is:
  // wait for a round trip on its pipe before checking.
  other->OnLanguageChanged("en");
  FakeClient probe_client(&waiter_);
  auto probe = Bind(2, std::string("xx"), &probe_client);
  waiter_.Until([&] { return probe_client.errors == 1; });
  task_environment_.RunUntilIdle();
  EXPECT_EQ(captioning_tab.samples.size(), 4800u);
  for (float sample : captioning_tab.samples) {
    ASSERT_FLOAT_EQ(sample, 0.5f);
  }
}

// Captions move from tab 1 to tab 2 while tab 1's recogniser goes on and asks
// for a tap again: its audio never reaches tab 2's controller, whose tap source
// the service was given last.
TEST_F(WelmSpeechServiceTest, TapAudioStaysWithItsTabWhenCaptionsMove) {
  CopyFixtureModels();
  FakeTapSource first_tab(&waiter_), second_tab(&waiter_);
  int32_t captioning = 1;
  service()->SetWelmAudioTapSourceProvider(base::BindRepeating(
      [](FakeTapSource* first, FakeTapSource* second, const int32_t* captioning,
         int32_t tab_id) {
        mojo::PendingRemote<media::mojom::WelmAudioTapSource> remote;
        if (tab_id == *captioning) {
          FakeTapSource* source = tab_id == 1 ? first : second;
          source->sources.Add(source, remote.InitWithNewPipeAndPassReceiver());
        }
        return remote;
      },
      &first_tab, &second_tab, &captioning));
  FakeClient client1(&waiter_), client2(&waiter_);
  auto first = Bind(1, std::string("en"), &client1);
  first->SendAudioToSpeechRecognitionService(Level(0.25f, 0.1));
  waiter_.Until([&] { return first_tab.samples.size() >= 1600; });

  // Tab 1's controller stops serving taps; tab 2's serves its recogniser.
  first_tab.sources.Clear();
  first_tab.taps.Clear();
  captioning = 2;
  auto second = Bind(2, std::string("en"), &client2);
  second->SendAudioToSpeechRecognitionService(Level(0.5f, 0.1));
  waiter_.Until([&] { return second_tab.samples.size() >= 1600; });

  first->OnLanguageChanged("fr");
  first->SendAudioToSpeechRecognitionService(Level(0.25f, 0.3));
  first->MarkDone();
  // A round trip on the service's sequence after tab 1's audio.
  FakeClient probe_client(&waiter_);
  auto probe = Bind(1, std::string("xx"), &probe_client);
  waiter_.Until([&] { return probe_client.errors == 1; });
  task_environment_.RunUntilIdle();
  EXPECT_EQ(first_tab.samples.size(), 1600u);
  EXPECT_EQ(second_tab.samples.size(), 1600u);
  for (float sample : second_tab.samples) {
    ASSERT_FLOAT_EQ(sample, 0.5f);
  }
}

class WelmSpeechServiceIdleTest : public WelmSpeechServiceTest {
 protected:
  WelmSpeechServiceIdleTest()
      : WelmSpeechServiceTest(
            base::test::TaskEnvironment::TimeSource::MOCK_TIME) {}
};

// The service remote resets after 5 s with nothing bound through it, and the
// process ends; the next call launches a new one.
TEST_F(WelmSpeechServiceIdleTest, IdleServiceEndsAndRelaunchesOnDemand) {
  CopyFixtureModels();
  // A translator bound through the service keeps it; once the translator is
  // gone, 5 s without traffic end it.
  {
    mojo::Remote<media::mojom::WelmCaptionTranslator> translator;
    service()->BindWelmCaptionTranslator(
        translator.BindNewPipeAndPassReceiver());
    task_environment_.FastForwardBy(base::Seconds(30));
    EXPECT_TRUE(service()->is_service_bound_for_testing());
  }
  // The utility thread sees the translator's pipe close in its own time.
  for (int i = 0; i < 1000 && service()->is_service_bound_for_testing(); ++i) {
    base::PlatformThread::Sleep(base::Milliseconds(5));
    task_environment_.FastForwardBy(base::Seconds(1));
  }
  EXPECT_FALSE(service()->is_service_bound_for_testing());
  waiter_.Until(
      [] { return RunningSpeechUtilityProcessCountForTesting() == 0; });

  // A recogniser keeps the new process busy: its context is bound through the
  // service.
  FakeClient client(&waiter_);
  auto recognizer = Bind(1, std::string("hi"), &client);
  recognizer->SendAudioToSpeechRecognitionService(Level(kHindi, 2.0));
  recognizer->MarkDone();
  waiter_.Until([&] { return client.HasFinal(); });
  task_environment_.FastForwardBy(base::Seconds(30));
  EXPECT_TRUE(service()->is_service_bound_for_testing());
}

}  // namespace
}  // namespace speech
