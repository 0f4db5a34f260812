/*
 * Runs TranslateForShell against the fixture models for one pair that translates, three pairs it
 * refuses and two set-ups it cannot load. The refusal and failure tests read the captured log as
 * well as the result, because a bare false does not tell one cause from another.
 */
#include "components/welm_captions/translation_shell_command.h"

#include <string>
#include <utility>

#include "base/test/scoped_log_capture.h"
#include "components/welm_captions/test/translation_test_util.h"
#include "gtest/gtest.h"

namespace welm_captions {
namespace {

TEST(TranslateForShellTest, TranslatesWithTheFixtureModels) {
  // Starting with text in the string shows that the call replaces it and does not append.
  std::string out = "stale";
  EXPECT_TRUE(TranslateForShell(test::TranslationModelsDir(),
                                test::TranslationOrtLibraryPath(), "hi", "en",
                                "नमस्ते दुनिया।", &out));
  EXPECT_EQ(out, "hello world.");
}

// A pair no direction translates is refused, never answered with the input.
TEST(TranslateForShellTest, RefusesPairsWithoutADirection) {
  for (const auto& [source, target] :
       {std::pair("fr", "en"), std::pair("en", "es"), std::pair("hi", "hi")}) {
    // A capture for each pair keeps an earlier pair's message from satisfying this one's check.
    base::test::ScopedLogCapture log;
    std::string out = "stale";
    EXPECT_FALSE(TranslateForShell(test::TranslationModelsDir(),
                                   test::TranslationOrtLibraryPath(), source,
                                   target, "bonjour", &out));
    EXPECT_EQ(out, "");
    EXPECT_TRUE(log.Contains(std::string("Welm translation: no translation "
                                         "from \"") +
                             source + "\" to \"" + target + "\""));
  }
}

TEST(TranslateForShellTest, ReportsFailures) {
  base::test::ScopedLogCapture log;
  std::string out = "stale";
  EXPECT_FALSE(TranslateForShell(test::TranslationModelsDir(),
                                 base::FilePath("/nonexistent/libort.so"), "hi",
                                 "en", "नमस्ते", &out));
  EXPECT_EQ(out, "");
  EXPECT_TRUE(
      log.Contains("Welm translation: the runtime could not be loaded"));
  // The runtime path is the working one again, so this failure comes from the models directory.
  // The two messages differ, so one capture serves both calls.
  test::ScopedTranslationModelsDir empty({});
  EXPECT_FALSE(TranslateForShell(empty.path(),
                                 test::TranslationOrtLibraryPath(), "hi", "en",
                                 "नमस्ते", &out));
  EXPECT_TRUE(log.Contains("Welm translation: model files missing"));
}

}  // namespace
}  // namespace welm_captions
