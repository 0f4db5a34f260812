/*
 * Tests the captioner in two ways. The first fixture gives it a scripted library table that
 * records calls and answers only when a test says so, from a short-lived thread; the answer then
 * waits in the task queue until RunUntilIdle(), so a test can put destruction, failure or a retry
 * in between. The second fixture uses the real library and waits in a run loop that status and
 * result callbacks quit. Both collect statuses and results in vectors and check the captioner's
 * log lines, which need VLOG level 1.
 */
#include "chrome/browser/welm_captions/apple_captioner.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/run_loop.h"
#include "base/test/scoped_log_capture.h"
#include "base/test/task_environment.h"
#include "base/time/time.h"
#include "chrome/browser/welm_captions/apple_speech_library.h"
#include "chrome/browser/welm_captions/apple_speech_library_test_script.h"
#include "gtest/gtest.h"

namespace welm_captions {

namespace {

using State = AppleCaptioner::State;

// A library table whose functions record their calls, so that a test can
// answer them from another thread, as the real library does, in any order.
class FakeLibrary {
 public:
  // One started stream. The opaque handle given to the captioner is the address of this object, so
  // it has to stay put and outlive the captioner.
  struct Transcriber {
    std::string locale;
    void* ctx = nullptr;
    AppleSpeechLibrary::ResultCallback result = nullptr;
    AppleSpeechLibrary::FailedCallback failed = nullptr;
    std::vector<std::vector<float>> appended;
    AppleSpeechLibrary::StoppedCallback stopped = nullptr;
    int stop_calls = 0;
    bool stop_finished = false;
  };
  // An open call. A non-null `status` or `done` means that the final answer is still owed, and
  // with it a context reference.
  struct Pending {
    void* ctx = nullptr;
    AppleSpeechLibrary::StatusCallback status = nullptr;
    AppleSpeechLibrary::ProgressCallback progress = nullptr;
    AppleSpeechLibrary::DoneCallback done = nullptr;
  };

  // The table holds plain function pointers, so the lambdas cannot capture and reach the fake
  // through `current_`. That allows one FakeLibrary at a time.
  FakeLibrary() {
    current_ = this;
    table_.available = [] { return 1; };
    table_.locale_status = [](const char* locale, void* ctx,
                              AppleSpeechLibrary::StatusCallback callback) {
      current_->locale_checks_.push_back(locale);
      // There is one slot: a check has to be answered before another captioner or a Retry() asks,
      // or its context reference would be lost.
      current_->locale_status_ = {ctx, callback};
    };
    table_.install = [](const char* locale, void* ctx,
                        AppleSpeechLibrary::ProgressCallback progress,
                        AppleSpeechLibrary::DoneCallback done) {
      current_->installs_.push_back(locale);
      current_->install_ = {ctx, nullptr, progress, done};
    };
    table_.transcriber_start = [](const char* locale, void* ctx,
                                  AppleSpeechLibrary::ResultCallback result,
                                  AppleSpeechLibrary::FailedCallback failed) {
      auto transcriber = std::make_unique<Transcriber>();
      transcriber->locale = locale;
      transcriber->ctx = ctx;
      transcriber->result = result;
      transcriber->failed = failed;
      current_->transcribers_.push_back(std::move(transcriber));
      // The vector may move its unique_ptrs as it grows, but the objects keep their addresses, so
      // handles given out earlier stay valid.
      return static_cast<void*>(current_->transcribers_.back().get());
    };
    table_.transcriber_append = [](void* handle, const float* samples,
                                   int32_t count) {
      static_cast<Transcriber*>(handle)->appended.emplace_back(samples,
                                                               samples + count);
    };
    table_.transcriber_stop = [](void* handle,
                                 AppleSpeechLibrary::StoppedCallback done) {
      // Records the stop without finishing it. Until FinishStop(), a test can still deliver
      // results and failures for this stream, as if they had been under way when the stop was
      // asked for.
      auto* transcriber = static_cast<Transcriber*>(handle);
      ++transcriber->stop_calls;
      transcriber->stopped = done;
    };
  }
  FakeLibrary(const FakeLibrary&) = delete;
  FakeLibrary& operator=(const FakeLibrary&) = delete;
  ~FakeLibrary() { current_ = nullptr; }

  const AppleSpeechLibrary* table() const { return &table_; }
  const std::vector<std::string>& locale_checks() const {
    return locale_checks_;
  }
  const std::vector<std::string>& installs() const { return installs_; }
  const std::vector<std::unique_ptr<Transcriber>>& transcribers() const {
    return transcribers_;
  }
  Transcriber& transcriber(size_t index) { return *transcribers_.at(index); }

  // Answers from a thread of the library's own.
  void AnswerLocaleStatus(int32_t status) {
    // Emptied before the call, so that a check is answered once. A second answer would release a
    // reference the library no longer has; it fails the assertion instead.
    Pending pending = std::exchange(locale_status_, {});
    ASSERT_TRUE(pending.status);
    OnLibraryThread([&] { pending.status(pending.ctx, status); });
  }
  void ReportProgress(double fraction) {
    ASSERT_TRUE(install_.progress);
    OnLibraryThread([&] { install_.progress(install_.ctx, fraction); });
  }
  // The progress callback stays reachable: a late report from a racing
  // thread finds the context alive while the captioner holds it.
  void AnswerInstall(int32_t ok) {
    ASSERT_TRUE(install_.done);
    auto done = std::exchange(install_.done, nullptr);
    OnLibraryThread([&] { done(install_.ctx, ok); });
  }
  void Result(size_t index, int32_t is_final, const char* text) {
    Transcriber& t = transcriber(index);
    OnLibraryThread([&] { t.result(t.ctx, is_final, text); });
  }
  void Fail(size_t index, int32_t code) {
    Transcriber& t = transcriber(index);
    OnLibraryThread([&] { t.failed(t.ctx, code); });
  }
  // Gives back the library's reference to this stream's context, so no Result() or Fail() for the
  // same index may follow.
  void FinishStop(size_t index) {
    Transcriber& t = transcriber(index);
    ASSERT_TRUE(t.stopped);
    ASSERT_FALSE(t.stop_finished);
    t.stop_finished = true;
    OnLibraryThread([&] { t.stopped(t.ctx); });
  }

  // Once the captioners are gone: every transcriber was stopped once, and the
  // calls still open get their final callbacks, which must release every
  // context (the leak checker of the sanitizer build sees any that is not).
  void FinishAll() {
    for (size_t i = 0; i < transcribers_.size(); ++i) {
      EXPECT_EQ(transcriber(i).stop_calls, 1) << "transcriber " << i;
      if (transcriber(i).stopped && !transcriber(i).stop_finished) {
        FinishStop(i);
      }
    }
    // The value of these late answers does not matter, as no captioner is left to handle them;
    // they are sent to return the references.
    if (locale_status_.status) {
      AnswerLocaleStatus(0);
    }
    if (install_.done) {
      AnswerInstall(0);
    }
  }

 private:
  template <typename Function>
  static void OnLibraryThread(Function function) {
    // Joined at once: when this returns, the trampoline has run and its task is queued, but the
    // captioner has not handled it yet. That keeps the tests deterministic and lets the lambdas
    // capture locals by reference.
    std::thread(function).join();
  }

  static FakeLibrary* current_;

  AppleSpeechLibrary table_;
  std::vector<std::string> locale_checks_;
  std::vector<std::string> installs_;
  Pending locale_status_;
  Pending install_;
  std::vector<std::unique_ptr<Transcriber>> transcribers_;
};

FakeLibrary* FakeLibrary::current_ = nullptr;

// Every sample differs from its neighbours, so dropped, repeated or shifted audio fails a
// comparison. Floats hold whole numbers exactly up to 2^24, well above the 640000 used here.
std::vector<float> Ramp(size_t count, float start) {
  std::vector<float> samples(count);
  for (size_t i = 0; i < count; ++i) {
    samples[i] = start + static_cast<float>(i);
  }
  return samples;
}

class AppleCaptionerTest : public testing::Test {
 protected:
  AppleCaptionerTest() { logging::SetVlogLevel(1); }
  ~AppleCaptionerTest() override { logging::SetVlogLevel(0); }

  // Unretained holds because the captioners are locals of a test body or sit in `owned_`, and none
  // outlives the fixture.
  std::unique_ptr<AppleCaptioner> Make(const std::string& language) {
    return std::make_unique<AppleCaptioner>(
        library_.table(), language,
        base::BindRepeating(&AppleCaptionerTest::OnResult,
                            base::Unretained(this)),
        base::BindRepeating(&AppleCaptionerTest::OnStatus,
                            base::Unretained(this)));
  }

  // A captioner whose locale is installed, with its transcriber running.
  std::unique_ptr<AppleCaptioner> MakeRunning(const std::string& language) {
    std::unique_ptr<AppleCaptioner> captioner = Make(language);
    library_.AnswerLocaleStatus(2);
    task_environment_.RunUntilIdle();
    EXPECT_EQ(captioner->state(), AppleCaptioner::kRunning);
    return captioner;
  }

  // Runs after the test body's locals are destroyed, which is why FinishAll() can demand that each
  // transcriber was stopped.
  void TearDown() override {
    library_.FinishAll();
    RunUntilIdle();
  }

  void RunUntilIdle() { task_environment_.RunUntilIdle(); }

  void OnResult(bool is_final, const std::string& text) {
    results_.emplace_back(is_final, text);
  }
  void OnStatus(int32_t state) {
    statuses_.push_back(state);
    // The getter is unset while Make() runs, since the test has no captioner to ask yet; such
    // entries read 0.
    progress_seen_.push_back(captioner_progress_ ? captioner_progress_() : 0);
    if (destroy_on_ && state == *destroy_on_) {
      owned_.reset();
    }
  }

  // Declared first, so that a default task runner exists before any captioner is built and is the
  // last member to go.
  base::test::TaskEnvironment task_environment_;
  base::test::ScopedLogCapture log_;
  FakeLibrary library_;
  std::vector<std::pair<bool, std::string>> results_;
  std::vector<int32_t> statuses_;
  std::vector<double> progress_seen_;
  std::function<double()> captioner_progress_;
  // The owner that destroys its captioner when told of `destroy_on_`.
  std::unique_ptr<AppleCaptioner> owned_;
  std::optional<int32_t> destroy_on_;
};

// Covers the three ways through: a hyphen replaced, a bare code found in the table, and anything
// else, including "en_GB" and the empty string, returned as it came.
TEST(AppleCaptionerLocaleTest, NormalizesTheLanguage) {
  const struct {
    const char* language;
    const char* locale;
  } kCases[] = {
      {"en-US", "en_US"}, {"zh-Hant-TW", "zh_Hant-TW"},
      {"en", "en_IN"},    {"es", "es_US"},
      {"fr", "fr_FR"},    {"de", "de_DE"},
      {"it", "it_IT"},    {"pt", "pt_BR"},
      {"ja", "ja_JP"},    {"ko", "ko_KR"},
      {"zh", "zh_CN"},    {"yue", "yue_CN"},
      {"hi", "hi"},       {"en_GB", "en_GB"},
      {"", ""},
  };
  for (const auto& test_case : kCases) {
    EXPECT_EQ(AppleCaptioner::NormalizeLocale(test_case.language),
              test_case.locale)
        << test_case.language;
  }
}

TEST_F(AppleCaptionerTest, InstalledLocaleRunsAndPassesResultsOn) {
  std::unique_ptr<AppleCaptioner> captioner = Make("en-US");
  EXPECT_EQ(statuses_, std::vector<int32_t>{AppleCaptioner::kChecking});
  EXPECT_EQ(library_.locale_checks(), std::vector<std::string>{"en_US"});

  library_.AnswerLocaleStatus(2);
  EXPECT_TRUE(library_.transcribers().empty());  // Only on the sequence.
  RunUntilIdle();
  EXPECT_TRUE(log_.Contains("Welm captions: macOS speech for en_US: 2"));
  EXPECT_EQ(statuses_, (std::vector<int32_t>{AppleCaptioner::kChecking,
                                             AppleCaptioner::kRunning}));
  ASSERT_EQ(library_.transcribers().size(), 1u);
  EXPECT_EQ(library_.transcriber(0).locale, "en_US");
  EXPECT_TRUE(library_.installs().empty());

  captioner->SendAudio(Ramp(160, 0));
  // An empty message must not reach the library, so the count below stays at one.
  captioner->SendAudio({});
  ASSERT_EQ(library_.transcriber(0).appended.size(), 1u);
  EXPECT_EQ(library_.transcriber(0).appended[0], Ramp(160, 0));

  library_.Result(0, 0, "hel");
  // The two escaped bytes are one UTF-8 letter. The log counts bytes, so these five letters are
  // reported as 6.
  library_.Result(0, 1, "h\xC3\xA9llo");
  library_.Result(0, 0, nullptr);
  RunUntilIdle();
  EXPECT_EQ(results_,
            (std::vector<std::pair<bool, std::string>>{
                {false, "hel"}, {true, "h\xC3\xA9llo"}, {false, ""}}));
  EXPECT_TRUE(log_.Contains("Welm captions: macOS draft, 3 bytes"));
  EXPECT_TRUE(log_.Contains("Welm captions: macOS final, 6 bytes"));
  EXPECT_TRUE(log_.Contains("Welm captions: macOS draft, 0 bytes"));

  captioner.reset();
  EXPECT_EQ(library_.transcriber(0).stop_calls, 1);
  library_.FinishStop(0);
}

TEST_F(AppleCaptionerTest, SupportedLocaleIsInstalledFirst) {
  // Only 1 counts as installed; the 7 shows that another non-zero answer is treated as a failure.
  const struct {
    int32_t installed;
    State end;
  } kCases[] = {
      {1, AppleCaptioner::kRunning},
      {0, AppleCaptioner::kUnavailable},
      {7, AppleCaptioner::kUnavailable},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.installed);
    statuses_.clear();
    progress_seen_.clear();
    std::unique_ptr<AppleCaptioner> captioner = Make("es");
    captioner_progress_ = [&] { return captioner->progress(); };
    library_.AnswerLocaleStatus(1);
    RunUntilIdle();
    EXPECT_TRUE(log_.Contains("Welm captions: macOS speech for es_US: 1"));
    EXPECT_EQ(captioner->state(), AppleCaptioner::kInstalling);
    EXPECT_EQ(library_.installs().back(), "es_US");

    library_.ReportProgress(0.25);
    library_.ReportProgress(0.75);
    RunUntilIdle();
    EXPECT_EQ(captioner->progress(), 0.75);
    library_.AnswerInstall(test_case.installed);
    RunUntilIdle();
    EXPECT_EQ(captioner->state(), test_case.end);
    EXPECT_EQ(captioner->progress(), 0);
    EXPECT_EQ(statuses_,
              (std::vector<int32_t>{
                  AppleCaptioner::kChecking, AppleCaptioner::kInstalling,
                  AppleCaptioner::kInstalling, AppleCaptioner::kInstalling,
                  test_case.end}));
    // The first 0 is `kChecking`, reported before the getter was set; the second is the start of
    // the install. The last is 0 because the captioner resets its progress before it reports the
    // end state.
    EXPECT_EQ(progress_seen_, (std::vector<double>{0, 0, 0.25, 0.75, 0}));
    // The getter refers to this iteration's `captioner`; left set, it would be called through a
    // dangling reference by the next Make().
    captioner_progress_ = nullptr;
  }
  EXPECT_EQ(library_.transcribers().size(), 1u);
}

TEST_F(AppleCaptionerTest, ProgressAfterRunningChangesNothing) {
  std::unique_ptr<AppleCaptioner> captioner = Make("es");
  library_.AnswerLocaleStatus(1);
  RunUntilIdle();
  library_.ReportProgress(0.5);
  library_.AnswerInstall(1);
  RunUntilIdle();
  ASSERT_EQ(captioner->state(), AppleCaptioner::kRunning);
  statuses_.clear();

  // The install's answer gave back the library's reference, but the captioner still holds the
  // context, so the call is valid. The report is posted as usual, and OnProgress() discards it by
  // state.
  library_.ReportProgress(0.9);
  RunUntilIdle();
  EXPECT_TRUE(statuses_.empty());
  EXPECT_EQ(captioner->progress(), 0);
}

TEST_F(AppleCaptionerTest, UnsupportedLocaleWaitsForRetry) {
  std::unique_ptr<AppleCaptioner> captioner = Make("xx-YY");
  library_.AnswerLocaleStatus(0);
  RunUntilIdle();
  EXPECT_TRUE(log_.Contains("Welm captions: macOS speech for xx_YY: 0"));
  EXPECT_EQ(captioner->state(), AppleCaptioner::kUnavailable);
  EXPECT_EQ(statuses_, (std::vector<int32_t>{AppleCaptioner::kChecking,
                                             AppleCaptioner::kUnavailable}));

  // Sent while unavailable, so it is dropped rather than held; the transcriber started after the
  // retry begins with nothing.
  captioner->SendAudio(Ramp(100, 0));
  captioner->Retry();
  EXPECT_EQ(captioner->state(), AppleCaptioner::kChecking);
  EXPECT_EQ(library_.locale_checks().size(), 2u);
  library_.AnswerLocaleStatus(2);
  RunUntilIdle();
  ASSERT_EQ(captioner->state(), AppleCaptioner::kRunning);
  EXPECT_TRUE(library_.transcriber(0).appended.empty());

  // Retry does nothing unless the captioner is unavailable.
  captioner->Retry();
  EXPECT_EQ(library_.locale_checks().size(), 2u);
  EXPECT_EQ(captioner->state(), AppleCaptioner::kRunning);
}

// 40 s arrive while the locale is checked and installed: the transcriber gets
// the newest 30 s in one append, then audio as it comes.
TEST_F(AppleCaptionerTest, HoldsTheNewestThirtySecondsUntilTheTranscriber) {
  std::unique_ptr<AppleCaptioner> captioner = Make("en");
  // 40 * 16000 = 640000 samples, each valued by its position in the stream. From the thirty-first
  // message on, each one pushes out the oldest second.
  for (size_t second = 0; second < 40; ++second) {
    captioner->SendAudio(Ramp(16000, second * 16000.0f));
  }
  library_.AnswerLocaleStatus(1);
  RunUntilIdle();
  captioner->SendAudio(Ramp(10, 0));
  library_.AnswerInstall(1);
  RunUntilIdle();
  captioner->SendAudio(Ramp(5, -5));

  ASSERT_EQ(library_.transcribers().size(), 1u);
  const auto& appended = library_.transcriber(0).appended;
  ASSERT_EQ(appended.size(), 2u);
  ASSERT_EQ(appended[0].size(), AppleCaptioner::kMaxPendingSamples);
  // Rebuilds the whole stream of 640010 samples and cuts the first 160010, so the held audio
  // begins with the value 160010 and ends with the ten-sample ramp sent during the install.
  std::vector<float> expected = Ramp(640000, 0);
  expected.insert(expected.end(), 10, 0);
  std::copy_n(Ramp(10, 0).begin(), 10, expected.end() - 10);
  expected.erase(expected.begin(), expected.end() - 480000);
  EXPECT_EQ(appended[0], expected);
  EXPECT_EQ(appended[1], Ramp(5, -5));

  // One oversized message alone.
  std::unique_ptr<AppleCaptioner> second = Make("en");
  // 20000 samples over the limit. The ramp starts at 1, so the values 1 to 20000 are dropped and
  // the first one kept is 20001.
  second->SendAudio(Ramp(500000, 1));
  library_.AnswerLocaleStatus(2);
  RunUntilIdle();
  ASSERT_EQ(library_.transcriber(1).appended.size(), 1u);
  EXPECT_EQ(library_.transcriber(1).appended[0], Ramp(480000, 1 + 20000.0f));
}

TEST_F(AppleCaptionerTest, FailureStopsTheTranscriberOnce) {
  std::unique_ptr<AppleCaptioner> captioner = MakeRunning("pt");
  statuses_.clear();
  // All three callbacks are queued before any is handled. The first failure stops the transcriber;
  // the other two still carry the current generation and are dropped because no transcriber is
  // left.
  library_.Fail(0, 2);
  library_.Fail(0, 1);
  library_.Result(0, 1, "late");
  RunUntilIdle();
  EXPECT_EQ(statuses_, std::vector<int32_t>{AppleCaptioner::kUnavailable});
  EXPECT_EQ(library_.transcriber(0).stop_calls, 1);
  EXPECT_EQ(log_.Count("Welm captions: macOS speech failed, code "), 1u);
  EXPECT_TRUE(log_.Contains("Welm captions: macOS speech failed, code 2"));
  EXPECT_TRUE(results_.empty());

  // Later audio is ignored until a retry.
  captioner->SendAudio(Ramp(10, 0));
  EXPECT_TRUE(library_.transcriber(0).appended.empty());
  captioner.reset();
  EXPECT_EQ(library_.transcriber(0).stop_calls, 1);
  library_.FinishStop(0);
}

TEST_F(AppleCaptionerTest, ResultsOfAReplacedTranscriberAreDropped) {
  std::unique_ptr<AppleCaptioner> captioner = MakeRunning("ja");
  library_.Fail(0, 1);
  RunUntilIdle();
  captioner->Retry();
  library_.AnswerLocaleStatus(2);
  RunUntilIdle();
  ASSERT_EQ(library_.transcribers().size(), 2u);
  ASSERT_EQ(captioner->state(), AppleCaptioner::kRunning);

  // The first transcriber's stop has not finished: its callbacks still come.
  library_.Result(0, 1, "old");
  library_.Fail(0, 2);
  library_.Result(1, 1, "new");
  RunUntilIdle();
  EXPECT_EQ(results_,
            (std::vector<std::pair<bool, std::string>>{{true, "new"}}));
  EXPECT_EQ(captioner->state(), AppleCaptioner::kRunning);
  library_.FinishStop(0);

  captioner.reset();
  library_.FinishStop(1);
}

// The owner may destroy the captioner from its status callback: the captioner
// touches nothing of its own after telling.
TEST_F(AppleCaptionerTest, OwnerMayDestroyTheCaptionerWhenTold) {
  // With a zero `fail_code` the captioner is destroyed on its way up. With a non-zero one it has
  // to be running first, so `destroy_on_` stays unset until just before the failure.
  const struct {
    State destroy_on;
    int32_t locale_status;
    int32_t fail_code;
  } kCases[] = {
      {AppleCaptioner::kRunning, 2, 0},
      {AppleCaptioner::kInstalling, 1, 0},
      {AppleCaptioner::kUnavailable, 0, 0},
      {AppleCaptioner::kUnavailable, 2, 2},
  };
  size_t transcribers = 0;
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(testing::Message()
                 << test_case.destroy_on << " " << test_case.fail_code);
    owned_ = Make("en");
    owned_->SendAudio(Ramp(100, 0));
    destroy_on_ = test_case.fail_code ? std::nullopt
                                      : std::optional(test_case.destroy_on);
    library_.AnswerLocaleStatus(test_case.locale_status);
    RunUntilIdle();
    if (test_case.fail_code) {
      destroy_on_ = test_case.destroy_on;
      // `transcribers` counts those of earlier cases, which makes it the index of the one this
      // case has just started.
      library_.Fail(transcribers, test_case.fail_code);
      RunUntilIdle();
    }
    EXPECT_FALSE(owned_);
    destroy_on_ = std::nullopt;
    // The install is still open although its captioner is gone. Its answer returns the reference
    // and must not start a transcriber.
    if (test_case.locale_status == 1) {
      library_.AnswerInstall(1);
      RunUntilIdle();
    }
    // The held audio reached the transcriber before the owner was told.
    if (library_.transcribers().size() > transcribers) {
      EXPECT_EQ(library_.transcriber(transcribers).appended,
                std::vector<std::vector<float>>{Ramp(100, 0)});
      ++transcribers;
    }
  }
  // The first and last cases start one each; the interrupted install and the unsupported locale
  // start none.
  EXPECT_EQ(library_.transcribers().size(), 2u);
}

// The library's callbacks outlive the captioner: they hold contexts, never the
// captioner itself, and what they post is dropped.
TEST_F(AppleCaptionerTest, CallbacksAfterDestructionAreDropped) {
  {
    std::unique_ptr<AppleCaptioner> checking = Make("ko");
    checking.reset();
    library_.AnswerLocaleStatus(2);
    RunUntilIdle();
    EXPECT_TRUE(library_.transcribers().empty());
  }
  {
    std::unique_ptr<AppleCaptioner> installing = Make("ko");
    library_.AnswerLocaleStatus(1);
    RunUntilIdle();
    library_.ReportProgress(0.5);  // Posted, not yet run.
    installing.reset();
    library_.AnswerInstall(1);
    RunUntilIdle();
    EXPECT_TRUE(library_.transcribers().empty());
  }
  {
    std::unique_ptr<AppleCaptioner> running = MakeRunning("ko");
    library_.Result(0, 0, "queued");  // Posted, not yet run.
    statuses_.clear();
    running.reset();
    EXPECT_EQ(library_.transcriber(0).stop_calls, 1);
    // Still possible after the destructor asked for the stop, because the library's reference is
    // returned only by FinishStop() below.
    library_.Result(0, 1, "after");
    library_.Fail(0, 2);
    RunUntilIdle();
    library_.FinishStop(0);
    RunUntilIdle();
  }
  EXPECT_TRUE(results_.empty());
  EXPECT_TRUE(statuses_.empty());
  // OnLocaleStatus() logs this line, and it ran for the second and third captioner; the first was
  // gone before its answer was handled.
  EXPECT_EQ(log_.Count("Welm captions: macOS speech for"), 2u);
}

// The real library over the stand-in frameworks, its callbacks on its own
// threads.
class AppleCaptionerLibraryTest : public testing::Test {
 protected:
  AppleCaptionerLibraryTest() { logging::SetVlogLevel(1); }
  ~AppleCaptionerLibraryTest() override { logging::SetVlogLevel(0); }

  void SetUp() override {
    library_ = RealAppleSpeechLibraryForTesting();
    ASSERT_TRUE(library_);
  }

  std::unique_ptr<AppleCaptioner> Make(const std::string& language) {
    return std::make_unique<AppleCaptioner>(
        library_, language,
        base::BindRepeating(&AppleCaptionerLibraryTest::OnResult,
                            base::Unretained(this)),
        base::BindRepeating(&AppleCaptionerLibraryTest::OnStatus,
                            base::Unretained(this)));
  }

  // Runs until `done` holds.
  void RunUntil(std::function<bool()> done) {
    // Each pass runs the loop until a status or result arrives and then tests `done` again, so
    // `done` must depend on something those callbacks change. The 30 s limit applies to each wait,
    // not to the total.
    while (!done()) {
      base::RunLoop run_loop;
      base::RunLoop::ScopedRunTimeoutForTest timeout(
          base::Seconds(30),
          base::BindRepeating([] { FAIL() << "timed out"; }));
      quit_ = run_loop.QuitClosure();
      run_loop.Run();
      // Cleared so that a callback outside the loop, such as the `kChecking` one from a later
      // constructor, finds no closure to run.
      quit_.Reset();
      // FAIL() leaves only the timeout's lambda, so the loop has to end itself here; otherwise a
      // condition that is never met would wait forever.
      if (HasFailure()) {
        return;
      }
    }
  }

  void OnResult(bool is_final, const std::string& text) {
    results_.emplace_back(is_final, text);
    if (quit_) {
      quit_.Run();
    }
  }
  void OnStatus(int32_t state) {
    statuses_.push_back(state);
    if (quit_) {
      quit_.Run();
    }
  }

  base::test::TaskEnvironment task_environment_;
  base::test::ScopedLogCapture log_;
  const AppleSpeechLibrary* library_ = nullptr;
  base::RepeatingClosure quit_;
  std::vector<std::pair<bool, std::string>> results_;
  std::vector<int32_t> statuses_;
};

TEST_F(AppleCaptionerLibraryTest, InstalledLocaleCaptions) {
  std::unique_ptr<AppleCaptioner> captioner = Make("en-US");
  // No task has run yet, so the locale is still unknown and these samples take the path through
  // `pending_`.
  captioner->SendAudio(std::vector<float>(3200, 0.1f));
  RunUntil([&] { return !results_.empty(); });
  EXPECT_EQ(statuses_, (std::vector<int32_t>{AppleCaptioner::kChecking,
                                             AppleCaptioner::kRunning}));
  ASSERT_FALSE(results_.empty());
  EXPECT_EQ(results_[0], std::make_pair(false, std::string("hel")));
  EXPECT_TRUE(log_.Contains("Welm captions: macOS speech for en_US: 2"));
}

TEST_F(AppleCaptionerLibraryTest, InstallsThenCaptions) {
  std::unique_ptr<AppleCaptioner> captioner = Make("es");
  std::vector<double> progress;
  captioner->SendAudio(std::vector<float>(1600, 0.1f));
  // The condition also takes samples: it is evaluated before each wait, which records the progress
  // between callbacks.
  RunUntil([&] {
    if (captioner->state() == AppleCaptioner::kInstalling) {
      progress.push_back(captioner->progress());
    }
    return !results_.empty();
  });
  // Checking, the start of the install, at least one progress report, and running.
  ASSERT_GE(statuses_.size(), 4u);
  EXPECT_EQ(statuses_.front(), AppleCaptioner::kChecking);
  EXPECT_EQ(statuses_[1], AppleCaptioner::kInstalling);
  EXPECT_EQ(statuses_.back(), AppleCaptioner::kRunning);
  ASSERT_FALSE(progress.empty());
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_LE(progress.back(), 1.0);
  EXPECT_EQ(results_[0], std::make_pair(true, std::string("hola")));
}

TEST_F(AppleCaptionerLibraryTest, FailuresMakeTheCaptionerUnavailable) {
  // Four ways into `kUnavailable`. For "fr" the log line shows only that an install was needed;
  // OnInstalled() logs nothing, so the end state is what proves the failure.
  const struct {
    const char* language;
    const char* log;
  } kCases[] = {
      {"fr", "Welm captions: macOS speech for fr_FR: 1"},    // install fails
      {"xx", "Welm captions: macOS speech for xx: 0"},       // unsupported
      {"de", "Welm captions: macOS speech failed, code 1"},  // no analyzer
      {"pt", "Welm captions: macOS speech failed, code 2"},  // results fail
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.language);
    statuses_.clear();
    std::unique_ptr<AppleCaptioner> captioner = Make(test_case.language);
    captioner->SendAudio(std::vector<float>(3200, 0.1f));
    RunUntil(
        [&] { return captioner->state() == AppleCaptioner::kUnavailable; });
    EXPECT_TRUE(log_.Contains(test_case.log));
    EXPECT_EQ(statuses_.back(), AppleCaptioner::kUnavailable);
  }
}

// Destroyed while the library works for it, in every phase; the library's
// later callbacks find only contexts.
TEST_F(AppleCaptionerLibraryTest, DestroyedWhileTheLibraryWorks) {
  // No task runs inside this loop, so each captioner is destroyed while still checking, and its
  // answer finds a dead weak pointer.
  for (const char* language : {"en-US", "fr", "pt"}) {
    std::unique_ptr<AppleCaptioner> captioner = Make(language);
    captioner->SendAudio(std::vector<float>(3200, 0.1f));
    captioner.reset();
  }
  // This one gets as far as running, so its destructor has a transcriber to stop, right after
  // audio was appended to it.
  std::unique_ptr<AppleCaptioner> running = Make("en-US");
  RunUntil([&] { return running->state() == AppleCaptioner::kRunning; });
  running->SendAudio(std::vector<float>(3200, 0.1f));
  running.reset();
  results_.clear();
  statuses_.clear();
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(results_.empty());
}

}  // namespace

}  // namespace welm_captions
