/*
 * Drives `AppleTranslate` against a fake library table and, in one last test, against the real
 * library. The fixture collects each outcome and each English text handed to the conversion step,
 * so a test can compare both lists afterwards. With the fake, control goes back and forth: the
 * test starts a translation, answers the recorded status request, runs the task environment so the
 * answer is processed, and then answers the translate request the same way. Answers come from a
 * separate thread, which shows that outcomes appear only once the calling sequence has run.
 */
#include "chrome/browser/welm_captions/apple_translate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "chrome/browser/welm_captions/apple_speech_library.h"
#include "chrome/browser/welm_captions/apple_speech_library_test_script.h"
#include "gtest/gtest.h"

namespace welm_captions {

namespace {

// A library table that records the translation calls; the test answers them
// from another thread, as the real library does.
class FakeTranslation {
 public:
  // The table holds plain function pointers, so these lambdas can't capture and reach the object
  // through `current_`. For that reason only one instance may be alive at a time. Each call
  // overwrites `ctx_` and its own callback slot, so one request can be pending per kind.
  FakeTranslation() {
    current_ = this;
    table_.translation_status = [](const char* from, const char* to, void* ctx,
                                   AppleSpeechLibrary::StatusCallback cb) {
      current_->calls_.push_back(std::string("status ") + from + ">" + to);
      current_->ctx_ = ctx;
      current_->status_ = cb;
    };
    table_.translate = [](const char* from, const char* to, const char* text,
                          void* ctx,
                          AppleSpeechLibrary::TranslatedCallback cb) {
      current_->calls_.push_back(std::string("translate ") + from + ">" + to +
                                 " " + text);
      current_->ctx_ = ctx;
      current_->translated_ = cb;
    };
  }
  FakeTranslation(const FakeTranslation&) = delete;
  FakeTranslation& operator=(const FakeTranslation&) = delete;
  ~FakeTranslation() { current_ = nullptr; }

  const AppleSpeechLibrary* table() const { return &table_; }
  const std::vector<std::string>& calls() const { return calls_; }

  // Taking the callback out of its slot means each request is answered once; a second answer
  // without a new request fails the assertion. The join keeps the captured references valid and
  // ensures the callback has returned before the test looks at the outcomes.
  void AnswerStatus(int32_t status) {
    ASSERT_TRUE(status_);
    auto callback = std::exchange(status_, nullptr);
    std::thread([&] { callback(ctx_, status); }).join();
  }
  // `text` may be null, which the tests use both for failures and for a success without text.
  void AnswerTranslate(int32_t ok, const char* text) {
    ASSERT_TRUE(translated_);
    auto callback = std::exchange(translated_, nullptr);
    std::thread([&] { callback(ctx_, ok, text); }).join();
  }

 private:
  static FakeTranslation* current_;

  AppleSpeechLibrary table_;
  std::vector<std::string> calls_;
  void* ctx_ = nullptr;
  AppleSpeechLibrary::StatusCallback status_ = nullptr;
  AppleSpeechLibrary::TranslatedCallback translated_ = nullptr;
};

FakeTranslation* FakeTranslation::current_ = nullptr;

using Outcome = std::pair<int32_t, std::string>;

class AppleTranslateTest : public testing::Test {
 protected:
  // Starts a translation whose English-to-target step must not be asked.
  void Translate(const std::string& text,
                 const std::string& source,
                 const std::string& target) {
    // A null `converted` makes the conversion step fail the test if it is reached.
    Start(text, source, target, nullptr);
  }
  // Starts a translation; `converted` answers the English-to-target step
  // (unset: the step must not be asked).
  void Translate(const std::string& text,
                 const std::string& source,
                 const std::string& target,
                 const std::optional<std::pair<bool, std::string>>& converted) {
    Start(text, source, target,
          converted ? std::make_unique<std::pair<bool, std::string>>(*converted)
                    : nullptr);
  }

 private:
  // A pointer rather than an optional: GCC 12 at -O1 takes the empty
  // optional's string for uninitialised.
  void Start(const std::string& text,
             const std::string& source,
             const std::string& target,
             std::unique_ptr<std::pair<bool, std::string>> converted) {
    AppleTranslate(
        library_.table(), text, source, target,
        base::BindOnce(
            [](std::vector<std::string>* asked,
               std::unique_ptr<std::pair<bool, std::string>> converted,
               const std::string& english,
               base::OnceCallback<void(bool, const std::string&)> done) {
              // Recorded before the assertion, so `converted_from_` also shows a request that
              // should not have been made.
              asked->push_back(english);
              ASSERT_TRUE(converted);
              // The answer is given synchronously, so with an English source the whole translation
              // ends inside `AppleTranslate`.
              std::move(done).Run(converted->first, converted->second);
            },
            &converted_from_, std::move(converted)),
        base::BindOnce(
            [](std::vector<Outcome>* outcomes, int32_t status,
               const std::string& result) {
              outcomes->emplace_back(status, result);
            },
            &outcomes_));
  }

 protected:
  // Declared first so that a current sequence exists before a translation starts and is torn down
  // after the other members.
  base::test::TaskEnvironment task_environment_;
  FakeTranslation library_;
  std::vector<std::string> converted_from_;
  std::vector<Outcome> outcomes_;
};

// Covers the paths that finish without the library and without running the task environment. An
// empty target gives status 0 and no text, English to English returns the text unchanged, and an
// English source with another target goes straight to the conversion step, whose failure becomes
// status 2. The outcomes pile up across the calls, so their order is checked too.
TEST_F(AppleTranslateTest, NothingToAskTheLibrary) {
  Translate("hello", "en-GB", "");
  EXPECT_EQ(outcomes_, (std::vector<Outcome>{{0, ""}}));
  Translate("hello", "en-GB", "en");
  EXPECT_EQ(outcomes_, (std::vector<Outcome>{{0, ""}, {0, "hello"}}));
  Translate("hello", "en", "hi", std::make_pair(true, "नमस्ते"));
  Translate("hello", "en", "ta", std::make_pair(false, ""));
  EXPECT_EQ(outcomes_, (std::vector<Outcome>{
                           {0, ""}, {0, "hello"}, {0, "नमस्ते"}, {2, ""}}));
  EXPECT_EQ(converted_from_, (std::vector<std::string>{"hello", "hello"}));
  EXPECT_TRUE(library_.calls().empty());
}

// Status 1 is reported as not installed, while 0 and -1 both end as failed. None of them leads to
// a translate call.
TEST_F(AppleTranslateTest, TranslationStatusDecides) {
  const struct {
    int32_t status;
    Outcome outcome;
  } kCases[] = {
      {1, {1, ""}},
      {0, {2, ""}},
      {-1, {2, ""}},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.status);
    outcomes_.clear();
    Translate("hola", "es-US", "en");
    library_.AnswerStatus(test_case.status);
    EXPECT_TRUE(outcomes_.empty());  // Only on the calling sequence.
    task_environment_.RunUntilIdle();
    EXPECT_EQ(outcomes_, (std::vector<Outcome>{test_case.outcome}));
  }
  // The region is cut from "es-US" before the library is asked, and three status requests with
  // nothing between them prove that no translation was tried.
  EXPECT_EQ(library_.calls(), std::vector<std::string>(3, "status es>en"));
}

// Only an `ok` of exactly 1 counts as success, so 3 fails even though text came with it. Null text
// with `ok` 1 becomes an empty translation. A failed conversion gives status 2 but still passes on
// its text, as the "bn" row with "x" shows.
TEST_F(AppleTranslateTest, TranslatesToEnglishThenOn) {
  const struct {
    const char* target;
    int32_t ok;
    const char* text;
    std::optional<std::pair<bool, std::string>> converted;
    Outcome outcome;
  } kCases[] = {
      {"en", 1, "hello", std::nullopt, {0, "hello"}},
      {"en", 1, nullptr, std::nullopt, {0, ""}},
      {"en", 0, nullptr, std::nullopt, {2, ""}},
      {"en", 3, "hello", std::nullopt, {2, ""}},
      {"hi", 1, "hello", std::make_pair(true, "नमस्ते"), {0, "नमस्ते"}},
      {"bn", 1, "hello", std::make_pair(false, "x"), {2, "x"}},
      {"hi", 0, nullptr, std::nullopt, {2, ""}},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(testing::Message() << test_case.target << " " << test_case.ok);
    outcomes_.clear();
    converted_from_.clear();
    Translate("hola", "es", test_case.target, test_case.converted);
    library_.AnswerStatus(2);
    // The translate request is made only when the posted status answer runs here; without this
    // step there would be no callback for `AnswerTranslate` to call.
    task_environment_.RunUntilIdle();
    EXPECT_EQ(library_.calls().back(), "translate es>en hola");
    library_.AnswerTranslate(test_case.ok, test_case.text);
    task_environment_.RunUntilIdle();
    EXPECT_EQ(outcomes_, (std::vector<Outcome>{test_case.outcome}));
    // A failed first step must not reach the conversion, as in the last row, where the target is
    // "hi" but nothing is converted.
    EXPECT_EQ(converted_from_.size(), test_case.converted ? 1u : 0u);
  }
}

// The real library over the stand-in frameworks.
TEST(AppleTranslateLibraryTest, TranslatesWithTheOperatingSystem) {
  base::test::TaskEnvironment task_environment;
  const AppleSpeechLibrary* library = RealAppleSpeechLibraryForTesting();
  ASSERT_TRUE(library);
  const struct {
    const char* text;
    const char* source;
    Outcome outcome;
  } kCases[] = {
      {"hola", "es-ES", {0, "hello"}},
      {"roto", "es", {2, ""}},
      {"bonjour", "fr", {1, ""}},
      {"hallo", "de", {2, ""}},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.text);
    // The real library answers in its own time, so the future's `Wait` runs the loop until `done`
    // is called instead of relying on the loop being idle.
    base::test::TestFuture<int32_t, std::string> done;
    AppleTranslate(
        library, test_case.text, test_case.source, "en",
        base::BindOnce([](const std::string&,
                          base::OnceCallback<void(bool, const std::string&)>) {
          ADD_FAILURE() << "English needs no conversion";
        }),
        done.GetCallback<int32_t, const std::string&>());
    ASSERT_TRUE(done.Wait());
    EXPECT_EQ(done.Get<0>(), test_case.outcome.first);
    EXPECT_EQ(done.Get<1>(), test_case.outcome.second);
  }
}

}  // namespace

}  // namespace welm_captions
