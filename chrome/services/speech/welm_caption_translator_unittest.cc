/*
 * Drives the caption translator through real mojo pipes against fixture models, covering script
 * display, translation, page batches, logging and the life of the shared state. The fixture binds
 * translators directly, and its helpers turn asynchronous replies into return values. Two model
 * directories, one filled and one empty, show whether a render needed a model. Mock time lets a
 * test reach the engine's idle release without waiting. The shared state is a process global, so
 * the fixture checks at teardown that a test left none behind.
 */
#include "chrome/services/speech/welm_caption_translator.h"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/scoped_log_capture.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "chrome/services/speech/speech_recognition_service_impl.h"
#include "components/welm_captions/latin_transliterator.h"
#include "components/welm_captions/script_converter.h"
#include "components/welm_captions/test/translation_test_util.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace speech {
namespace {

using media::mojom::PageBatchStatus;
using testing::ElementsAre;
using welm_captions::test::ScopedTranslationModelsDir;
using welm_captions::test::TranslationOrtLibraryPath;
using Translator = mojo::Remote<media::mojom::WelmCaptionTranslator>;
using Entries = std::vector<std::optional<std::string>>;

// The three reply arguments as one value, so that a whole reply can be compared in a single
// expectation.
struct Rendered {
  bool ok;
  std::string shown;
  std::string translated;
  bool operator==(const Rendered&) const = default;
};

// Found by gtest through the argument's namespace, which makes a failed comparison print readable
// fields.
void PrintTo(const Rendered& r, std::ostream* os) {
  *os << "{" << r.ok << ", \"" << r.shown << "\", \"" << r.translated << "\"}";
}

// "नमस्ते दुनिया।": the fixture models give "hello world." in English.
const std::string kHindi =
    "\u0928\u092E\u0938\u094D\u0924\u0947 "
    "\u0926\u0941\u0928\u093F\u092F\u093E\u0964";

// Pipes must be local to the test body: the destructor expects the shared state to be gone, and an
// open pipe would keep it alive.
class WelmCaptionTranslatorTest : public testing::Test {
 protected:
  // Level 1 is needed for the translator's VLOG(1) lines to reach the log captures. The member
  // `previous_vlog_level_` is initialized before this body runs, so it holds the old level.
  WelmCaptionTranslatorTest() { logging::SetVlogLevel(1); }
  ~WelmCaptionTranslatorTest() override {
    // The tests' pipes are closed by now; the last translator takes the
    // shared state with it.
    task_environment_.RunUntilIdle();
    EXPECT_FALSE(SharedPageTranslator::GetExistingForTesting());
    logging::SetVlogLevel(previous_vlog_level_);
  }

  // The binder runs synchronously, so the shared state exists and its count has gone up by the
  // time this returns.
  Translator Bind(const base::FilePath& models_dir) {
    Translator translator;
    BindCaptionTranslator(translator.BindNewPipeAndPassReceiver(),
                          TranslationOrtLibraryPath(), models_dir);
    return translator;
  }

  // Waits for the reply, which must come on the caller's sequence.
  Rendered Render(Translator& translator,
                  const std::string& text,
                  const std::string& source,
                  const std::string& script,
                  const std::string& target) {
    base::test::TestFuture<Rendered> future;
    translator->Render(
        text, source, script, target,
        base::BindOnce(
            [](base::OnceCallback<void(Rendered)> done, bool ok,
               const std::string& shown, const std::string& translated) {
              EXPECT_TRUE(base::SequencedTaskRunner::GetCurrentDefault()
                              ->RunsTasksInCurrentSequence());
              std::move(done).Run({ok, shown, translated});
            },
            future.GetCallback()));
    // Runs the task loop until the reply arrives, so posted work and pipe messages make progress
    // meanwhile.
    return future.Take();
  }

  std::tuple<PageBatchStatus, Entries> TranslatePage(
      Translator& translator,
      const std::string& source,
      const std::string& target,
      const std::vector<std::string>& texts) {
    base::test::TestFuture<PageBatchStatus, Entries> future;
    translator->TranslatePageBatch(
        source, target, texts,
        future.GetCallback<PageBatchStatus, const Entries&>());
    return future.Take();
  }

  // Whether the page translator holds an engine, once the work posted
  // before has run.
  bool HasEngine() {
    // Needs at least one bound translator, since the shared state is dereferenced without a check.
    // The query is posted to the page translator's sequence, where the engine is held.
    base::test::TestFuture<bool> future;
    SharedPageTranslator::GetExistingForTesting()
        ->page_translator()
        .AsyncCall(&WelmPageTranslator::has_engine_for_testing)
        .Then(future.GetCallback());
    return future.Take();
  }

  // With mock time the idle timeout passes when a test calls FastForwardBy(). Declared first, so
  // it outlives the other members.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  const int previous_vlog_level_ = logging::GetVlogLevel();
  // Holds models for both directions, so translations from and into English can run.
  ScopedTranslationModelsDir models_{{"it2_indic_en", "it2_en_indic"}};
  // Holds no model: a render that succeeds here needed none.
  ScopedTranslationModelsDir no_models_{std::vector<std::string>()};
};

TEST_F(WelmCaptionTranslatorTest, RendersWithoutModelsWhenNoneAreNeeded) {
  // Six code points of three UTF-8 bytes, 18 bytes in all, which the expected log line spells out.
  const std::string hindi18 = "\u0928\u092E\u0938\u094D\u0924\u0947";
  const std::string tamil = "\u0BB5\u0BA3\u0B95\u0BCD\u0B95\u0BAE\u0BCD";
  // Expected values come from the same conversion functions the translator calls, so these cases
  // check that the right function and indexes are chosen, not the conversion tables.
  const std::string tamil_in_devanagari =
      base::UTF16ToUTF8(welm_captions::ConvertCaptionScript(
          base::UTF8ToUTF16(tamil), welm_captions::kScriptTamil,
          welm_captions::kScriptDevanagari));
  const std::string hindi_in_latin = base::UTF16ToUTF8(
      welm_captions::LatinTransliterator(base::UTF8ToUTF16(hindi18), 0));
  ASSERT_EQ(hindi18.size(), 18u);

  // The successful cases come first, then those that return before the log line. In the failing ta
  // case the converted text is still expected, because the unknown target fr is noticed after the
  // conversion.
  const struct {
    std::string text, source, script, target;
    Rendered expected;
    // Null: no log line.
    const char* log;
  } kCases[] = {
      {hindi18,
       "hi",
       "",
       "",
       {true, hindi18, ""},
       "Welm translation: hi -> - / -, 18 bytes in, 0 bytes out"},
      {"Hello",
       "en",
       "",
       "en",
       {true, "Hello", ""},
       "Welm translation: en -> - / en, 5 bytes in, 0 bytes out"},
      {"নমস্তে",
       "bn",
       "",
       "bn",
       {true, "নমস্তে", ""},
       "Welm translation: bn -> - / bn, "},
      {hindi18,
       "hi",
       "latn",
       "",
       {true, hindi_in_latin, ""},
       "Welm translation: hi -> latn / -, "},
      {tamil,
       "ta",
       "hi",
       "ta",
       {true, tamil_in_devanagari, ""},
       "Welm translation: ta -> hi / ta, "},
      {"Hello", "en", "latn", "", {false, "", ""}, nullptr},
      {tamil, "ta", "hi", "fr", {false, tamil_in_devanagari, ""}, nullptr},
      {hindi18, "hi", "deva", "", {false, "", ""}, nullptr},
      {hindi18, "ur", "", "en", {false, "", ""}, nullptr},
  };
  Translator translator = Bind(no_models_.path());
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.source + " " + c.script + " " + c.target);
    // A new capture for each case keeps the line of an earlier case from satisfying or breaking
    // this one.
    base::test::ScopedLogCapture log;
    EXPECT_EQ(Render(translator, c.text, c.source, c.script, c.target),
              c.expected);
    if (c.log) {
      EXPECT_TRUE(log.Contains(c.log))
          << testing::PrintToString(log.Messages());
    } else {
      EXPECT_FALSE(log.Contains("Welm translation: "));
    }
    // Together with the empty models directory, this shows that no model was even looked for.
    EXPECT_FALSE(log.Contains("model files missing"));
  }
}

TEST_F(WelmCaptionTranslatorTest, TranslatesCaptions) {
  Translator translator = Bind(models_.path());
  base::test::ScopedLogCapture log;
  EXPECT_EQ(Render(translator, kHindi, "hi", "", "en"),
            (Rendered{true, kHindi, "hello world."}));
  // "hello world." is 12 bytes. The input is 40: 13 Devanagari code points of three bytes and one
  // space.
  EXPECT_TRUE(log.Contains("Welm translation: hi -> - / en, " +
                           std::to_string(kHindi.size()) +
                           " bytes in, 12 bytes out"));
  // The opposite direction takes the English path of the render and uses the other model
  // directory.
  EXPECT_EQ(Render(translator, "hello world", "en", "", "hi"),
            (Rendered{true, "hello world",
                      "\u0928\u092E\u0938\u094D\u0924\u0947 "
                      "\u0926\u0941\u0928\u093F\u092F\u093E"}));
  // The translation starts from the text as spoken, not as shown.
  const Rendered in_tamil = Render(translator, kHindi, "hi", "ta", "en");
  EXPECT_EQ(in_tamil.translated, "hello world.");
  // Index 0 is the source hi and index 1 the script ta, matching the strings passed to Render().
  EXPECT_EQ(in_tamil.shown,
            base::UTF16ToUTF8(welm_captions::ConvertCaptionScript(
                base::UTF8ToUTF16(kHindi), 0, 1)));
}

TEST_F(WelmCaptionTranslatorTest, MissingModelsFailTheRender) {
  Translator translator = Bind(no_models_.path());
  base::test::ScopedLogCapture log;
  // The caption is still shown although its translation failed, so a viewer would not lose the
  // original text.
  EXPECT_EQ(Render(translator, kHindi, "hi", "", "en"),
            (Rendered{false, kHindi, ""}));
  // Unlike an unknown language or target, a missing model fails after the engine step, so the log
  // line is still written.
  EXPECT_TRUE(log.Contains("Welm translation: hi -> - / en, " +
                           std::to_string(kHindi.size()) +
                           " bytes in, 0 bytes out"));
}

TEST_F(WelmCaptionTranslatorTest, TranslatesPageBatches) {
  Translator translator = Bind(models_.path());
  // The reply has one entry per text in the same order: the blank text gives an empty entry in the
  // middle, and the repeated text is answered both times.
  EXPECT_EQ(
      TranslatePage(translator, "hi", "en", {kHindi, "  ", kHindi}),
      std::make_tuple(PageBatchStatus::kTranslated,
                      Entries{"hello world.", std::nullopt, "hello world."}));
  // An empty batch counts as translated, not as failed.
  EXPECT_EQ(TranslatePage(translator, "hi", "en", {}),
            std::make_tuple(PageBatchStatus::kTranslated, Entries{}));
  // Spanish has no model directory here.
  EXPECT_EQ(TranslatePage(translator, "es", "en", {"hola"}),
            std::make_tuple(PageBatchStatus::kFailed, Entries{std::nullopt}));

  // Captions from Hindi hold the engine to their step.
  ASSERT_TRUE(Render(translator, kHindi, "hi", "", "en").ok);
  // English to Hindi needs a different step from the one the captions hold, so the batch is told
  // to come back later instead of taking the engine away from them.
  EXPECT_EQ(TranslatePage(translator, "en", "hi", {"hello"}),
            std::make_tuple(PageBatchStatus::kBusy, Entries{std::nullopt}));
  // The same direction as the captions shares their step, so it is served while they hold it.
  EXPECT_EQ(std::get<0>(TranslatePage(translator, "hi", "en", {kHindi})),
            PageBatchStatus::kTranslated);
}

TEST(WelmCaptionTranslatorStatusTest, MapsPageTranslatorStatus) {
  EXPECT_EQ(ToPageBatchStatus(0), PageBatchStatus::kTranslated);
  // Values 1, 3 and -1 reach the default case, so an unknown status reads as a failure and not as
  // a success.
  EXPECT_EQ(ToPageBatchStatus(1), PageBatchStatus::kFailed);
  EXPECT_EQ(ToPageBatchStatus(2), PageBatchStatus::kBusy);
  EXPECT_EQ(ToPageBatchStatus(3), PageBatchStatus::kFailed);
  EXPECT_EQ(ToPageBatchStatus(-1), PageBatchStatus::kFailed);
}

TEST_F(WelmCaptionTranslatorTest, TranslatorsShareOneStateWhileBound) {
  Translator first = Bind(models_.path());
  Translator second = Bind(models_.path());
  SharedPageTranslator* shared = SharedPageTranslator::GetExistingForTesting();
  ASSERT_TRUE(shared);
  // One reference for each bound pipe, both on the same state.
  EXPECT_EQ(shared->ref_count(), 2);

  first.reset();
  // Closing the remote end is noticed in a later task, so the count drops only after the loop has
  // run.
  task_environment_.RunUntilIdle();
  // The remaining translator keeps the same object alive, not a replacement.
  EXPECT_EQ(SharedPageTranslator::GetExistingForTesting(), shared);
  EXPECT_EQ(shared->ref_count(), 1);

  second.reset();
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(SharedPageTranslator::GetExistingForTesting());

  // A later bind makes the state anew.
  Translator third = Bind(models_.path());
  EXPECT_EQ(Render(third, kHindi, "hi", "", "en").translated, "hello world.");
}

TEST_F(WelmCaptionTranslatorTest, NewPathsServeTheNextEngine) {
  Translator first = Bind(no_models_.path());
  EXPECT_FALSE(Render(first, kHindi, "hi", "", "en").ok);
  // The render failed for lack of a model, yet an engine was made and is kept. The rest of the
  // test depends on that.
  ASSERT_TRUE(HasEngine());

  Translator second = Bind(models_.path());
  // The stored path changes at once on the main sequence, even though the existing engine does
  // not.
  EXPECT_EQ(SharedPageTranslator::GetExistingForTesting()->models_dir(),
            models_.path());
  // The engine made with the first paths still serves.
  EXPECT_FALSE(Render(second, kHindi, "hi", "", "en").ok);

  // Once no caption needs it, the idle release drops it.
  EXPECT_TRUE(Render(first, kHindi, "hi", "", "").ok);
  EXPECT_TRUE(Render(second, kHindi, "hi", "", "").ok);
  task_environment_.FastForwardBy(WelmPageTranslator::kIdleTimeout);
  EXPECT_FALSE(HasEngine());
  // The first translator now gets the second one's models, because the factory belongs to the
  // shared state and not to a translator.
  EXPECT_EQ(Render(first, kHindi, "hi", "", "en").translated, "hello world.");
}

TEST_F(WelmCaptionTranslatorTest, NewPathsApplyAtOnceWithoutAnEngine) {
  Translator first = Bind(no_models_.path());
  Translator second = Bind(models_.path());
  // Binding alone makes no engine, so the first render builds one with the paths of the latest
  // bind.
  EXPECT_EQ(Render(first, kHindi, "hi", "", "en").translated, "hello world.");
}

TEST_F(WelmCaptionTranslatorTest, ClosedPipeDropsPendingReplies) {
  Translator translator = Bind(models_.path());
  base::test::TestFuture<bool, const std::string&, const std::string&> render;
  base::test::TestFuture<PageBatchStatus, const Entries&> batch;
  translator->Render(kHindi, "hi", "", "en", render.GetCallback());
  translator->TranslatePageBatch("hi", "en", {kHindi}, batch.GetCallback());
  task_environment_.RunUntilIdle();
  // The first round shows that replies do arrive while the pipe is open, which gives the later
  // negative check its meaning.
  EXPECT_TRUE(render.IsReady());
  // Empties the future so that it can take a second callback and show whether that one runs.
  render.Clear();

  translator->Render(kHindi, "hi", "", "en", render.GetCallback());
  // Closes the pipe with the request still on its way, before the task loop has had a chance to
  // run it.
  translator.reset();
  task_environment_.RunUntilIdle();
  // Still holds the reply of the first round, which closing the pipe does not take back.
  EXPECT_TRUE(batch.IsReady());
  EXPECT_FALSE(render.IsReady());
  EXPECT_FALSE(SharedPageTranslator::GetExistingForTesting());
}

TEST_F(WelmCaptionTranslatorTest, ServedThroughTheSpeechService) {
  mojo::Remote<media::mojom::SpeechRecognitionService> service_remote;
  SpeechRecognitionServiceImpl service(
      service_remote.BindNewPipeAndPassReceiver(),
      base::BindRepeating(&BindCaptionTranslator));
  // Sent before the bind on the same pipe, so the service receives the paths first and can hand
  // them to the binder.
  service_remote->SetSodaPaths(TranslationOrtLibraryPath(),
                               {{"hi", models_.path()}}, "hi");
  Translator translator;
  service_remote->BindWelmCaptionTranslator(
      translator.BindNewPipeAndPassReceiver());
  // Succeeds only if the library and model paths given to the service reached the translator.
  EXPECT_EQ(Render(translator, kHindi, "hi", "", "en"),
            (Rendered{true, kHindi, "hello world."}));
}

}  // namespace
}  // namespace speech
