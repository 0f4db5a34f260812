/*
 * Checks the bindings end to end. A test joins a Remote and a Receiver around a fake
 * implementation, sends calls, lets RunUntilIdle deliver them and then reads what the fake
 * recorded. Refusals are seen from two sides: the fixture collects the error texts reported to the
 * process-wide handler, and a disconnect flag shows that the pipe closed. Delivery is
 * asynchronous, so results are read only after RunUntilIdle.
 */
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "media/mojo/mojom/media_player.mojom.h"
#include "media/mojo/mojom/speech_recognition_service.mojom.h"
#include "media/mojo/mojom/welm_captions.mojom.h"
#include "mojo/public/cpp/bindings/message.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace media::mojom {
namespace {

// Keeps just the length of each delivery, so an empty one still leaves a trace as 0.
class FakeTap : public WelmAudioTap {
 public:
  void SendAudio(const std::vector<float>& samples) override {
    sizes.push_back(samples.size());
  }
  std::vector<size_t> sizes;
};

// Stores the pending receivers unbound, so that a test can choose when to attach a tap
// implementation to them.
class FakeTapSource : public WelmAudioTapSource {
 public:
  void OpenTap(const std::string& language,
               mojo::PendingReceiver<WelmAudioTap> tap) override {
    languages.push_back(language);
    taps.push_back(std::move(tap));
  }
  std::vector<std::string> languages;
  std::vector<mojo::PendingReceiver<WelmAudioTap>> taps;
};

// Answers at once with results computed from the arguments, so a test can tell from the reply
// which values travelled across.
class FakeTranslator : public WelmCaptionTranslator {
 public:
  void Render(const std::string& text,
              const std::string& source,
              const std::string& script,
              const std::string& target,
              RenderCallback callback) override {
    // `shown` joins text and script, and `translated` is empty exactly when `target` is, which
    // makes an empty target visible in the reply.
    std::move(callback).Run(true, text + "/" + script,
                            target.empty() ? "" : "T");
  }
  void TranslatePageBatch(const std::string& source,
                          const std::string& target,
                          const std::vector<std::string>& texts,
                          TranslatePageBatchCallback callback) override {
    batch_sizes.push_back(texts.size());
    // Starts with one empty optional per text and fills only the first: {"a", "b"} gives {"a!",
    // nullopt}. The guard keeps an empty batch from indexing out[0].
    std::vector<std::optional<std::string>> out(texts.size());
    if (!out.empty()) {
      out[0] = texts[0] + "!";
    }
    std::move(callback).Run(status, out);
  }
  void ReleasePageModel() override { ++releases; }

  // Tests may set this to a number outside the enum to provoke a reply that fails validation.
  PageBatchStatus status = PageBatchStatus::kTranslated;
  std::vector<size_t> batch_sizes;
  int releases = 0;
};

// Counts the two caption bindings and ignores the handles it is given, so the counters show only
// whether a call got past validation.
class FakeService : public SpeechRecognitionService {
 public:
  void BindSpeechRecognitionContext(
      mojo::PendingReceiver<SpeechRecognitionContext>) override {}
  void SetSodaPaths(const base::FilePath&,
                    const std::map<std::string, base::FilePath>&,
                    const std::string&) override {}
  void SetSodaParams(bool) override {}
  void BindWelmCaptionTranslator(
      mojo::PendingReceiver<WelmCaptionTranslator>) override {
    ++translators;
  }
  void BindWelmAudioTapSource(
      mojo::PendingRemote<WelmAudioTapSource>) override {
    ++tap_sources;
  }
  int translators = 0;
  int tap_sources = 0;
};

// Records rectangles as they arrive, keeping nullopt distinct from an empty rectangle.
class FakePlayerObserver : public MediaPlayerObserver {
 public:
  void OnMediaPlaying() override {}
  void OnMediaPaused(bool) override {}
  void OnMutedStatusChanged(bool) override {}
  void OnMediaMetadataChanged(bool, bool) override {}
  void OnVideoRectChanged(const std::optional<gfx::Rect>& rect) override {
    rects.push_back(rect);
  }
  std::vector<std::optional<gfx::Rect>> rects;
};

// Holds the task environment that runs the deliveries, the collected error texts and the
// disconnect flags.
class WelmCaptionsMojomTest : public testing::Test {
 protected:
  // The handler is set for the whole process, so errors from any pipe of the test end up in
  // errors_, in the order they are reported.
  WelmCaptionsMojomTest() {
    mojo::SetDefaultProcessErrorHandler(base::BindRepeating(
        [](std::vector<std::string>* errors, const std::string& error) {
          errors->push_back(error);
        },
        &errors_));
  }
  // The handler holds a raw pointer to errors_, so it must be cleared before that member is
  // destroyed.
  ~WelmCaptionsMojomTest() override { mojo::SetDefaultProcessErrorHandler({}); }

  // Returns a flag that turns true once the remote's pipe closes. Call it before sending the
  // message that is expected to close the pipe.
  template <typename Interface>
  bool* WatchDisconnect(mojo::Remote<Interface>& remote) {
    auto* seen = new bool(false);
    // The fixture owns the flag, because the disconnect handler writes through a raw pointer and
    // must find it alive for as long as the test's remotes exist.
    owned_flags_.emplace_back(seen);
    remote.set_disconnect_handler(
        base::BindOnce([](bool* s) { *s = true; }, seen));
    return seen;
  }

  base::test::TaskEnvironment task_environment_;
  std::vector<std::string> errors_;
  std::vector<std::unique_ptr<bool>> owned_flags_;
};

TEST_F(WelmCaptionsMojomTest, TapCarriesAudioOfAnyLengthIncludingNone) {
  FakeTap tap;
  mojo::Remote<WelmAudioTap> remote;
  mojo::Receiver<WelmAudioTap> receiver(&tap,
                                        remote.BindNewPipeAndPassReceiver());
  // An empty vector is a valid message and must arrive as a call of its own rather than being
  // dropped.
  remote->SendAudio({});
  remote->SendAudio(std::vector<float>(1600, 0.5f));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(tap.sizes, (std::vector<size_t>{0, 1600}));
  EXPECT_TRUE(errors_.empty());
}

TEST_F(WelmCaptionsMojomTest, OpenTapHandsOverAWorkingTap) {
  FakeTapSource source;
  mojo::Remote<WelmAudioTapSource> remote;
  mojo::Receiver<WelmAudioTapSource> receiver(
      &source, remote.BindNewPipeAndPassReceiver());
  mojo::Remote<WelmAudioTap> tap;
  // Sends away the receiving end; `tap` stays here as the sending end of the second pipe.
  remote->OpenTap("en-US", tap.BindNewPipeAndPassReceiver());
  task_environment_.RunUntilIdle();
  // An assertion rather than an expectation, since taps[0] is read below and exists only if the
  // call arrived.
  ASSERT_EQ(source.languages, std::vector<std::string>{"en-US"});
  FakeTap tap_impl;
  // Binding the receiver that travelled through the first pipe proves that the handle still works
  // after the transfer.
  mojo::Receiver<WelmAudioTap> tap_receiver(&tap_impl,
                                            std::move(source.taps[0]));
  tap->SendAudio({1.0f, 2.0f});
  task_environment_.RunUntilIdle();
  EXPECT_EQ(tap_impl.sizes, std::vector<size_t>{2});
}

TEST_F(WelmCaptionsMojomTest, TranslatorRepliesReachTheCaller) {
  FakeTranslator translator;
  mojo::Remote<WelmCaptionTranslator> remote;
  mojo::Receiver<WelmCaptionTranslator> receiver(
      &translator, remote.BindNewPipeAndPassReceiver());
  std::string shown;
  // With an empty target the fake returns an empty translation, and "namaste" with script "latn"
  // comes back as "namaste/latn".
  remote->Render("namaste", "hi", "latn", "",
                 base::BindOnce(
                     [](std::string* shown, bool ok, const std::string& s,
                        const std::string& translated) {
                       EXPECT_TRUE(ok);
                       EXPECT_EQ(translated, "");
                       *shown = s;
                     },
                     &shown));
  std::vector<std::vector<std::optional<std::string>>> batches;
  // Captures nothing and takes the output vector as a bound pointer, so the same lambda can be
  // bound for both batches.
  auto collect = [](std::vector<std::vector<std::optional<std::string>>>* out,
                    PageBatchStatus status,
                    const std::vector<std::optional<std::string>>& t) {
    EXPECT_EQ(status, PageBatchStatus::kTranslated);
    out->push_back(t);
  };
  // No texts still means one reply: the fake answers with an empty list, which becomes batches[0].
  remote->TranslatePageBatch("en", "hi", {}, base::BindOnce(collect, &batches));
  remote->TranslatePageBatch("en", "hi", {"a", "b"},
                             base::BindOnce(collect, &batches));
  // Has no reply, so its arrival is checked through the fake's counter.
  remote->ReleasePageModel();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(shown, "namaste/latn");
  // Stops the test before batches[0] and batches[1] are read if a reply is missing.
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_TRUE(batches[0].empty());
  EXPECT_EQ(batches[1],
            (std::vector<std::optional<std::string>>{"a!", std::nullopt}));
  EXPECT_EQ(translator.releases, 1);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(WelmCaptionsMojomTest, BatchReplyWithUnknownStatusClosesThePipe) {
  FakeTranslator translator;
  // One past kMaxValue, so the request itself is valid and only the reply breaks the contract.
  translator.status = static_cast<PageBatchStatus>(3);
  mojo::Remote<WelmCaptionTranslator> remote;
  mojo::Receiver<WelmCaptionTranslator> receiver(
      &translator, remote.BindNewPipeAndPassReceiver());
  bool* disconnected = WatchDisconnect(remote);
  bool ran = false;
  remote->TranslatePageBatch(
      "en", "hi", {"a"},
      base::BindOnce(
          [](bool* ran, PageBatchStatus,
             const std::vector<std::optional<std::string>>&) { *ran = true; },
          &ran));
  task_environment_.RunUntilIdle();
  // The refused reply must not run the callback at all, not even with a substitute status.
  EXPECT_FALSE(ran);
  EXPECT_TRUE(*disconnected);
  // The word "response" sets a bad reply apart from a bad request for the same method index.
  EXPECT_EQ(errors_,
            std::vector<std::string>{
                "Validation failed for media.mojom.WelmCaptionTranslator "
                "[method index 1 response]"});
}

// Each refusal of the wire contract closes only the pipe that carried it, names
// the interface and method, and never reaches the implementation.
TEST_F(WelmCaptionsMojomTest, InvalidHandlesAreRefused) {
  {
    FakeTapSource source;
    mojo::Remote<WelmAudioTapSource> remote;
    mojo::Receiver<WelmAudioTapSource> receiver(
        &source, remote.BindNewPipeAndPassReceiver());
    bool* disconnected = WatchDisconnect(remote);
    // A default-constructed receiver carries no pipe, so the message fails before the fake can
    // record the language.
    remote->OpenTap("en", mojo::PendingReceiver<WelmAudioTap>());
    task_environment_.RunUntilIdle();
    EXPECT_TRUE(*disconnected);
    EXPECT_TRUE(source.languages.empty());
  }
  FakeService service;
  // These are the method indexes of the two caption bindings in SpeechRecognitionService. Each
  // gets a new pipe, since a refusal closes the one it came through.
  for (int method : {3, 4}) {
    mojo::Remote<SpeechRecognitionService> remote;
    mojo::Receiver<SpeechRecognitionService> receiver(
        &service, remote.BindNewPipeAndPassReceiver());
    bool* disconnected = WatchDisconnect(remote);
    if (method == 3) {
      remote->BindWelmCaptionTranslator(
          mojo::PendingReceiver<WelmCaptionTranslator>());
    } else {
      remote->BindWelmAudioTapSource(mojo::PendingRemote<WelmAudioTapSource>());
    }
    task_environment_.RunUntilIdle();
    EXPECT_TRUE(*disconnected);
  }
  // A zero sum is enough here, because the counters only go up.
  EXPECT_EQ(service.translators + service.tap_sources, 0);
  // One error per refused message, in sending order: the tap source first, then methods 3 and 4.
  EXPECT_EQ(errors_,
            (std::vector<std::string>{
                "Validation failed for media.mojom.WelmAudioTapSource [method "
                "index 0]",
                "Validation failed for media.mojom.SpeechRecognitionService "
                "[method index 3]",
                "Validation failed for media.mojom.SpeechRecognitionService "
                "[method index 4]"}));

  // The counterpart with valid handles: the same service object, on a new pipe, now receives both
  // calls, so the earlier refusals were about the handles.
  mojo::Remote<SpeechRecognitionService> remote;
  mojo::Receiver<SpeechRecognitionService> receiver(
      &service, remote.BindNewPipeAndPassReceiver());
  mojo::Remote<WelmCaptionTranslator> translator;
  FakeTapSource source;
  // Left unbound at first; BindNewPipeAndPassRemote below binds it and yields the remote end to
  // send.
  mojo::Receiver<WelmAudioTapSource> source_receiver(&source);
  remote->BindWelmCaptionTranslator(translator.BindNewPipeAndPassReceiver());
  remote->BindWelmAudioTapSource(source_receiver.BindNewPipeAndPassRemote());
  task_environment_.RunUntilIdle();
  EXPECT_EQ(service.translators, 1);
  EXPECT_EQ(service.tap_sources, 1);
}

TEST_F(WelmCaptionsMojomTest, VideoRectangles) {
  FakePlayerObserver observer;
  mojo::Remote<MediaPlayerObserver> remote;
  mojo::Receiver<MediaPlayerObserver> receiver(
      &observer, remote.BindNewPipeAndPassReceiver());
  constexpr int kMax = std::numeric_limits<int>::max();
  remote->OnVideoRectChanged(std::nullopt);
  // An empty rectangle is valid and must not be turned into nullopt or refused.
  remote->OnVideoRectChanged(gfx::Rect(0, 0, 0, 0));
  // Sends raw RectData through the endpoint, because these numbers are meant to reach the
  // receiving side without passing through a gfx::Rect first.
  remote.internal_endpoint_for_testing()->Send(
      MediaPlayerObserver::kOnVideoRectChanged,
      internal::MakeOnVideoRectChangedMessage(
          internal::RectData{kMax - 10, -5, 100, kMax}));
  task_environment_.RunUntilIdle();
  ASSERT_EQ(observer.rects.size(), 3u);
  EXPECT_FALSE(observer.rects[0]);
  EXPECT_TRUE(observer.rects[1]->IsEmpty());
  // The right edge would be kMax - 10 + 100, beyond int, so the width is cut to 10 and the edge
  // lands on kMax. The bottom edge, -5 + kMax, fits, so the height stays as sent.
  EXPECT_EQ(*observer.rects[2], gfx::Rect(kMax - 10, -5, 10, kMax));
  EXPECT_EQ(observer.rects[2]->right(), kMax);
  EXPECT_TRUE(errors_.empty());

  bool* disconnected = WatchDisconnect(remote);
  // A negative width or height is refused, unlike an oversized one, which is clamped.
  for (auto bad :
       {internal::RectData{0, 0, -1, 10}, internal::RectData{0, 0, 10, -1}}) {
    remote.internal_endpoint_for_testing()->Send(
        MediaPlayerObserver::kOnVideoRectChanged,
        internal::MakeOnVideoRectChangedMessage(bad));
  }
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(*disconnected);
  // Still the three from before: neither bad rectangle reached the observer.
  EXPECT_EQ(observer.rects.size(), 3u);
  // Two bad messages but a single error, since the first one closes the pipe and the second is no
  // longer processed.
  EXPECT_EQ(errors_,
            std::vector<std::string>{
                "Validation failed for media.mojom.MediaPlayerObserver "
                "[method index 4]"});
}

}  // namespace
}  // namespace media::mojom
