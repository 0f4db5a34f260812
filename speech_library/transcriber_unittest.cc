/*
 * Runs sessions against scripted system frameworks and checks the order of the callbacks and the
 * exact samples that reached the analyzer. A test sets the script before it starts the session,
 * whose `ctx` is the fixture's Recorder. StepGate blocks a framework step to force an interleaving
 * that would otherwise depend on timing. The session has to go idle before the fixture is
 * destroyed, because its tasks call into the Recorder.
 */
#include "speech_library/transcriber.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "macos/testing/framework_script.h"

namespace welm_apple {
namespace {

// Generous: never reached in a passing run.
constexpr auto kTimeout = std::chrono::seconds(60);
constexpr char kLocale[] = "en-US";

struct Event {
  std::string kind;
  int code = 0;
  std::string text;
};

// The callbacks come from different tasks of the session, so every access to `events_` is made
// under the mutex.
class Recorder {
 public:
  static void OnResult(void* ctx, int32_t is_final, const char* text) {
    static_cast<Recorder*>(ctx)->Add({is_final ? "final" : "draft", 0, text});
  }
  static void OnFailed(void* ctx, int32_t code) {
    static_cast<Recorder*>(ctx)->Add({"failed", code});
  }
  static void OnDone(void* ctx) { static_cast<Recorder*>(ctx)->Add({"done"}); }

  void Add(Event event) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(std::move(event));
    cv_.notify_all();
  }

  // Searches the whole history, so an event that came before the wait also counts. A timeout fails
  // the test without ending it.
  void WaitFor(const std::string& kind) {
    std::unique_lock<std::mutex> lock(mutex_);
    EXPECT_TRUE(cv_.wait_for(lock, kTimeout,
                             [&] {
                               for (const Event& event : events_) {
                                 if (event.kind == kind) {
                                   return true;
                                 }
                               }
                               return false;
                             }))
        << "no " << kind;
  }

  std::vector<std::string> Kinds() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> kinds;
    for (const Event& event : events_) {
      kinds.push_back(event.kind);
    }
    return kinds;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<Event> events_;
};

// Holds one step of the frameworks until released.
class StepGate {
 public:
  // The hook blocks the thread that performs the step. The gate has to be built before that step
  // can run, or the step may slip past.
  explicit StepGate(std::string step) : step_(std::move(step)) {
    macos_testing::SetStepHook(
        [this](std::string_view step, const std::string&) {
          if (step != step_) {
            return;
          }
          std::unique_lock<std::mutex> lock(mutex_);
          reached_ = true;
          cv_.notify_all();
          cv_.wait(lock, [this] { return released_; });
        });
  }
  // Releases before removing the hook, so a test that leaves early does not strand the held
  // thread.
  ~StepGate() {
    Release();
    macos_testing::SetStepHook(nullptr);
  }

  void WaitUntilReached() {
    std::unique_lock<std::mutex> lock(mutex_);
    ASSERT_TRUE(cv_.wait_for(lock, kTimeout, [this] { return reached_; }));
  }
  void Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
    cv_.notify_all();
  }

 private:
  const std::string step_;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool reached_ = false;
  bool released_ = false;
};

// Ramp(1, 100) holds 1 to 100 and Ramp(101, 100) goes on from 101, so a lost, repeated or swapped
// chunk shows up in a comparison.
std::vector<float> Ramp(float first, size_t count) {
  std::vector<float> samples(count);
  for (size_t i = 0; i < count; ++i) {
    samples[i] = first + static_cast<float>(i);
  }
  return samples;
}

// Joins the inputs in order, so the comparison does not depend on how the samples were split into
// chunks.
std::vector<float> AllAnalyzed() {
  std::vector<float> all;
  for (const auto& input : macos_testing::GetRecord(kLocale).analyzed) {
    all.insert(all.end(), input.begin(), input.end());
  }
  return all;
}

class TranscriberTest : public testing::Test {
 protected:
  void SetUp() override { Configure({}); }

  void TearDown() override {
    // Every task of the session has ended: nothing can call back any more.
    ASSERT_TRUE(macos_testing::WaitUntilIdle(kTimeout));
  }

  // Replaces the whole script, so a test's own call overrides the default that SetUp installed.
  macos_testing::AnalyzerScript& Configure(
      macos_testing::AnalyzerScript analyzer) {
    script_ = {};
    macos_testing::LocaleScript& locale = script_.locales[kLocale];
    locale.supported = locale.installed = true;
    locale.analyzer = std::move(analyzer);
    macos_testing::SetScript(script_);
    return script_.locales[kLocale].analyzer;
  }

  std::shared_ptr<Transcriber> Start() {
    return Transcriber::Create(kLocale, &recorder_, &Recorder::OnResult,
                               &Recorder::OnFailed);
  }

  // Stops and checks that done came last, and that nothing follows once every
  // task has ended.
  void StopAndWait(std::shared_ptr<Transcriber> transcriber) {
    Transcriber::Stop(std::move(transcriber), &Recorder::OnDone);
    recorder_.WaitFor("done");
    ASSERT_TRUE(macos_testing::WaitUntilIdle(kTimeout));
    std::vector<std::string> kinds = recorder_.Kinds();
    EXPECT_EQ(kinds.back(), "done");
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "done"), 1);
  }

  macos_testing::Script script_;
  Recorder recorder_;
};

// With the setup held at the format query no converter is installed yet, so the samples must wait
// in `pending_`. Their arrival at the analyzer shows that the backlog was flushed before the input
// was finished.
TEST_F(TranscriberTest,
       StopRightAfterStartWaitsForSetupThenDeliversTheLastResults) {
  macos_testing::AnalyzerScript analyzer;
  analyzer.end_results = {{0, true, "goodbye"}};
  Configure(analyzer);
  StepGate gate("bestAvailableAudioFormat");
  std::shared_ptr<Transcriber> transcriber = Start();
  transcriber->Append(Ramp(1, 100));
  Transcriber::Stop(transcriber, &Recorder::OnDone);
  // From here on the session is kept alive by its own tasks and queued blocks alone.
  transcriber.reset();
  gate.WaitUntilReached();
  // The stop task waits for the held setup.
  EXPECT_TRUE(recorder_.Kinds().empty());
  gate.Release();
  recorder_.WaitFor("done");
  EXPECT_EQ(recorder_.Kinds(), (std::vector<std::string>{"final", "done"}));
  EXPECT_EQ(AllAnalyzed(), Ramp(1, 100));
}

// The test keeps a reference of its own, which the C interface never allows, to
// append once the stop has ended the input.
TEST_F(TranscriberTest, SamplesAfterStopAreDropped) {
  std::shared_ptr<Transcriber> transcriber = Start();
  transcriber->Append(Ramp(1, 100));
  StepGate gate("finalize");
  Transcriber::Stop(transcriber, &Recorder::OnDone);
  // At the finalize step `stopping_` is already set, so the block of the next Append finds it and
  // discards the samples.
  gate.WaitUntilReached();
  transcriber->Append(Ramp(101, 100));
  gate.Release();
  recorder_.WaitFor("done");
  ASSERT_TRUE(macos_testing::WaitUntilIdle(kTimeout));
  EXPECT_EQ(AllAnalyzed(), Ramp(1, 100));
  EXPECT_EQ(macos_testing::GetRecord(kLocale).conversions.size(), 1u);
}

TEST_F(TranscriberTest, AChunkThatFailsToConvertIsDroppedAndLaterChunksGoOn) {
  macos_testing::AnalyzerScript analyzer;
  analyzer.results = {{1, false, "ready"}};
  analyzer.failing_conversions = {2};
  Configure(analyzer);
  std::shared_ptr<Transcriber> transcriber = Start();
  transcriber->Append(Ramp(1, 100));
  // Without this wait the chunks could gather in `pending_` and be converted as one, and the
  // second conversion would no longer be the second chunk.
  recorder_.WaitFor("draft");
  transcriber->Append(Ramp(101, 100));
  transcriber->Append(Ramp(201, 100));
  StopAndWait(std::move(transcriber));
  // Samples 101 to 200 are the lost chunk: 1 to 100 are followed directly by 201 to 300.
  std::vector<float> expected = Ramp(1, 100);
  std::vector<float> third = Ramp(201, 100);
  expected.insert(expected.end(), third.begin(), third.end());
  EXPECT_EQ(AllAnalyzed(), expected);
  EXPECT_EQ(recorder_.Kinds(), (std::vector<std::string>{"draft", "done"}));
}

// The analyzer fails to start after the results task is running: that task is
// cancelled, so the stop ends and no task is left waiting for results that
// never come.
TEST_F(TranscriberTest, AFailedStartCancelsTheResultsTask) {
  macos_testing::AnalyzerScript analyzer;
  analyzer.faults = {macos_testing::Fault::kStart};
  Configure(analyzer);
  std::shared_ptr<Transcriber> transcriber = Start();
  transcriber->Append(Ramp(1, 100));
  recorder_.WaitFor("failed");
  StopAndWait(std::move(transcriber));
  // One failure only: however the cancelled results task ends, it adds no second report.
  EXPECT_EQ(recorder_.Kinds(), (std::vector<std::string>{"failed", "done"}));
  // Prepare returned before installing the converter, so the samples were either left in
  // `pending_` or discarded, depending on whether their block ran before the failure.
  EXPECT_TRUE(macos_testing::GetRecord(kLocale).conversions.empty());
}

}  // namespace
}  // namespace welm_apple
