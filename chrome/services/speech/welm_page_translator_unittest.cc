/*
 * Drives the translator with a fake engine that brackets each text and logs how it was built and
 * run, so results show both the cutting into pieces and the number of stages. The fixture's
 * factory and directory check read state the tests change as they go, such as which models exist
 * or fail to load. The cases cover batch selection, splitting, status codes, sharing the engine
 * with captions, and the moments at which it is rebuilt or released. Time is mocked, so the idle
 * timeout runs without waiting. In these tests step 0 serves Hindi to English, and step 1 serves
 * English to Hindi or Tamil.
 */
#include "chrome/services/speech/welm_page_translator.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"

namespace speech {
namespace {

using testing::ElementsAre;
using Entries = std::vector<std::optional<std::string>>;

// Ids of a page client and a caption client. The translator keeps the two kinds in separate
// containers.
constexpr uint64_t kPage = 7;
constexpr uint64_t kCaptions = 8;

// What the engines made by the test's factory were asked.
struct EngineLog {
  struct Run {
    std::vector<std::string> texts;
    std::string source;
    std::string target;
    int threads;
  };
  // One entry per engine made, holding its intra-op thread count; its length therefore tells how
  // often the engine was rebuilt.
  std::vector<int> built_threads;
  // Raised and lowered by FakeEngine's constructor and destructor. More than 1 would mean that two
  // engines existed at once.
  int alive = 0;
  std::vector<Run> runs;
  // Every GetModel call in order, including those for broken models.
  std::vector<int> models_asked;
  // Steps whose models cannot be loaded.
  std::set<int> broken_models;
  // Runs answer with one output too few.
  bool short_answer = false;
};

// Wraps each text in angle brackets; a text containing "FAIL" gives none.
class FakeEngine : public WelmPageTranslator::Engine {
 public:
  explicit FakeEngine(EngineLog* log) : log_(log) { ++log_->alive; }
  ~FakeEngine() override { --log_->alive; }

  Entries RunInParallel(const std::vector<std::string>& texts,
                        const std::string& source,
                        const std::string& target,
                        int thread_count) override {
    log_->runs.push_back({texts, source, target, thread_count});
    Entries out;
    for (const std::string& text : texts) {
      if (text.find("FAIL") != std::string::npos) {
        out.push_back(std::nullopt);
      } else {
        out.push_back("<" + text + ">");
      }
    }
    if (log_->short_answer) {
      // Needs at least one text. The translator does not call RunInParallel with an empty list, so
      // `out` is not empty here.
      out.pop_back();
    }
    return out;
  }
  bool GetModel(int step) override {
    log_->models_asked.push_back(step);
    return !log_->broken_models.count(step);
  }
  std::optional<std::string> TranslateCaption(const std::string& text,
                                              int,
                                              int) override {
    return text;
  }
  std::optional<std::string> TranslateEnglish(const std::string& text,
                                              int) override {
    return text;
  }

 private:
  EngineLog* const log_;
};

class WelmPageTranslatorTest : public testing::Test {
 protected:
  WelmPageTranslatorTest()
      : translator_(MakeFactory(&log_), MakeCheck(&existing_steps_)) {}

  // `fail` is read each time an engine is requested, so a test can turn failure on and off after
  // the translator is built. A failed request is not logged in `built_threads`.
  static WelmPageTranslator::EngineFactory MakeFactory(EngineLog* log,
                                                       bool* fail = nullptr) {
    return base::BindRepeating(
        [](EngineLog* log, bool* fail,
           int32_t threads) -> std::unique_ptr<WelmPageTranslator::Engine> {
          if (fail && *fail) {
            return nullptr;
          }
          log->built_threads.push_back(threads);
          return std::make_unique<FakeEngine>(log);
        },
        log, fail);
  }
  // Holds a pointer to the set, not a copy: a test that assigns `existing_steps_` changes the
  // answers of a translator already built.
  static WelmPageTranslator::ModelDirectoryCheck MakeCheck(
      const std::set<int32_t>* existing) {
    return base::BindRepeating(
        [](const std::set<int32_t>* existing, int32_t step) {
          return existing->count(step) > 0;
        },
        existing);
  }

  WelmPageTranslator::PageBatchResult Batch(
      const std::string& source,
      const std::string& target,
      const std::vector<std::string>& texts) {
    return translator_.TranslatePageBatch(kPage, source, target, texts);
  }

  Entries Translate(const std::vector<std::string>& texts) {
    WelmPageTranslator::PageBatchResult result = Batch("hi", "en", texts);
    EXPECT_EQ(result.status, WelmPageTranslator::kTranslated);
    return result.translations;
  }

  // Declared first, so that it exists before the translator starts its timer and outlives it.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  EngineLog log_;
  std::set<int32_t> existing_steps_ = {0, 1, 2};
  // Declared after `log_` and `existing_steps_`, which it reaches through pointers. It is
  // destroyed before them, and the engine it still holds then writes to the log.
  WelmPageTranslator translator_;
};

TEST_F(WelmPageTranslatorTest, PairsWithoutStepsLeaveEveryTextAbsent) {
  for (const auto& [source, target] :
       std::vector<std::pair<std::string, std::string>>{
           {"hi", "hi"}, {"en", "en"}, {"fr", "de"}, {"en", "xx"}}) {
    SCOPED_TRACE(source + "->" + target);
    WelmPageTranslator::PageBatchResult result =
        Batch(source, target, {"a", "b"});
    EXPECT_EQ(result.status, WelmPageTranslator::kTranslated);
    EXPECT_THAT(result.translations, ElementsAre(std::nullopt, std::nullopt));
  }
  // The batch returns before an engine is asked for.
  EXPECT_TRUE(log_.built_threads.empty());
}

TEST_F(WelmPageTranslatorTest, MissingModelDirectoryFails) {
  // Only the first step's directory exists. The check covers both steps up front, so no engine is
  // built and the first stage does not run either.
  existing_steps_ = {0};
  // Hindi to Tamil needs both steps.
  WelmPageTranslator::PageBatchResult result = Batch("hi", "ta", {"a"});
  EXPECT_EQ(result.status, WelmPageTranslator::kFailed);
  EXPECT_THAT(result.translations, ElementsAre(std::nullopt));
  EXPECT_TRUE(log_.built_threads.empty());
}

TEST_F(WelmPageTranslatorTest, BatchesAreBounded) {
  auto text_of = [](size_t code_points) {
    std::string text;
    for (size_t i = 0; i < code_points; ++i) {
      // Two bytes, one code point.
      text += "\u0915";
    }
    return text;
  };
  const std::string t1500 = text_of(1500), t800 = text_of(800),
                    t3000 = text_of(3000), t4001 = text_of(4001),
                    t10 = text_of(10);

  std::vector<std::string> twenty(20, "x");
  Entries result = Translate(twenty);
  for (size_t i = 0; i < 20; ++i) {
    // Sixteen texts are taken, and the last four come back absent under a translated status.
    EXPECT_EQ(result[i].has_value(), i < 16) << i;
  }

  // The second text does not fit beside the first, and it ends the batch: the third stays absent
  // although it is short. The long texts hold no space or comma, so each is sent as one piece and
  // gets one pair of brackets.
  EXPECT_THAT(Translate({t1500, t800, t10}),
              ElementsAre("<" + t1500 + ">", std::nullopt, std::nullopt));
  EXPECT_THAT(Translate({t3000, t10}),
              ElementsAre("<" + t3000 + ">", std::nullopt));
  // Too long to translate, but it does not end the batch.
  EXPECT_THAT(Translate({t4001, t10, t10}),
              ElementsAre(std::nullopt, "<" + t10 + ">", "<" + t10 + ">"));
}

TEST_F(WelmPageTranslatorTest, TextsAreTranslatedPieceByPiece) {
  std::string long_words;
  for (int i = 0; i < 60; ++i) {
    long_words += "word ";
  }
  // Each pair of brackets in `expected` is one piece sent to the engine. Between pieces stands a
  // line break where the source had one, otherwise a space, even where the source had nothing, as
  // after the Arabic full stop.
  const struct {
    std::string text;
    std::optional<std::string> expected;
  } kCases[] = {
      {"One. Two", "<One.> <Two>"},
      {"Why? Yes! ok.", "<Why?> <Yes!> <ok.>"},
      {"3.14 is pi", "<3.14 is pi>"},
      {"line one\n\nline two", "<line one>\n<line two>"},
      {"नमस्ते। दुनिया॥ ok", "<नमस्ते।> <दुनिया॥> <ok>"},
      {"سلام۔دنیا؟", "<سلام۔> <دنیا؟>"},
      {"  padded \t", "<padded>"},
      {"   ", std::nullopt},
      {"", std::nullopt},
      {"good. FAIL here", std::nullopt},
      // 201 code points reached within the 41st word: cut after its space.
      {long_words, "<" + long_words.substr(0, 204) + "> <" +
                       long_words.substr(205, 94) + ">"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    // The second text shows that a blank or failing neighbour neither shifts the results nor
    // spoils them.
    EXPECT_THAT(Translate({c.text, "other"}),
                ElementsAre(c.expected, "<other>"));
  }
}

TEST_F(WelmPageTranslatorTest, MismatchedOutputsLeaveTextsAbsent) {
  log_.short_answer = true;
  // Three pieces are sent and two outputs return. Even "a", whose output is present, stays absent,
  // because the whole run is rejected; the status is still translated.
  EXPECT_THAT(Translate({"a", "b. c"}),
              ElementsAre(std::nullopt, std::nullopt));
}

TEST_F(WelmPageTranslatorTest, TwoStagesRebuildTheEngineBetweenThem) {
  WelmPageTranslator::PageBatchResult result = Batch("hi", "ta", {"a", "b"});
  EXPECT_EQ(result.status, WelmPageTranslator::kTranslated);
  // The double brackets show that the second stage was fed the output of the first.
  EXPECT_THAT(result.translations, ElementsAre("<<a>>", "<<b>>"));
  // One intra-op thread for each of two engines. The 4 checked below is a different number, the
  // thread count passed to the run.
  EXPECT_THAT(log_.built_threads, ElementsAre(1, 1));
  ASSERT_EQ(log_.runs.size(), 2u);
  EXPECT_EQ(log_.runs[0].source, "hi");
  EXPECT_EQ(log_.runs[0].target, "en");
  EXPECT_EQ(log_.runs[0].threads, 4);
  EXPECT_EQ(log_.runs[1].source, "en");
  EXPECT_EQ(log_.runs[1].target, "ta");
  EXPECT_THAT(log_.runs[1].texts, ElementsAre("<a>", "<b>"));
  // Only the second step is left, as the engine of the first was released between the stages.
  EXPECT_THAT(translator_.covered_steps_for_testing(), ElementsAre(1));
}

TEST_F(WelmPageTranslatorTest, PageBatchesShareTheCaptionsEngine) {
  ASSERT_TRUE(translator_.AcquireCaptionEngine(kCaptions, {0}));
  // Captions get an engine with two intra-op threads.
  EXPECT_THAT(log_.built_threads, ElementsAre(2));

  // English to Hindi would need a model the captions do not use.
  WelmPageTranslator::PageBatchResult busy = Batch("en", "hi", {"a"});
  EXPECT_EQ(busy.status, WelmPageTranslator::kBusy);
  EXPECT_THAT(busy.translations, ElementsAre(std::nullopt));

  WelmPageTranslator::PageBatchResult shared = Batch("hi", "en", {"a"});
  EXPECT_EQ(shared.status, WelmPageTranslator::kTranslated);
  EXPECT_THAT(shared.translations, ElementsAre("<a>"));
  // Neither the busy batch nor the shared one led to a rebuild.
  EXPECT_THAT(log_.built_threads, ElementsAre(2));
  ASSERT_EQ(log_.runs.size(), 1u);
  EXPECT_EQ(log_.runs[0].threads, 1);

  // The captions still need the engine when the page lets go.
  translator_.ReleasePageModel(kPage);
  EXPECT_TRUE(translator_.has_engine_for_testing());
}

TEST_F(WelmPageTranslatorTest, EmptyBatchPreloads) {
  WelmPageTranslator::PageBatchResult result = Batch("hi", "ta", {});
  EXPECT_EQ(result.status, WelmPageTranslator::kTranslated);
  EXPECT_TRUE(result.translations.empty());
  // Only the first step is loaded ahead, since the engine is rebuilt before the second.
  EXPECT_THAT(log_.models_asked, ElementsAre(0));
  EXPECT_THAT(log_.built_threads, ElementsAre(1));
  EXPECT_TRUE(log_.runs.empty());

  ASSERT_TRUE(translator_.AcquireCaptionEngine(kCaptions, {0, 1}));
  log_.models_asked.clear();
  EXPECT_EQ(Batch("hi", "ta", {}).status, WelmPageTranslator::kTranslated);
  // The captions' engine covers both steps, so the same empty batch now loads both models.
  EXPECT_THAT(log_.models_asked, ElementsAre(0, 1));
}

TEST_F(WelmPageTranslatorTest, ModelThatCannotLoadFailsTheBatch) {
  log_.broken_models = {1};
  // The first stage succeeds here, and the failure comes only when the second asks for its model.
  EXPECT_EQ(Batch("hi", "ta", {"a"}).status, WelmPageTranslator::kFailed);
  EXPECT_EQ(Batch("en", "hi", {}).status, WelmPageTranslator::kFailed);
  // Succeeds despite the broken model, because acquiring an engine does not load any. The next
  // batch does, and fails.
  ASSERT_TRUE(translator_.AcquireCaptionEngine(kCaptions, {1}));
  EXPECT_EQ(Batch("en", "hi", {"a"}).status, WelmPageTranslator::kFailed);
  // Step 0 is not among the caption steps. That is decided before any model is loaded, so the
  // answer is busy and not failed.
  EXPECT_EQ(Batch("hi", "en", {"a"}).status, WelmPageTranslator::kBusy);
}

TEST_F(WelmPageTranslatorTest, NoEngineFails) {
  // Must outlive the translator below, whose factory reads it through a pointer at every request.
  bool fail = true;
  WelmPageTranslator translator(MakeFactory(&log_, &fail),
                                MakeCheck(&existing_steps_));
  EXPECT_EQ(translator.TranslatePageBatch(kPage, "hi", "en", {"a"}).status,
            WelmPageTranslator::kFailed);
  EXPECT_EQ(translator.TranslatePageBatch(kPage, "hi", "en", {}).status,
            WelmPageTranslator::kFailed);
  EXPECT_EQ(translator.AcquireCaptionEngine(kCaptions, {0}), nullptr);
  // The thread count is set only once an engine exists, so it still reads as no engine.
  EXPECT_EQ(translator.engine_threads_for_testing(), 0);
}

TEST_F(WelmPageTranslatorTest, CaptionsRebuildAPageEngine) {
  Batch("hi", "en", {"a"});
  ASSERT_TRUE(translator_.AcquireCaptionEngine(kCaptions, {0}));
  // The page engine covers the right step but was built with one thread, so captions replace it.
  EXPECT_THAT(log_.built_threads, ElementsAre(1, 2));
  EXPECT_EQ(log_.alive, 1);
  // Another caption step joins the engine; dropping it later rebuilds.
  ASSERT_TRUE(translator_.AcquireCaptionEngine(kCaptions + 1, {1}));
  EXPECT_THAT(translator_.covered_steps_for_testing(), ElementsAre(0, 1));
  EXPECT_THAT(log_.built_threads, ElementsAre(1, 2));
  // The empty set only forgets this client's steps; the engine still covers {0, 1}. The next call
  // finds step 1 surplus and rebuilds.
  EXPECT_EQ(translator_.AcquireCaptionEngine(kCaptions + 1, {}), nullptr);
  ASSERT_TRUE(translator_.AcquireCaptionEngine(kCaptions, {0}));
  EXPECT_THAT(log_.built_threads, ElementsAre(1, 2, 2));
  EXPECT_THAT(translator_.covered_steps_for_testing(), ElementsAre(0));
}

TEST_F(WelmPageTranslatorTest, LastPageClientReleasesTheEngine) {
  Batch("hi", "en", {"a"});
  translator_.TranslatePageBatch(kPage + 1, "hi", "en", {"a"});
  // The other page client is still registered, so the engine stays.
  translator_.ReleasePageModel(kPage);
  EXPECT_TRUE(translator_.has_engine_for_testing());
  translator_.ReleasePageModel(kPage + 1);
  EXPECT_FALSE(translator_.has_engine_for_testing());
  EXPECT_EQ(log_.alive, 0);
}

TEST_F(WelmPageTranslatorTest, IdleTimerReleasesWhatCaptionsDoNotNeed) {
  Batch("hi", "en", {"a"});
  task_environment_.FastForwardBy(base::Seconds(179));
  EXPECT_TRUE(translator_.has_engine_for_testing());
  // A new batch restarts the wait.
  Batch("hi", "en", {"a"});
  // 358 seconds have passed since the first batch, but only 179 since the second, which restarted
  // the timer. One more second completes the 180.
  task_environment_.FastForwardBy(base::Seconds(179));
  EXPECT_TRUE(translator_.has_engine_for_testing());
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_FALSE(translator_.has_engine_for_testing());

  ASSERT_TRUE(translator_.AcquireCaptionEngine(kCaptions, {0}));
  // The timer fires here, but the engine covers only step 0, which the captions still use.
  task_environment_.FastForwardBy(base::Seconds(180));
  EXPECT_TRUE(translator_.has_engine_for_testing());
  translator_.ForgetCaptionTranslator(kCaptions);
  // Forgetting the last caption client restarts the wait and does not release at once, so the
  // engine goes 180 seconds later.
  EXPECT_TRUE(translator_.has_engine_for_testing());
  task_environment_.FastForwardBy(base::Seconds(180));
  EXPECT_FALSE(translator_.has_engine_for_testing());
}

TEST_F(WelmPageTranslatorTest, NewFactoryWaitsForTheNextEngine) {
  EngineLog other_log;
  std::set<int32_t> other_steps = {0};
  Batch("hi", "en", {"a"});
  translator_.SetEngineFactory(MakeFactory(&other_log),
                               MakeCheck(&other_steps));
  // The running engine serves the first stage; the new pair is installed
  // when the engine is rebuilt for the second.
  EXPECT_EQ(Batch("hi", "ta", {"a"}).translations, Entries{"<<a>>"});
  EXPECT_THAT(log_.built_threads, ElementsAre(1));
  EXPECT_THAT(other_log.built_threads, ElementsAre(1));
  // Now the new check is in force and knows only step 0, so the pair fails before any stage runs.
  EXPECT_EQ(Batch("hi", "ta", {"a"}).status, WelmPageTranslator::kFailed);

  // Releases the engine that writes to `other_log`, a local that is destroyed before the fixture's
  // translator. With no engine held, the next factory is installed at once.
  translator_.ReleasePageModel(kPage);
  EXPECT_FALSE(translator_.has_engine_for_testing());
  translator_.SetEngineFactory(MakeFactory(&log_), MakeCheck(&existing_steps_));
  EXPECT_EQ(Batch("hi", "ta", {"a"}).status, WelmPageTranslator::kTranslated);
  EXPECT_THAT(log_.built_threads, ElementsAre(1, 1, 1));
}

}  // namespace
}  // namespace speech
