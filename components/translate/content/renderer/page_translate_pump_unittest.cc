/*
 * Runs PageTranslatePump between a fake page script and a fake browser end, on a mock clock. A
 * test queues takeBatch results in FakeFrame, starts the pump with OnTranslateLibReady and lets
 * the mojo messages through with Settle. FakeHost holds each batch until the test answers it, and
 * the onResult calls recorded by FakeFrame show what reached the script. The last test puts
 * mutated batches through the fuzz body instead.
 */
#include "components/translate/content/renderer/page_translate_pump.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/task_environment.h"
#include "components/translate/content/renderer/fuzz/page_translate_messages_fuzzer_body.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "test/fuzz_mutations.h"

namespace translate {
namespace {

using Translations = std::vector<std::optional<std::string>>;

// The browser end: records batches and answers them when told.
class FakeHost : public welm::mojom::PageTranslateHost {
 public:
  // Keeps the reply callback with its batch, so that a test chooses when and in which order to
  // answer.
  struct Call {
    std::vector<std::string> texts;
    std::string source;
    std::string target;
    TranslateBatchCallback callback;
  };
  void TranslateBatch(const std::vector<std::string>& texts,
                      const std::string& source,
                      const std::string& target,
                      TranslateBatchCallback callback) override {
    calls.push_back({texts, source, target, std::move(callback)});
  }
  // Consumes the callback, so an index can be answered once. The pump sees the reply only when its
  // tasks run, hence the Settle after it.
  void Answer(size_t index, const Translations& translations) {
    std::move(calls[index].callback).Run(translations);
  }

  // Answered calls stay in the list, so an index counts from the first batch received.
  std::vector<Call> calls;
  // Declared after `calls` so that it is destroyed first: mojo requires the pipe to be closed
  // before an unanswered reply callback is dropped.
  mojo::ReceiverSet<welm::mojom::PageTranslateHost> receivers;
};

// The page script as the pump sees it: takeBatch results queued by the test,
// onResult calls recorded.
class FakeFrame : public PageTranslatePump::Frame {
 public:
  explicit FakeFrame(FakeHost* host) : host_(host) {}

  std::string ExecuteScriptAndGetString(const std::string& script) override {
    if (script == kSourceLangScript) {
      return source_lang;
    }
    EXPECT_EQ(script, kTakeBatchScript);
    ++takes;
    // Runs before a batch is handed over, standing for page code that acts while the script is
    // running.
    if (on_take) {
      on_take.Run();
    }
    // An empty queue reads as "nothing to do" and ends the pump's tick.
    if (batches.empty()) {
      return "null";
    }
    std::string batch = batches.front();
    batches.pop_front();
    return batch;
  }
  void ExecuteScript(const std::string& script) override {
    results.push_back(script);
  }
  void BindPageTranslateHost(
      mojo::PendingReceiver<welm::mojom::PageTranslateHost> receiver) override {
    ++binds;
    // A set accepts a second pipe, which the pump asks for after it has lost the first.
    host_->receivers.Add(host_, std::move(receiver));
  }

  std::string source_lang = "hi";
  std::deque<std::string> batches;
  std::vector<std::string> results;
  base::RepeatingClosure on_take;
  int takes = 0;
  int binds = 0;

 private:
  FakeHost* const host_;
};

class PageTranslatePumpTest : public ::testing::Test {
 protected:
  // Runs the tasks that are ready without moving the mock clock, so mojo messages arrive but the
  // pump timer does not fire.
  void Settle() { task_environment_.RunUntilIdle(); }

  // Member order matters: the environment comes first because the pump needs its task runner, and
  // the pump comes last so that it is destroyed before the frame it points to.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  FakeHost host_;
  FakeFrame frame_{&host_};
  std::unique_ptr<PageTranslatePump> pump_ =
      std::make_unique<PageTranslatePump>(
          &frame_,
          base::SequencedTaskRunner::GetCurrentDefault());
};

// The tick at the start leaves idle_ticks_ at 1. After the fifth tick it is 5, still within the
// fast limit; the sixth makes it 6, and the next wait is 2 seconds.
TEST_F(PageTranslatePumpTest, IdleTicksSlowDown) {
  pump_->OnTranslateLibReady("hi", "en");
  EXPECT_EQ(frame_.takes, 1);
  // The first 6 ticks come 0.4 seconds apart, the later ones 2 seconds.
  for (int tick = 2; tick <= 6; ++tick) {
    task_environment_.FastForwardBy(base::Milliseconds(400));
    EXPECT_EQ(frame_.takes, tick) << tick;
  }
  task_environment_.FastForwardBy(base::Milliseconds(400));
  EXPECT_EQ(frame_.takes, 6);
  // 0.4 + 1.6 seconds complete the first slow wait.
  task_environment_.FastForwardBy(base::Milliseconds(1600));
  EXPECT_EQ(frame_.takes, 7);
  task_environment_.FastForwardBy(base::Seconds(2));
  EXPECT_EQ(frame_.takes, 8);
}

TEST_F(PageTranslatePumpTest, TwoInFlightThenTheThirdAfterAnAnswer) {
  frame_.batches = {R"({"id":1,"texts":["a"]})", R"({"id":2,"texts":["b"]})",
                    R"({"id":3,"texts":["c","d"]})"};
  pump_->OnTranslateLibReady("hi", "en");
  Settle();
  ASSERT_EQ(host_.calls.size(), 2u);
  EXPECT_EQ(pump_->in_flight(), 2);
  EXPECT_EQ(host_.calls[0].source, "hi");
  EXPECT_EQ(host_.calls[0].target, "en");

  host_.Answer(0, {"A"});
  Settle();
  EXPECT_EQ(frame_.results,
            std::vector<std::string>{R"(welmTranslate.onResult(1,["A"]))"});
  // The clock has not moved, so the third batch was taken by the pump that follows a reply and not
  // by the timer.
  ASSERT_EQ(host_.calls.size(), 3u);
  EXPECT_EQ(host_.calls[2].texts, (std::vector<std::string>{"c", "d"}));
  EXPECT_EQ(frame_.binds, 1);
}

TEST_F(PageTranslatePumpTest, BatchShapesAndReplies) {
  // Covers an id that is truncated to 7, a number among the texts that is sent as "", and an empty
  // texts array that still goes to the host.
  frame_.batches = {R"({"id":7.9,"texts":["a",5]})", R"({"id":8,"texts":[]})"};
  pump_->OnTranslateLibReady("hi", "en");
  Settle();
  ASSERT_EQ(host_.calls.size(), 2u);
  EXPECT_EQ(host_.calls[0].texts, (std::vector<std::string>{"a", ""}));

  const struct {
    const char* name;
    std::string batch;
    Translations reply;
    std::string result;
  } kCases[] = {
      {"fewer entries pad with null",
       R"({"id":10,"texts":["a","b"]})",
       {"x"},
       R"(welmTranslate.onResult(10,["x",null]))"},
      {"more entries are cut",
       R"({"id":11,"texts":["a"]})",
       {"x", "y"},
       R"(welmTranslate.onResult(11,["x"]))"},
      {"empty answer is null",
       R"({"id":12,"texts":["a"]})",
       {},
       "welmTranslate.onResult(12,null)"},
      {"null entries",
       R"({"id":13,"texts":["a"]})",
       {std::nullopt},
       "welmTranslate.onResult(13,[null])"},
      {"non-ASCII text",
       R"({"id":14,"texts":["a"]})",
       {"नमस्ते"},
       "welmTranslate.onResult(14,[\"नमस्ते\"])"},
  };
  host_.Answer(0, {"A", "B"});
  // The same empty answer gives [] here because the batch has no texts; with one text, as in id
  // 12, it gives null.
  host_.Answer(1, {});
  Settle();
  EXPECT_EQ(frame_.results,
            (std::vector<std::string>{R"(welmTranslate.onResult(7,["A","B"]))",
                                      "welmTranslate.onResult(8,[])"}));
  for (const auto& c : kCases) {
    frame_.results.clear();
    frame_.batches = {c.batch};
    // Two seconds cover both the fast and the slow wait, so the queued batch is taken whatever the
    // idle count is.
    task_environment_.FastForwardBy(base::Seconds(2));
    ASSERT_FALSE(host_.calls.empty()) << c.name;
    host_.Answer(host_.calls.size() - 1, c.reply);
    Settle();
    ASSERT_EQ(frame_.results.size(), 1u) << c.name;
    EXPECT_EQ(frame_.results[0], c.result) << c.name;
  }
}

TEST_F(PageTranslatePumpTest, UnreadableBatches) {
  // The trailing word makes the second entry invalid JSON, so its id can only come from the
  // leading digits.
  frame_.batches = {R"({"id":3})", R"({"id":4,"texts":"x"} trailing)",
                    R"([1,2])", R"({"texts":["a"]})"};
  pump_->OnTranslateLibReady("hi", "en");
  Settle();
  // No texts array, then readable only by its leading id; the others end
  // the tick.
  EXPECT_EQ(frame_.results,
            (std::vector<std::string>{"welmTranslate.onResult(3,[])",
                                      "welmTranslate.onResult(4,[])"}));
  EXPECT_TRUE(host_.calls.empty());
  // The third take, [1,2], has no id and ends the tick, so the fourth entry is still queued.
  EXPECT_EQ(frame_.takes, 3);
}

TEST_F(PageTranslatePumpTest, OutOfRangeIdsSaturate) {
  frame_.batches = {R"({"id":1e300})", R"({"id":-1e300})"};
  pump_->OnTranslateLibReady("hi", "en");
  // No Settle is needed: batches without texts are answered inside the tick, with no message to
  // the host.
  EXPECT_EQ(frame_.results,
            (std::vector<std::string>{
                "welmTranslate.onResult(9223372036854775807,[])",
                "welmTranslate.onResult(-9223372036854775808,[])"}));
}

TEST_F(PageTranslatePumpTest, StopDropsAnswersOfTheOldRun) {
  frame_.batches = {R"({"id":1,"texts":["a"]})", R"({"id":2,"texts":["b"]})"};
  pump_->OnTranslateLibReady("hi", "en");
  Settle();
  ASSERT_EQ(host_.calls.size(), 2u);
  pump_->Stop();
  EXPECT_EQ(pump_->in_flight(), 0);
  host_.Answer(0, {"A"});
  host_.Answer(1, {"B"});
  Settle();
  EXPECT_TRUE(frame_.results.empty());
  const int takes = frame_.takes;
  // Ten seconds is well past the slow wait, so a timer left running would show up as another take.
  task_environment_.FastForwardBy(base::Seconds(10));
  EXPECT_EQ(frame_.takes, takes);
}

TEST_F(PageTranslatePumpTest, LostHostAnswersPendingBatchesEmpty) {
  frame_.batches = {R"({"id":5,"texts":["a"]})", R"({"id":2,"texts":["b"]})"};
  pump_->OnTranslateLibReady("hi", "en");
  Settle();
  // Closing the pipe comes first, so that the unanswered callbacks can then be dropped with the
  // calls.
  host_.receivers.Clear();
  host_.calls.clear();
  Settle();
  // Ids come back as 2, 5 although 5 was sent first, because pending_ids_ is an ordered set.
  EXPECT_EQ(frame_.results,
            (std::vector<std::string>{"welmTranslate.onResult(2,[])",
                                      "welmTranslate.onResult(5,[])"}));
  EXPECT_EQ(pump_->in_flight(), 0);
  frame_.batches = {R"({"id":6,"texts":["c"]})"};
  // One fast wait is enough: reaching the in-flight limit had set the idle count to 0.
  task_environment_.FastForwardBy(base::Milliseconds(400));
  Settle();
  EXPECT_EQ(frame_.binds, 2);
  EXPECT_EQ(host_.calls.size(), 1u);
}

TEST_F(PageTranslatePumpTest, AutoSourceAndPause) {
  frame_.source_lang = "bn";
  pump_->OnTranslateLibReady("auto", "en");
  EXPECT_EQ(pump_->source(), "bn");

  pump_->OnFrameHidden();
  const int takes = frame_.takes;
  task_environment_.FastForwardBy(base::Seconds(10));
  EXPECT_EQ(frame_.takes, takes);
  pump_->OnFrameShown();
  EXPECT_EQ(frame_.takes, takes + 1);
  // Showing the frame sets the count to 0, and the tick it runs at once finds nothing and makes it
  // 1.
  EXPECT_EQ(pump_->idle_ticks(), 1);
}

TEST_F(PageTranslatePumpTest, PageCodeDestroyingTheAgentStopsThePump) {
  frame_.on_take = base::BindRepeating(
      [](std::unique_ptr<PageTranslatePump>* pump) { pump->reset(); }, &pump_);
  frame_.batches = {R"({"id":1,"texts":["a"]})"};
  pump_->OnTranslateLibReady("hi", "en");
  EXPECT_FALSE(pump_);
  // The script still returned the queued batch, but the pump was gone by then and it was not sent.
  EXPECT_TRUE(host_.calls.empty());
  task_environment_.FastForwardBy(base::Seconds(10));
  EXPECT_EQ(frame_.takes, 1);
}

// The fuzz target's body: batches read as the pump reads them come back to
// the script unchanged, for texts of every kind of bytes.
TEST(PageTranslateMessagesFuzzBodyTest, BatchesSurviveMutations) {
  auto run = [](const std::string& raw) {
    return PageTranslateMessagesFuzzOneInput(
        reinterpret_cast<const uint8_t*>(raw.data()), raw.size());
  };
  // The seeds cover escapes, a NUL, a surrogate pair and non-string entries; bytes that are not
  // valid UTF-8, which the reader replaces; and a batch without texts, which still counts as one.
  const std::string seeds[] = {
      R"({"id":7.9,"texts":["a",5,"\u0000\u2581\ud83d\ude00",null,"\"\\"]})",
      "{\"id\":1,\"texts\":[\"\xff\xfe bad \xc3\"]}",
      R"({"id":-1e300,"texts":[]})",
  };
  for (const std::string& seed : seeds) {
    ASSERT_TRUE(run(seed)) << seed;
  }
  // Cut-off JSON yields at most an id, and without texts the body returns false.
  EXPECT_FALSE(run(R"({"id":3,"texts":)"));
  EXPECT_FALSE(run("null"));
  uint32_t random_seed = 1;
  for (const std::string& seed : seeds) {
    for (const std::string& input :
         welm::test::MutationsOf(seed, 1000, random_seed++)) {
      // The verdict is ignored, as a mutation may or may not still be a batch; only a failed CHECK
      // matters.
      run(input);
    }
  }
}

}  // namespace
}  // namespace translate
