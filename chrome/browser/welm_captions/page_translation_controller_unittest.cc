/*
 * Runs the controller against a delegate that queues translator calls and counts connects,
 * disconnects, releases and pins, so a test decides when and how a call ends. A typical test makes
 * a pair active, hands in texts with a reply slot, answers or drops the queued call, then checks
 * the slot and the counters. Time is mocked, so the 10 second busy retry, the 30 second batch
 * timeout and the 180 second idle release pass without waiting. The tests tell two kinds of
 * unsuccessful answer apart: one null per text, and an empty list.
 */
#include "chrome/browser/welm_captions/page_translation_controller.h"

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"

namespace welm_captions {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A translator that records every call and answers when the test says so.
class FakeDelegate : public PageTranslationController::Delegate {
 public:
  struct Call {
    std::string source;
    std::string target;
    std::vector<std::string> texts;
    TranslatePageBatchCallback callback;
  };

  void ConnectTranslator() override { ++connects; }
  void DisconnectTranslator() override {
    ++disconnects;
    // Destroys the queued callbacks without running them, as the delegate contract asks. The
    // controller therefore has to answer its own replies when it drops the link.
    calls.clear();
  }
  void ReleasePageModel() override { ++releases; }
  // Shares the counter with DisconnectTranslator(), so `disconnects` cannot tell which of the two
  // the controller called.
  void ResetTranslator() override { DisconnectTranslator(); }
  void TranslatePageBatch(const std::string& source,
                          const std::string& target,
                          const std::vector<std::string>& texts,
                          TranslatePageBatchCallback callback) override {
    calls.push_back({source, target, texts, std::move(callback)});
  }
  bool IsPackReady(int32_t pack_id) override {
    return ready_packs.contains(pack_id);
  }
  void PinPack(int32_t pack_id, bool pin) override {
    // Keeps the net count per pack: 0 means pins and unpins balance, and a negative value would
    // show one unpin too many.
    pins[pack_id] += pin ? 1 : -1;
  }
  void DownloadPack(int32_t pack_id) override { downloads.push_back(pack_id); }
  int64_t PackSizeBytes(int32_t pack_id) override { return pack_id * 1000; }

  // Answers the oldest call; translated calls echo "t:" + text.
  void Answer(int32_t status) {
    ASSERT_FALSE(calls.empty());
    // The call leaves the queue before its callback runs, because the controller may send the next
    // chunk from inside that callback and so append to `calls`.
    Call call = std::move(calls.front());
    calls.erase(calls.begin());
    PageTranslations results;
    if (status == kPageBatchTranslated) {
      for (const std::string& text : call.texts) {
        results.push_back("t:" + text);
      }
    }
    std::move(call.callback).Run(status, results);
  }

  std::set<int32_t> ready_packs = {1, 2};
  std::vector<Call> calls;
  std::map<int32_t, int> pins;
  std::vector<int32_t> downloads;
  int connects = 0;
  int disconnects = 0;
  int releases = 0;
};

class PageTranslationControllerTest : public ::testing::Test {
 protected:
  // The reply of a batch, once it came.
  struct Reply {
    // Needed beside `results`, which starts out empty and so looks the same as an answer with an
    // empty list.
    bool done = false;
    PageTranslations results;
  };

  PageTranslationReply ReplyTo(Reply* reply) {
    return base::BindOnce(
        [](Reply* reply, const PageTranslations& results) {
          // Catches a second answer to the same slot. The slot is bound as a raw pointer, so it
          // has to live until the callback has run or been destroyed.
          EXPECT_FALSE(reply->done);
          reply->done = true;
          reply->results = results;
        },
        reply);
  }

  // Outlives the controller, which answers what is still in flight when it
  // goes.
  Reply& NewReply() { return replies_.emplace_back(); }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  std::deque<Reply> replies_;
  FakeDelegate delegate_;
  // Declared last and so destroyed first: its destructor still calls the delegate and runs replies
  // that write into `replies_`.
  PageTranslationController controller_{&delegate_, false};
};

// Texts of equal length that differ in their last letter, so a result stored at the wrong index
// shows up. With 20 texts the letters run from 'a' to 't'; they repeat after 26. `length` must be
// at least 1, since `length - 1` is unsigned.
std::vector<std::string> Texts(size_t count, size_t length) {
  std::vector<std::string> texts;
  for (size_t i = 0; i < count; ++i) {
    texts.push_back(std::string(length - 1, 'a') + char('a' + i % 26));
  }
  return texts;
}

// A pair with English on one side needs one pack; a pair without it goes through English and needs
// both, as "hi" to "ta" does with {1, 2}. Codes are matched exactly, so "HI" and "hi-IN" give no
// packs.
TEST(PageTranslationPairsTest, PacksForPair) {
  const struct {
    const char* source;
    const char* target;
    std::vector<int32_t> packs;
  } kCases[] = {
      {"hi", "en", {1}},      {"en", "ta", {2}}, {"hi", "ta", {1, 2}},
      {"sat", "kok", {1, 2}}, {"es", "en", {}},  {"hi", "hi", {}},
      {"auto", "en", {}},     {"en", "fr", {}},  {"HI", "en", {}},
      {"hi-IN", "en", {}},    {"en", "en", {}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(PageTranslationController::PacksForPair(c.source, c.target),
              c.packs)
        << c.source << ">" << c.target;
  }
  EXPECT_EQ(PagePairKey("hi", "en"), "hi>en");
}

// The cases pin down a limit of 16 texts and 2000 code points per chunk. Three texts of 900 code
// points stop at two (1800, then 2700), although two already take 5400 bytes. A first text of 3000
// is taken alone, while one of 5000 adds nothing to the sum, so the ten characters after it still
// fit.
TEST(PageTranslationPairsTest, ChunkRule) {
  const std::string devanagari_900 = [] {
    std::string s;
    for (int i = 0; i < 900; ++i) {
      s += "\xE0\xA4\x95";  // One code point, three bytes.
    }
    return s;
  }();
  const struct {
    const char* name;
    std::vector<std::string> texts;
    size_t chunk;
  } kCases[] = {
      {"16 of 20 short texts", Texts(20, 10), 16},
      {"long text passed over", {std::string(5000, 'x'), "0123456789"}, 2},
      {"sum limit", {devanagari_900, devanagari_900, devanagari_900}, 2},
      {"first text always belongs", {std::string(3000, 'x'), "a"}, 1},
      {"exactly 2000",
       {std::string(1000, 'x'), std::string(1000, 'y'), "z"},
       2},
      {"only long texts", {std::string(4001, 'x'), std::string(4001, 'y')}, 2},
      {"empty texts count", {"", "", ""}, 3},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(PageChunkSize(c.texts), c.chunk) << c.name;
  }
  // The second argument is the index to start from: 20 texts from index 16 leave 4.
  EXPECT_EQ(PageChunkSize(Texts(20, 10), 16), 4u);
}

TEST_F(PageTranslationControllerTest, PackReadinessAndDownloads) {
  // With only pack 1 present, "hi" to "en" is complete and "hi" to "ta" still lacks pack 2. "es"
  // to "en" needs no pack at all, yet must not count as ready.
  delegate_.ready_packs = {1};
  EXPECT_TRUE(controller_.PacksReady("hi", "en"));
  EXPECT_FALSE(controller_.PacksReady("hi", "ta"));
  EXPECT_FALSE(controller_.PacksReady("es", "en"));
  // Only the missing pack is counted: pack 2 at 2 * 1000 bytes.
  EXPECT_EQ(controller_.BytesToDownload("hi", "ta"), 2000);
  EXPECT_TRUE(controller_.StartDownloads("hi", "ta"));
  EXPECT_THAT(delegate_.downloads, ElementsAre(2));
  EXPECT_FALSE(controller_.StartDownloads("es", "en"));

  FakeDelegate otr_delegate;
  otr_delegate.ready_packs = {};
  PageTranslationController otr(&otr_delegate, true);
  EXPECT_FALSE(otr.StartDownloads("hi", "en"));
  EXPECT_THAT(otr_delegate.downloads, IsEmpty());
}

TEST_F(PageTranslationControllerTest, RefusedBatches) {
  Reply& empty = NewReply();
  Reply& inactive = NewReply();
  Reply& not_ready = NewReply();
  controller_.Translate({}, "hi", "en", ReplyTo(&empty));
  // No pair is active yet, so this batch is refused with one null per text. The later one has its
  // pair active but lacks pack 2.
  controller_.Translate({"a", "b"}, "hi", "en", ReplyTo(&inactive));
  controller_.SetActivePair("hi", "ta");
  delegate_.ready_packs = {1};
  controller_.Translate({"a"}, "hi", "ta", ReplyTo(&not_ready));

  // No task has run since the calls, so a refused batch is answered before Translate() returns.
  EXPECT_TRUE(empty.done);
  EXPECT_THAT(empty.results, IsEmpty());
  EXPECT_EQ(inactive.results, PageTranslations(2));
  EXPECT_EQ(not_ready.results, PageTranslations(1));
  EXPECT_EQ(delegate_.connects, 0);
  EXPECT_THAT(delegate_.calls, IsEmpty());
}

TEST_F(PageTranslationControllerTest, BatchIsSentInChunks) {
  controller_.SetActivePair("hi", "ta");
  Reply& reply = NewReply();
  const std::vector<std::string> texts = Texts(20, 10);
  controller_.Translate(texts, "hi", "ta", ReplyTo(&reply));
  EXPECT_EQ(delegate_.connects, 1);
  EXPECT_EQ(delegate_.pins, (std::map<int32_t, int>{{1, 1}, {2, 1}}));
  ASSERT_EQ(delegate_.calls.size(), 1u);
  // The call carries the whole remainder, not just the chunk. The chunk rule covers 16 of these 20
  // texts, so after the answer the controller goes on at index 16 with the last 4, even though the
  // fake answered 20.
  EXPECT_EQ(delegate_.calls[0].texts.size(), 20u);

  delegate_.Answer(kPageBatchTranslated);
  ASSERT_EQ(delegate_.calls.size(), 1u);
  EXPECT_EQ(delegate_.calls[0].texts,
            std::vector<std::string>(texts.begin() + 16, texts.end()));
  EXPECT_FALSE(reply.done);

  delegate_.Answer(kPageBatchTranslated);
  ASSERT_TRUE(reply.done);
  ASSERT_EQ(reply.results.size(), 20u);
  for (size_t i = 0; i < 20; ++i) {
    EXPECT_EQ(reply.results[i], "t:" + texts[i]);
  }
  // Idle once the batch is done: released after 180 seconds.
  EXPECT_TRUE(controller_.idle_timer_running());
  task_environment_.FastForwardBy(base::Seconds(179));
  EXPECT_TRUE(controller_.connected());
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_FALSE(controller_.connected());
  EXPECT_EQ(delegate_.releases, 1);
  EXPECT_EQ(delegate_.pins, (std::map<int32_t, int>{{1, 0}, {2, 0}}));
}

TEST_F(PageTranslationControllerTest, FailuresFinishWithWhatCame) {
  controller_.SetActivePair("hi", "en");
  const std::vector<std::string> texts = Texts(20, 10);
  // The first chunk of 16 succeeds in these cases and the second one goes wrong, so index 15 is
  // the last translated text and index 16 the first null. Status 7 is no PageBatchResult value and
  // ends the batch like a failure.
  const struct {
    const char* name;
    int32_t second_status;
    bool short_reply;
  } kCases[] = {
      {"failed", kPageBatchFailed, false},
      {"unknown status", 7, false},
      {"wrong count", kPageBatchTranslated, true},
  };
  for (const auto& c : kCases) {
    Reply& reply = NewReply();
    controller_.Translate(texts, "hi", "en", ReplyTo(&reply));
    delegate_.Answer(kPageBatchTranslated);
    ASSERT_EQ(delegate_.calls.size(), 1u) << c.name;
    if (c.short_reply) {
      FakeDelegate::Call call = std::move(delegate_.calls.front());
      delegate_.calls.clear();
      // One result for the four texts of the second chunk.
      std::move(call.callback).Run(kPageBatchTranslated, {"x"});
    } else {
      delegate_.Answer(c.second_status);
    }
    ASSERT_TRUE(reply.done) << c.name;
    EXPECT_EQ(reply.results[15], "t:" + texts[15]) << c.name;
    EXPECT_EQ(reply.results[16], std::nullopt) << c.name;
  }
}

TEST_F(PageTranslationControllerTest, LongTextKeepsTranslatorNull) {
  controller_.SetActivePair("hi", "en");
  Reply& reply = NewReply();
  controller_.Translate({std::string(5000, 'x'), "0123456789"}, "hi", "en",
                        ReplyTo(&reply));
  ASSERT_EQ(delegate_.calls.size(), 1u);
  FakeDelegate::Call call = std::move(delegate_.calls.front());
  delegate_.calls.clear();
  // Both texts belong to one chunk, so the null is the translator's final answer for the long text
  // and must not cause another call.
  std::move(call.callback).Run(kPageBatchTranslated, {std::nullopt, "ok"});
  ASSERT_TRUE(reply.done);
  EXPECT_THAT(reply.results, ElementsAre(std::nullopt, "ok"));
  EXPECT_THAT(delegate_.calls, IsEmpty());
}

TEST_F(PageTranslationControllerTest, BusyIsRetriedTwiceThenFinishes) {
  controller_.SetActivePair("hi", "en");
  Reply& reply = NewReply();
  controller_.Translate({"a", "b"}, "hi", "en", ReplyTo(&reply));
  // The first call and two retries make three calls. The waits add up to 20 seconds, which stays
  // below the 30 second timeout, so the third busy answer is what ends the batch.
  for (int retry = 0; retry < 2; ++retry) {
    delegate_.Answer(kPageBatchBusy);
    EXPECT_THAT(delegate_.calls, IsEmpty());
    task_environment_.FastForwardBy(base::Seconds(9));
    EXPECT_THAT(delegate_.calls, IsEmpty());
    task_environment_.FastForwardBy(base::Seconds(1));
    ASSERT_EQ(delegate_.calls.size(), 1u);
  }
  delegate_.Answer(kPageBatchBusy);
  ASSERT_TRUE(reply.done);
  EXPECT_EQ(reply.results, PageTranslations(2));
}

TEST_F(PageTranslationControllerTest, TimeoutCountsFromCreationAndFailsAll) {
  controller_.SetActivePair("hi", "en");
  Reply& first = NewReply();
  Reply& second = NewReply();
  // The first batch is made at 0 seconds, is retried at 10 and 20, and must still time out at 30.
  // Had a retry restarted its clock, it would last until 50.
  controller_.Translate({"a"}, "hi", "en", ReplyTo(&first));
  delegate_.Answer(kPageBatchBusy);
  task_environment_.FastForwardBy(base::Seconds(10));
  delegate_.Answer(kPageBatchBusy);
  task_environment_.FastForwardBy(base::Seconds(10));
  ASSERT_EQ(delegate_.calls.size(), 1u);
  // Made at 20 seconds, so it is only 10 seconds old when the first batch times out and takes it
  // along.
  controller_.Translate({"b", "c"}, "hi", "en", ReplyTo(&second));

  task_environment_.FastForwardBy(base::Seconds(9));
  EXPECT_FALSE(first.done);
  task_environment_.FastForwardBy(base::Seconds(1));
  ASSERT_TRUE(first.done);
  ASSERT_TRUE(second.done);
  EXPECT_THAT(first.results, IsEmpty());
  EXPECT_THAT(second.results, IsEmpty());
  EXPECT_EQ(delegate_.disconnects, 1);
  // The link stays wanted: the next batch is sent without a new connect.
  EXPECT_TRUE(controller_.connected());
  EXPECT_TRUE(controller_.idle_timer_running());
  Reply& third = NewReply();
  controller_.Translate({"d"}, "hi", "en", ReplyTo(&third));
  EXPECT_EQ(delegate_.connects, 1);
  EXPECT_EQ(delegate_.calls.size(), 1u);
  // The second batch's own timeout finds it gone.
  task_environment_.FastForwardBy(base::Seconds(20));
  EXPECT_FALSE(third.done);
}

TEST_F(PageTranslationControllerTest, CancelHiddenAndDisconnect) {
  controller_.SetActivePair("hi", "en");
  Reply& cancelled = NewReply();
  controller_.Translate({"a"}, "hi", "en", ReplyTo(&cancelled));
  controller_.Cancel();
  // Cancelling answers with nulls, while hiding the tab further down answers with an empty list.
  EXPECT_EQ(cancelled.results, PageTranslations(1));
  EXPECT_EQ(delegate_.disconnects, 1);
  EXPECT_TRUE(controller_.active_key().empty());
  EXPECT_TRUE(controller_.connected());
  EXPECT_TRUE(controller_.idle_timer_running());

  // Nothing in flight: the link stays up.
  controller_.Cancel();
  EXPECT_EQ(delegate_.disconnects, 1);

  // A key handed over with the page makes the pair active, just as SetActivePair() does.
  controller_.OnPrimaryPageChanged("hi>en");
  Reply& hidden = NewReply();
  controller_.Translate({"a", "b"}, "hi", "en", ReplyTo(&hidden));
  controller_.OnTabHidden();
  EXPECT_THAT(hidden.results, IsEmpty());
  EXPECT_TRUE(hidden.done);
  EXPECT_FALSE(controller_.connected());
  EXPECT_EQ(delegate_.releases, 1);
  EXPECT_EQ(delegate_.pins[1], 0);

  Reply& lost = NewReply();
  // Hiding the tab kept the active pair, so this batch is accepted, but it needs a second connect
  // because the link was released.
  controller_.Translate({"a"}, "hi", "en", ReplyTo(&lost));
  EXPECT_EQ(delegate_.connects, 2);
  const int disconnects = delegate_.disconnects;
  controller_.OnTranslatorDisconnected();
  EXPECT_EQ(lost.results, PageTranslations(1));
  // The link is already gone, so the controller neither disconnects nor asks for the model to be
  // released; it only gives back its pins.
  EXPECT_EQ(delegate_.disconnects, disconnects);
  EXPECT_EQ(delegate_.releases, 1);
  EXPECT_EQ(delegate_.pins[1], 0);
  EXPECT_FALSE(controller_.idle_timer_running());
}

TEST_F(PageTranslationControllerTest, WarmUp) {
  EXPECT_FALSE(controller_.WarmUp("hi", "en", false, true));
  EXPECT_FALSE(controller_.WarmUp("hi", "en", true, false));
  EXPECT_FALSE(controller_.WarmUp("es", "en", true, true));
  EXPECT_TRUE(controller_.WarmUp("hi", "en", true, true));
  ASSERT_EQ(delegate_.calls.size(), 1u);
  // A warm-up is a translator call without texts. It is no batch, so the idle timer runs even
  // before the answer.
  EXPECT_THAT(delegate_.calls[0].texts, IsEmpty());
  EXPECT_EQ(delegate_.pins[1], 1);
  EXPECT_TRUE(controller_.idle_timer_running());
  delegate_.Answer(kPageBatchTranslated);

  // Same pair, or already connected: nothing.
  EXPECT_FALSE(controller_.WarmUp("hi", "en", true, true));
  // A different pair from the one warmed, so it is the open link that refuses here.
  EXPECT_FALSE(controller_.WarmUp("en", "hi", true, true));

  task_environment_.FastForwardBy(base::Seconds(180));
  EXPECT_FALSE(controller_.connected());
  EXPECT_EQ(delegate_.releases, 1);

  // A batch in flight blocks a warm-up too, even with the link released
  // under it (the only state where the link guard does not already refuse).
  controller_.SetActivePair("hi", "en");
  Reply& in_flight = NewReply();
  controller_.Translate({"a"}, "hi", "en", ReplyTo(&in_flight));
  controller_.ReleaseAll();
  ASSERT_FALSE(controller_.connected());
  ASSERT_EQ(controller_.batches_in_flight(), 1u);
  // Compared with a snapshot because the release also empties the fake's queue.
  const size_t calls = delegate_.calls.size();
  EXPECT_FALSE(controller_.WarmUp("en", "hi", true, true));
  EXPECT_FALSE(controller_.connected());
  EXPECT_EQ(delegate_.calls.size(), calls);
  // Still unanswered here; the controller answers it when the fixture is destroyed.
  EXPECT_FALSE(in_flight.done);
}

TEST_F(PageTranslationControllerTest, DestructionAnswersAndReleases) {
  Reply& reply = NewReply();
  {
    // A second controller on the same delegate; the fixture's own one stays idle, so the counters
    // belong to this one.
    PageTranslationController controller(&delegate_, false);
    controller.SetActivePair("hi", "en");
    controller.Translate({"a"}, "hi", "en", ReplyTo(&reply));
  }
  EXPECT_EQ(reply.results, PageTranslations(1));
  // The batch in flight dropped the link; nothing is sent on it afterwards.
  EXPECT_EQ(delegate_.disconnects, 2);
  EXPECT_EQ(delegate_.releases, 0);
  EXPECT_EQ(delegate_.pins[1], 0);
  // Its timeout never runs.
  task_environment_.FastForwardBy(base::Seconds(60));
}

}  // namespace
}  // namespace welm_captions
