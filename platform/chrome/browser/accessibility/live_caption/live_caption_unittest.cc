// The live-caption road of a tab: its audio goes through the platform's
// live-caption client to a recogniser in the speech utility process (over the
// fixture models), and the recogniser's results and language events come back
// through the frame's live-caption host to the tab's call-captions controller.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/scoped_log_capture.h"
#include "base/test/task_environment.h"
#include "chrome/browser/accessibility/live_caption/live_caption_speech_recognition_host.h"
#include "chrome/browser/media/webrtc/media_stream_capture_indicator.h"
#include "chrome/browser/speech/speech_recognition_client_browser_interface.h"
#include "chrome/browser/speech/speech_utility_process_host.h"
#include "chrome/browser/welm_captions/call_captions_tab_helper.h"
#include "chrome/browser/welm_captions/captions_prefs.h"
#include "chrome/browser/welm_captions/captions_test_support.h"
#include "chrome/renderer/media/chrome_speech_recognition_client.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/testing_pref_store.h"
#include "components/welm_captions/captions_engine_road.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "test/test_paths.h"

namespace captions {
namespace {

using welm_captions::CallCaptionsTabHelper;
using welm_captions::CallLanguageState;
using welm_captions::CaptionHistory;

// The controller's notifications and the end of a speech utility process poke
// the waiter.
using welm_captions::test::Waiter;
using ScopedEnv = welm_captions::test::ScopedEnvironmentVariable;

// What the tab's controller tells its observers: the captions, and the guesses
// and decisions of the language.
class ControllerLog : public CallCaptionsTabHelper::Observer {
 public:
  explicit ControllerLog(Waiter* waiter) : waiter_(waiter) {}

  void OnCaptionText(content::WebContents*,
                     bool is_final,
                     const std::string& text) override {
    (is_final ? finals : drafts).push_back(text);
    waiter_->Poke();
  }
  void OnLanguageChanged(content::WebContents* tab) override {
    const CallLanguageState& state =
        CallCaptionsTabHelper::FromWebContents(tab)->language_state();
    languages.push_back(state.guess.empty() ? state.language
                                            : "guess " + state.guess);
    waiter_->Poke();
  }
  void OnRecognitionError(content::WebContents*) override {
    ++errors;
    waiter_->Poke();
  }
  void OnHistoryChanged(content::WebContents*) override { waiter_->Poke(); }

  void Clear() {
    drafts.clear();
    finals.clear();
    languages.clear();
    errors = 0;
  }

  std::vector<std::string> drafts;
  std::vector<std::string> finals;
  std::vector<std::string> languages;
  int errors = 0;

 private:
  Waiter* const waiter_;
};

// The profile's prefs of the platform's live caption.
std::unique_ptr<PrefService> LiveCaptionProfilePrefs() {
  auto registry = base::MakeRefCounted<PrefRegistrySimple>();
  registry->RegisterBooleanPref(speech::kLiveCaptionEnabledPref, false);
  registry->RegisterStringPref(speech::kLiveCaptionLanguageCodePref, "en-US");
  registry->RegisterBooleanPref(speech::kLiveCaptionMaskOffensiveWordsPref,
                                false);
  return std::make_unique<PrefService>(
      registry, base::MakeRefCounted<TestingPrefStore>(),
      base::MakeRefCounted<TestingPrefStore>());
}

class LiveCaptionTest : public testing::Test {
 protected:
  LiveCaptionTest() {
    tab_ = std::make_unique<content::WebContents>(
        browser_.profile(), GURL("https://meet.example/"));
    CallCaptionsTabHelper::CreateForWebContents(tab_.get());
    controller()->AddObserver(&log_);
    MediaStreamCaptureIndicator::GetInstance()->SetIsCapturingAudio(tab_.get(),
                                                                    true);
    client_ = std::make_unique<ChromeSpeechRecognitionClient>(frame());
  }

  ~LiveCaptionTest() override {
    client_.reset();
    controller()->RemoveObserver(&log_);
    tab_.reset();
    // The speech utility processes are waited for after the services end.
    browser_.DestroySpeechServices();
  }

  void InstallFixtureModels() {
    welm_captions::test::CopyFixtureModelsToCaptionModelsDir();
  }
  // Captions of Hindi over the fixture models, the client's recogniser bound
  // by a first buffer of silence.
  void StartHindiStream() {
    InstallFixtureModels();
    controller()->SetDeclaredLanguage("hi");
    controller()->SetEnabled(true);
    task_environment_.RunUntilIdle();
    client().AddAudio(1, 16000, std::vector<int16_t>(1600));
    ASSERT_TRUE(client().is_recognizer_bound());
  }

  CallCaptionsTabHelper* controller() {
    return CallCaptionsTabHelper::FromWebContents(tab_.get());
  }
  content::RenderFrameHost* frame() { return tab_->GetPrimaryMainFrame(); }

  ChromeSpeechRecognitionClient& client() { return *client_; }

  // Streams the fixture recording (48 kHz stereo) in 100 ms buffers, then
  // ends the stream.
  void StreamFixtureSpeech() {
    std::string bytes;
    ASSERT_TRUE(base::ReadFileToString(
        welm::test::GetBuildFixturePath(
            "gen/fixtures/captions/speech/speech_48k_stereo.wav"),
        &bytes));
    std::string error;
    std::optional<welm_captions::WavAudio> wav =
        welm_captions::ParseWav(bytes, &error);
    ASSERT_TRUE(wav) << error;
    const size_t chunk =
        static_cast<size_t>(wav->sample_rate / 10) * wav->channels;
    for (size_t at = 0; at < wav->samples.size(); at += chunk) {
      const size_t end = std::min(wav->samples.size(), at + chunk);
      client().AddAudio(wav->channels, wav->sample_rate,
                        std::vector<int16_t>(wav->samples.begin() + at,
                                             wav->samples.begin() + end));
    }
    client().MarkDone();
  }

  std::vector<std::string> HistoryCaptions() {
    std::vector<std::string> texts;
    for (const CaptionHistory::Entry& entry :
         controller()->history().entries()) {
      if (entry.kind == CaptionHistory::kCaption) {
        texts.push_back(base::UTF16ToUTF8(entry.text));
      }
    }
    return texts;
  }

  base::test::TaskEnvironment task_environment_;
  Waiter waiter_;
  welm_captions::test::CaptionsTestBrowser browser_{"Default",
                                                    LiveCaptionProfilePrefs()};
  ScopedEnv xdg_{"XDG_CONFIG_HOME", browser_.user_data_dir().value()};
  welm_captions::test::ScopedInProcessSpeechService speech_service_{&waiter_};
  std::unique_ptr<content::WebContents> tab_;
  ControllerLog log_{&waiter_};
  std::unique_ptr<ChromeSpeechRecognitionClient> client_;
};

// The recording reaches the controller as drafts and finals, and the finals
// land in the tab's history, for an identified and a declared language.
TEST_F(LiveCaptionTest, SpeechBecomesFinalsInTheTabsHistory) {
  InstallFixtureModels();
  struct Case {
    const char* declared;  // Null: identified automatically.
    const char* request;
    std::vector<std::string> languages;
  } cases[] = {
      {nullptr, "auto", {"guess hi"}},
      {"hi", "hi", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    log_.Clear();
    if (c.declared) {
      controller()->SetDeclaredLanguage(c.declared);
      log_.languages.clear();
    }
    bool ready = false;
    client().SetOnReadyCallback(
        base::BindOnce([](bool* ready) { *ready = true; }, &ready));
    controller()->SetEnabled(true);
    ASSERT_TRUE(controller()->enabled());
    task_environment_.RunUntilIdle();
    ASSERT_TRUE(ready);
    EXPECT_EQ(client().language(), c.request);

    StreamFixtureSpeech();
    waiter_.Until([&] { return log_.finals.size() >= 2; });
    EXPECT_TRUE(client().is_recognizer_bound());
    EXPECT_FALSE(log_.drafts.empty());
    std::vector<std::string> history = HistoryCaptions();
    history.resize(log_.finals.size());
    EXPECT_EQ(history, log_.finals);
    for (const std::string& text : log_.finals) {
      EXPECT_FALSE(text.empty());
    }
    EXPECT_EQ(log_.languages, c.languages);
    EXPECT_EQ(log_.errors, 0);

    controller()->SetEnabled(false);
    controller()->ClearHistory();
    controller()->SetAutomaticLanguage("");
  }
}

// A request for no captions ("none": a declared language nothing here can
// caption) binds no recogniser and starts no speech process; a later request
// that can be captioned starts them.
TEST_F(LiveCaptionTest, NoneRequestNeverBinds) {
  InstallFixtureModels();
  controller()->SetDeclaredLanguage("fr");
  controller()->SetEnabled(true);
  ASSERT_TRUE(controller()->enabled());
  task_environment_.RunUntilIdle();
  EXPECT_EQ(client().language(), "none");
  EXPECT_FALSE(client().IsSpeechRecognitionAvailable());

  StreamFixtureSpeech();
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(client().is_recognizer_bound());
  EXPECT_EQ(LiveCaptionSpeechRecognitionHost::CountForTesting(frame()), 0u);
  EXPECT_EQ(speech::RunningSpeechUtilityProcessCountForTesting(), 0u);
  EXPECT_TRUE(log_.finals.empty());

  controller()->SetDeclaredLanguage("hi");
  task_environment_.RunUntilIdle();
  EXPECT_EQ(client().language(), "hi");
  StreamFixtureSpeech();
  waiter_.Until([&] { return !log_.finals.empty(); });
  EXPECT_FALSE(HistoryCaptions().empty());
}

// Switching captions off ends the tab's stream: the client drops its
// recogniser and binds none for later audio, and nothing more reaches the
// history.
TEST_F(LiveCaptionTest, SwitchingCaptionsOffEndsTheStream) {
  InstallFixtureModels();
  controller()->SetDeclaredLanguage("hi");
  controller()->SetEnabled(true);
  task_environment_.RunUntilIdle();
  StreamFixtureSpeech();
  waiter_.Until([&] { return !log_.finals.empty(); });
  ASSERT_TRUE(client().is_recognizer_bound());

  controller()->SetEnabled(false);
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(client().IsSpeechRecognitionAvailable());
  EXPECT_FALSE(client().is_recognizer_bound());
  const std::vector<std::string> history = HistoryCaptions();
  StreamFixtureSpeech();
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(client().is_recognizer_bound());
  EXPECT_EQ(HistoryCaptions(), history);
}

// Availability told again (another tab's client starts observing) is no
// change: this tab's stream goes on.
TEST_F(LiveCaptionTest, AnotherClientKeepsTheStream) {
  ASSERT_NO_FATAL_FAILURE(StartHindiStream());

  content::WebContents other(browser_.profile(),
                             GURL("https://video.example/"));
  ChromeSpeechRecognitionClient other_client(other.GetPrimaryMainFrame());
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(other_client.IsSpeechRecognitionAvailable());
  EXPECT_TRUE(client().is_recognizer_bound());
  EXPECT_EQ(client().language(), "hi");
  EXPECT_EQ(LiveCaptionSpeechRecognitionHost::CountForTesting(frame()), 1u);
}

// Without a models directory the service cannot start: the stream ends at
// once and the client does not try again for every buffer.
TEST_F(LiveCaptionTest, NoSpeechServiceEndsTheStreamOnce) {
  ScopedEnv no_xdg("XDG_CONFIG_HOME", "");
  ScopedEnv no_home("HOME", "");
  controller()->SetEnabled(true);
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(client().IsSpeechRecognitionAvailable());
  base::test::ScopedLogCapture log;
  client().AddAudio(1, 16000, std::vector<int16_t>(1600));
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(client().is_recognizer_bound());
  EXPECT_EQ(LiveCaptionSpeechRecognitionHost::CountForTesting(frame()), 0u);
  const size_t failures =
      log.Count("Welm captions are not available on this platform.");
  EXPECT_GE(failures, 1u);
  client().AddAudio(1, 16000, std::vector<int16_t>(1600));
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(client().is_recognizer_bound());
  EXPECT_EQ(log.Count("Welm captions are not available on this platform."),
            failures);
}

// The host as the recogniser's client: results go to the controller while
// captions are on and the answer says whether to keep recognising; language
// events are decisions unless they are interim guesses.
class LiveCaptionHostTest : public LiveCaptionTest {
 protected:
  mojo::Remote<media::mojom::SpeechRecognitionRecognizerClient> BindHost() {
    mojo::Remote<media::mojom::SpeechRecognitionRecognizerClient> host;
    LiveCaptionSpeechRecognitionHost::Create(frame(),
                                             host.BindNewPipeAndPassReceiver());
    return host;
  }

  // Sends a result and gives the host's answer.
  std::optional<bool> SendResult(
      mojo::Remote<media::mojom::SpeechRecognitionRecognizerClient>& host,
      const std::string& text,
      bool is_final) {
    std::optional<bool> answer;
    host->OnSpeechRecognitionRecognitionEvent(
        media::mojom::SpeechRecognitionResult::New(text, is_final),
        base::BindOnce(
            [](std::optional<bool>* answer, bool keep) { *answer = keep; },
            &answer));
    task_environment_.RunUntilIdle();
    return answer;
  }

  void SendLanguage(
      mojo::Remote<media::mojom::SpeechRecognitionRecognizerClient>& host,
      const std::string& language,
      media::mojom::ConfidenceLevel confidence) {
    host->OnLanguageIdentificationEvent(
        media::mojom::LanguageIdentificationEvent::New(language, confidence));
    task_environment_.RunUntilIdle();
  }
};

TEST_F(LiveCaptionHostTest, AnswersWithTheControllersSwitch) {
  auto host = BindHost();
  EXPECT_EQ(SendResult(host, "पहले", true), false);
  controller()->SetEnabled(true);
  EXPECT_EQ(SendResult(host, "नमस्ते", false), true);
  EXPECT_EQ(SendResult(host, "नमस्ते दुनिया", true), true);
  controller()->SetEnabled(false);
  EXPECT_EQ(SendResult(host, "बाद में", true), false);
  EXPECT_EQ(log_.drafts, std::vector<std::string>{"नमस्ते"});
  EXPECT_EQ(log_.finals, std::vector<std::string>{"नमस्ते दुनिया"});
  EXPECT_EQ(HistoryCaptions(), std::vector<std::string>{"नमस्ते दुनिया"});

  host->OnSpeechRecognitionError();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(log_.errors, 1);
}

// Results carry the language the stream last identified: after a guess of "ta"
// replaced one of "hi", results under "ta" are kept; "und" never replaces the
// stored language.
TEST_F(LiveCaptionHostTest, LanguageEventsReachTheController) {
  controller()->SetEnabled(true);
  auto host = BindHost();
  SendLanguage(host, "hi", media::mojom::ConfidenceLevel::kConfident);
  EXPECT_EQ(controller()->language_state().guess, "hi");
  EXPECT_TRUE(controller()->language_state().language.empty());
  SendLanguage(host, "ta", media::mojom::ConfidenceLevel::kConfident);
  SendLanguage(host, "und", media::mojom::ConfidenceLevel::kNotConfident);
  EXPECT_EQ(controller()->language_state().guess, "ta");
  EXPECT_EQ(SendResult(host, "வணக்கம்", true), true);
  EXPECT_EQ(log_.finals, std::vector<std::string>{"வணக்கம்"});

  SendLanguage(host, "ta", media::mojom::ConfidenceLevel::kHighlyConfident);
  EXPECT_EQ(controller()->language_state().language, "ta");
  EXPECT_EQ(controller()->language_state().route,
            CallLanguageState::kRouteOwnRecognizer);
}

// A new stream of a tab whose language was settled by identification starts
// identification again from that language.
TEST_F(LiveCaptionHostTest, NewStreamDetectsAgain) {
  // Out of a call, with sound: eligible, and new streams count.
  MediaStreamCaptureIndicator::GetInstance()->SetIsCapturingAudio(tab_.get(),
                                                                  false);
  tab_->SetAudible(true);
  controller()->SetEnabled(true);
  auto first = BindHost();
  SendLanguage(first, "bn", media::mojom::ConfidenceLevel::kHighlyConfident);
  EXPECT_EQ(SendResult(first, "নমস্কার", true), true);
  ASSERT_EQ(controller()->language_state().language, "bn");

  auto second = BindHost();
  EXPECT_TRUE(controller()->language_state().language.empty());
  EXPECT_EQ(controller()->language_state().hint, "bn");
  EXPECT_EQ(controller()->history().entries().back().kind,
            CaptionHistory::kNewStreamMarker);
  EXPECT_EQ(LiveCaptionSpeechRecognitionHost::CountForTesting(frame()), 2u);
  first.reset();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(LiveCaptionSpeechRecognitionHost::CountForTesting(frame()), 1u);
}

// A frame of a tab without a controller: nothing shows the text, so the host
// answers to stop.
TEST_F(LiveCaptionHostTest, TabWithoutControllerStopsRecognition) {
  content::WebContents plain(browser_.profile(),
                             GURL("https://video.example/"));
  mojo::Remote<media::mojom::SpeechRecognitionRecognizerClient> host;
  LiveCaptionSpeechRecognitionHost::Create(plain.GetPrimaryMainFrame(),
                                           host.BindNewPipeAndPassReceiver());
  EXPECT_EQ(SendResult(host, "hello", true), false);
}

// The hosts and the client of a document go with it: a new primary page closes
// the hosts' pipes, and the old page's client sends nothing more.
TEST_F(LiveCaptionHostTest, NewPageEndsTheOldPagesStreams) {
  ASSERT_NO_FATAL_FAILURE(StartHindiStream());
  auto host = BindHost();
  bool closed = false;
  host.set_disconnect_handler(
      base::BindOnce([](bool* closed) { *closed = true; }, &closed));

  tab_->NavigatePrimaryPage(GURL("https://meet.example/room2"));
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(closed);
  client().AddAudio(1, 16000, std::vector<int16_t>(1600));
  EXPECT_FALSE(client().is_recognizer_bound());
  EXPECT_EQ(LiveCaptionSpeechRecognitionHost::CountForTesting(frame()), 0u);
}

}  // namespace
}  // namespace captions
