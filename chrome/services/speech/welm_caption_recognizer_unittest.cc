/*
 * Drives recognisers over real mojo pipes against a SpeechRecognitionServiceImpl, with fixture
 * models behind the engine and fakes playing the browser. The fixture sets the paths and opens a
 * context; a test then binds a recogniser, sends audio of a constant level and runs the task
 * environment until idle, since messages are handled only then. The checks read what FakeClient
 * and FakeTapSource recorded. A tap source has to be bound before the recogniser that is to use
 * it, because the service hands it over at binding.
 */
#include "chrome/services/speech/welm_caption_recognizer.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/test/task_environment.h"
#include "chrome/services/speech/speech_recognition_service_impl.h"
#include "components/welm_captions/test/captions_test_util.h"
#include "gtest/gtest.h"
#include "media/mojo/mojom/speech_recognition_service.mojom.h"
#include "mojo/public/cpp/bindings/message.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace speech {
namespace {

using media::mojom::ConfidenceLevel;

// Levels the fixture models understand (the VAD calls a window speech from a
// peak of 0.5; the identifier picks the label nearest the mean level of the
// speech).
constexpr float kHindi = 0.55f;
constexpr float kEnglish = 0.70f;

// Builds a buffer of one repeated sample: 0.25 seconds at 16000 gives 4000 frames, and a value of
// 0.55 is cut to 18022. The value must stay below 1, as 32768 does not fit int16_t. Zero channels
// give empty data while frame_count stays set.
media::mojom::AudioDataS16Ptr Level(float value,
                                    double seconds,
                                    int channels = 1,
                                    int rate = 16000) {
  auto buffer = media::mojom::AudioDataS16::New();
  buffer->channel_count = channels;
  buffer->sample_rate = rate;
  buffer->frame_count = static_cast<int>(seconds * rate);
  buffer->data.assign(static_cast<size_t>(buffer->frame_count) * channels,
                      static_cast<int16_t>(value * 32768));
  return buffer;
}

// Records what the recogniser sends. keep_going is the answer to each result, so a test can play a
// browser whose captions are switched off.
class FakeClient : public media::mojom::SpeechRecognitionRecognizerClient {
 public:
  void OnSpeechRecognitionRecognitionEvent(
      media::mojom::SpeechRecognitionResultPtr result,
      OnSpeechRecognitionRecognitionEventCallback reply) override {
    results.push_back(*result);
    // A mojo reply has to be run while its pipe is open, even though the recogniser ignores the
    // answer.
    std::move(reply).Run(keep_going);
  }
  void OnSpeechRecognitionStopped() override {}
  void OnSpeechRecognitionError() override { ++errors; }
  void OnLanguageIdentificationEvent(
      media::mojom::LanguageIdentificationEventPtr event) override {
    events.emplace_back(event->language, event->confidence_level);
    EXPECT_FALSE(event->asr_switch_result);
  }

  std::vector<media::mojom::SpeechRecognitionResult> results;
  std::vector<std::pair<std::string, ConfidenceLevel>> events;
  int errors = 0;
  bool keep_going = true;
};

// The browser's side of taps: every tap it is asked for is served, and the
// audio is kept by language.
class FakeTapSource : public media::mojom::WelmAudioTapSource,
                      public media::mojom::WelmAudioTap {
 public:
  void OpenTap(const std::string& language,
               mojo::PendingReceiver<media::mojom::WelmAudioTap> tap) override {
    opened.push_back(language);
    // The language becomes the receiver's context in the set, which is how SendAudio, whose
    // message names no language, knows which tap the samples came through.
    taps.Add(this, std::move(tap), language);
  }
  void SendAudio(const std::vector<float>& samples) override {
    audio.emplace_back(taps.current_context(), samples.size());
  }

  std::vector<std::string> opened;
  std::vector<std::pair<std::string, size_t>> audio;
  mojo::ReceiverSet<media::mojom::WelmAudioTap, std::string> taps;
};

// Member order matters: the task environment comes first because pipes need its task runner to
// bind, and so it is destroyed last. service_remote_ precedes the service built from it, and
// tap_source_ precedes the receiver that points to it.
class WelmCaptionRecognizerTest : public testing::Test {
 protected:
  WelmCaptionRecognizerTest()
      : service_(service_remote_.BindNewPipeAndPassReceiver(),
                 SpeechRecognitionServiceImpl::CaptionTranslatorBinder()) {
    // Service and test share one process, so this handler catches the text of each bad message the
    // service reports.
    mojo::SetDefaultProcessErrorHandler(base::BindRepeating(
        [](std::vector<std::string>* errors, const std::string& error) {
          errors->push_back(error);
        },
        &bad_messages_));
    // Sent on the service pipe ahead of the context receiver, so the paths and the primary
    // language "hi" are in place before a recogniser can be requested.
    service_remote_->SetSodaPaths(
        base::FilePath(welm_captions::test::OrtLibraryPath()),
        {{"hi", base::FilePath(welm_captions::test::FixtureModelsDir())}},
        "hi");
    service_remote_->BindSpeechRecognitionContext(
        context_.BindNewPipeAndPassReceiver());
  }
  ~WelmCaptionRecognizerTest() override {
    // The test's recognisers are gone; let their self-owned receivers see the
    // disconnect before the task environment drops what is still queued.
    task_environment_.RunUntilIdle();
    // The handler holds a pointer to bad_messages_, which is destroyed after this body.
    mojo::SetDefaultProcessErrorHandler({});
  }

  void BindTapSource() {
    service_remote_->BindWelmAudioTapSource(
        tap_source_receiver_.BindNewPipeAndPassRemote());
  }

  // Binds a live-caption recogniser with `language` (none when absent).
  mojo::Remote<media::mojom::SpeechRecognitionRecognizer> Bind(
      std::optional<std::string> language,
      FakeClient* client,
      mojo::Receiver<media::mojom::SpeechRecognitionRecognizerClient>*
          client_receiver) {
    auto options = media::mojom::SpeechRecognitionOptions::New();
    options->recognizer_client_type =
        media::mojom::RecognizerClientType::kLiveCaption;
    options->language = std::move(language);
    mojo::Remote<media::mojom::SpeechRecognitionRecognizer> recognizer;
    context_->BindRecognizer(
        recognizer.BindNewPipeAndPassReceiver(),
        client_receiver->BindNewPipeAndPassRemote(), std::move(options),
        base::BindOnce([](bool multichannel) { EXPECT_FALSE(multichannel); }));
    // The service has not seen the request yet; calls made meanwhile queue in the pipe, so tests
    // can send audio straight away.
    return recognizer;
  }

  base::test::TaskEnvironment task_environment_;
  std::vector<std::string> bad_messages_;
  mojo::Remote<media::mojom::SpeechRecognitionService> service_remote_;
  SpeechRecognitionServiceImpl service_;
  mojo::Remote<media::mojom::SpeechRecognitionContext> context_;
  FakeTapSource tap_source_;
  mojo::Receiver<media::mojom::WelmAudioTapSource> tap_source_receiver_{
      &tap_source_};
};

// Each round breaks one half of the service's check: a server-based request of the live-caption
// type, then a local one of the dictation type.
TEST_F(WelmCaptionRecognizerTest, OptionsOtherThanLiveCaptionAreBadMessages) {
  for (bool server_based : {true, false}) {
    // Each round needs a fresh context, because the bad message closes the pipe it came through.
    mojo::Remote<media::mojom::SpeechRecognitionContext> context;
    service_remote_->BindSpeechRecognitionContext(
        context.BindNewPipeAndPassReceiver());
    auto options = media::mojom::SpeechRecognitionOptions::New();
    options->is_server_based = server_based;
    options->recognizer_client_type =
        server_based ? media::mojom::RecognizerClientType::kLiveCaption
                     : media::mojom::RecognizerClientType::kDictation;
    FakeClient client;
    mojo::Receiver<media::mojom::SpeechRecognitionRecognizerClient> receiver(
        &client);
    mojo::Remote<media::mojom::SpeechRecognitionRecognizer> recognizer;
    bool replied = false;
    bool disconnected = false;
    context.set_disconnect_handler(
        base::BindOnce([](bool* d) { *d = true; }, &disconnected));
    context->BindRecognizer(
        recognizer.BindNewPipeAndPassReceiver(),
        receiver.BindNewPipeAndPassRemote(), std::move(options),
        base::BindOnce([](bool* replied, bool) { *replied = true; }, &replied));
    task_environment_.RunUntilIdle();
    // The service returns before running the callback, so the closed pipe is the only answer the
    // caller gets.
    EXPECT_FALSE(replied);
    EXPECT_TRUE(disconnected);
  }
  EXPECT_EQ(bad_messages_, (std::vector<std::string>{
                               "Invalid SpeechRecognitionOptions provided",
                               "Invalid SpeechRecognitionOptions provided"}));
}

// An invalid request reports one error; the recogniser then ignores audio, the
// end of the stream and new requests.
TEST_F(WelmCaptionRecognizerTest, InvalidRequestAtCreationStopsForGood) {
  BindTapSource();
  for (const char* request : {"HI", "english"}) {
    FakeClient client;
    mojo::Receiver<media::mojom::SpeechRecognitionRecognizerClient> receiver(
        &client);
    auto recognizer = Bind(std::string(request), &client, &receiver);
    task_environment_.RunUntilIdle();
    EXPECT_EQ(client.errors, 1) << request;
    // A valid language must not revive the recogniser. Its engine was never created, so stopped_
    // has to end all three calls before they reach it.
    recognizer->OnLanguageChanged("en");
    recognizer->SendAudioToSpeechRecognitionService(Level(kEnglish, 0.5));
    recognizer->MarkDone();
    task_environment_.RunUntilIdle();
    EXPECT_EQ(client.errors, 1);
    EXPECT_TRUE(client.results.empty());
  }
  EXPECT_TRUE(tap_source_.opened.empty());
}

// A declared operating-system language goes to a tap of that language in
// 1600-sample chunks; the stream's end sends the rest. Audio with no channels
// is dropped.
TEST_F(WelmCaptionRecognizerTest, DeclaredSystemLanguageStreamsToItsTap) {
  BindTapSource();
  FakeClient client;
  mojo::Receiver<media::mojom::SpeechRecognitionRecognizerClient> receiver(
      &client);
  auto recognizer = Bind(std::string("en-US"), &client, &receiver);
  // 0.25 seconds at 16000 is 4000 samples: two chunks of 1600 and, at MarkDone, the remaining 800.
  // The level of 0.1 lies under the VAD's speech peak, so this route does not wait for speech.
  recognizer->SendAudioToSpeechRecognitionService(Level(0.1f, 0.25));
  recognizer->SendAudioToSpeechRecognitionService(Level(0.1f, 0.1, 0));
  recognizer->MarkDone();
  task_environment_.RunUntilIdle();
  // The tap is asked for with the full request; only the system-language check shortens it to
  // "en".
  EXPECT_EQ(tap_source_.opened, std::vector<std::string>{"en-US"});
  EXPECT_EQ(tap_source_.audio,
            (std::vector<std::pair<std::string, size_t>>{
                {"en-US", 1600}, {"en-US", 1600}, {"en-US", 800}}));
  EXPECT_EQ(client.errors, 0);
}

// With no source bound, OpenAudioTap returns an invalid remote, and each chunk is dropped after a
// new attempt to open a tap. The client sees no error from that.
TEST_F(WelmCaptionRecognizerTest, WithoutTapSourceSystemRouteIsSilent) {
  FakeClient client;
  mojo::Receiver<media::mojom::SpeechRecognitionRecognizerClient> receiver(
      &client);
  auto recognizer = Bind(std::string("fr"), &client, &receiver);
  recognizer->SendAudioToSpeechRecognitionService(Level(0.1f, 0.5));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(client.errors, 0);
  EXPECT_TRUE(client.results.empty());
}

// A change to a request that is not an operating-system language closes the tap
// at once, and tap audio made before the change never opens a tap of the old
// language.
TEST_F(WelmCaptionRecognizerTest, ChangingRequestClosesTheTap) {
  BindTapSource();
  FakeClient client;
  mojo::Receiver<media::mojom::SpeechRecognitionRecognizerClient> receiver(
      &client);
  auto recognizer = Bind(std::string("en"), &client, &receiver);
  // 0.1 seconds is exactly one chunk of 1600 samples, enough to open the tap without ending the
  // stream.
  recognizer->SendAudioToSpeechRecognitionService(Level(0.1f, 0.1));
  task_environment_.RunUntilIdle();
  ASSERT_EQ(tap_source_.taps.size(), 1u);
  recognizer->OnLanguageChanged("auto");
  task_environment_.RunUntilIdle();
  // A ReceiverSet drops a receiver when its other end closes, so an empty set shows that the
  // recogniser reset its tap without waiting for more audio.
  EXPECT_TRUE(tap_source_.taps.empty());

  // Closing a tap leaves the tap source with the recogniser, which can open another one from it.
  recognizer->OnLanguageChanged("fr");
  recognizer->SendAudioToSpeechRecognitionService(Level(0.1f, 0.1));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(tap_source_.opened, (std::vector<std::string>{"en", "fr"}));
}

// Options without a language, or with an empty one, serve the primary language:
// Hindi drafts and finals of the fixture recogniser.
TEST_F(WelmCaptionRecognizerTest, MissingOrEmptyLanguageIsThePrimaryOne) {
  for (std::optional<std::string> language :
       {std::optional<std::string>(), std::optional<std::string>("")}) {
    // The recogniser's constructor logs its language with VLOG(1), so the level goes up before
    // Bind; the captured line shows that the service filled in "hi".
    logging::SetVlogLevel(1);
    welm_captions::test::ScopedLogCapture log(logging::LOGGING_VERBOSE);
    FakeClient client;
    mojo::Receiver<media::mojom::SpeechRecognitionRecognizerClient> receiver(
        &client);
    auto recognizer = Bind(language, &client, &receiver);
    recognizer->SendAudioToSpeechRecognitionService(Level(kHindi, 2.0));
    recognizer->MarkDone();
    task_environment_.RunUntilIdle();
    EXPECT_EQ(client.errors, 0);
    ASSERT_FALSE(client.results.empty());
    // MarkDone flushes the engine, so the last result is a final although the audio has no closing
    // silence.
    EXPECT_TRUE(client.results.back().is_final);
    EXPECT_EQ(log.CountContaining("Welm captions: recognizer for \"hi\""), 1);
    logging::SetVlogLevel(0);
  }
}

// Identification with a guess reports the guess (confidence 2) and then the
// decision (3); a stream that ends undecided reports "und" (1).
TEST_F(WelmCaptionRecognizerTest, LanguageEventsReachTheClient) {
  FakeClient client;
  mojo::Receiver<media::mojom::SpeechRecognitionRecognizerClient> receiver(
      &client);
  auto recognizer = Bind(std::string("auto:hi"), &client, &receiver);
  // There is no MarkDone here: 3.2 seconds of speech, 51200 samples, must be enough for the
  // decision by itself.
  recognizer->SendAudioToSpeechRecognitionService(Level(kHindi, 3.2));
  task_environment_.RunUntilIdle();
  ASSERT_GE(client.events.size(), 2u);
  EXPECT_EQ(client.events[0],
            std::make_pair(std::string("hi"), ConfidenceLevel::kConfident));
  EXPECT_EQ(
      client.events[1],
      std::make_pair(std::string("hi"), ConfidenceLevel::kHighlyConfident));
  EXPECT_FALSE(client.results.empty());

  FakeClient undecided;
  mojo::Receiver<media::mojom::SpeechRecognitionRecognizerClient> receiver2(
      &undecided);
  auto second = Bind(std::string("auto"), &undecided, &receiver2);
  // Half a second, 8000 samples, is too little to decide on, and with no guess in the request the
  // flush yields "und" as the single event.
  second->SendAudioToSpeechRecognitionService(Level(kHindi, 0.5));
  second->MarkDone();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(undecided.events,
            (std::vector<std::pair<std::string, ConfidenceLevel>>{
                {"und", ConfidenceLevel::kNotConfident}}));
}

// "none" produces nothing until a later request starts captions.
TEST_F(WelmCaptionRecognizerTest, NoneThenDeclaredLanguage) {
  FakeClient client;
  mojo::Receiver<media::mojom::SpeechRecognitionRecognizerClient> receiver(
      &client);
  auto recognizer = Bind(std::string("none"), &client, &receiver);
  recognizer->SendAudioToSpeechRecognitionService(Level(kHindi, 2.0));
  recognizer->MarkDone();
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(client.results.empty());
  // MarkDone does not stop the recogniser, so the same one can take up "hi" afterwards.
  recognizer->OnLanguageChanged("hi");
  recognizer->SendAudioToSpeechRecognitionService(Level(kHindi, 2.0));
  recognizer->MarkDone();
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(client.results.empty());
  EXPECT_EQ(client.errors, 0);
}

// The browser answers a result with whether captions are on just then. Off
// then on again in the same tab must not end the stream: results flow again.
TEST_F(WelmCaptionRecognizerTest, ClientsAnswerDoesNotEndTheStream) {
  FakeClient client;
  mojo::Receiver<media::mojom::SpeechRecognitionRecognizerClient> receiver(
      &client);
  auto recognizer = Bind(std::string("hi"), &client, &receiver);
  client.keep_going = false;
  recognizer->SendAudioToSpeechRecognitionService(Level(kHindi, 2.0));
  task_environment_.RunUntilIdle();
  // Counted while the client answers false; results accumulate over both halves, so the second
  // half has to raise this number.
  const size_t while_off = client.results.size();
  ASSERT_GE(while_off, 1u);

  client.keep_going = true;
  recognizer->SendAudioToSpeechRecognitionService(Level(kHindi, 2.0));
  recognizer->MarkDone();
  task_environment_.RunUntilIdle();
  EXPECT_GT(client.results.size(), while_off);
  EXPECT_TRUE(client.results.back().is_final);
  EXPECT_EQ(client.errors, 0);
}

TEST_F(WelmCaptionRecognizerTest, InvalidTapSourceLeavesNone) {
  // Called directly instead of through the pipe, so the effect can be checked without running the
  // task environment.
  service_.BindWelmAudioTapSource(
      mojo::PendingRemote<media::mojom::WelmAudioTapSource>());
  EXPECT_FALSE(service_.has_tap_source_for_testing());
  BindTapSource();
  task_environment_.RunUntilIdle();
  // No recogniser is bound in this test, so the source stays with the service instead of being
  // handed over.
  EXPECT_TRUE(service_.has_tap_source_for_testing());
  // Closing the browser's end leads to OnTapSourceDisconnected, whose reset makes is_bound false;
  // a closed pipe alone would still count as bound.
  tap_source_receiver_.reset();
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(service_.has_tap_source_for_testing());
}

}  // namespace
}  // namespace speech
