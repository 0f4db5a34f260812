#include "components/welm_captions/translation_shell_command.h"

#include <string>

#include "base/test/scoped_log_capture.h"
#include "components/welm_captions/test/translation_test_util.h"
#include "gtest/gtest.h"

namespace welm_captions {
namespace {

TEST(TranslateForShellTest, TranslatesWithTheFixtureModels) {
  std::string out = "stale";
  EXPECT_TRUE(TranslateForShell(test::TranslationModelsDir(),
                                test::TranslationOrtLibraryPath(), "hi", "en",
                                "नमस्ते दुनिया।", &out));
  EXPECT_EQ(out, "hello world.");
  EXPECT_TRUE(TranslateForShell(test::TranslationModelsDir(),
                                test::TranslationOrtLibraryPath(), "en", "es",
                                "hello", &out));
  EXPECT_EQ(out, "");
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
  test::ScopedTranslationModelsDir empty({});
  EXPECT_FALSE(TranslateForShell(empty.path(),
                                 test::TranslationOrtLibraryPath(), "hi", "en",
                                 "नमस्ते", &out));
  EXPECT_TRUE(log.Contains("Welm translation: model files missing"));
}

}  // namespace
}  // namespace welm_captions
