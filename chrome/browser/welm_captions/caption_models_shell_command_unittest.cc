/*
 * Runs the "models" commands one after another against one store and a local server, checking the
 * exit code and the last line printed. The steps share the pack's state, so their order matters:
 * absent, downloaded, then removed.
 */
#include "chrome/browser/welm_captions/caption_models_shell_command.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/task_environment.h"
#include "chrome/browser/welm_captions/caption_model_store.h"
#include "chrome/browser/welm_captions/captions_test_support.h"
#include "gtest/gtest.h"

namespace welm_captions {
namespace {

TEST(CaptionModelsShellCommandTest, StatusDownloadRemove) {
  base::test::TaskEnvironment task_environment;
  base::ScopedTempDir models;
  ASSERT_TRUE(models.CreateUniqueTempDir());
  const test::TestModelFile lid{"lid.onnx", std::string(1500000, 'm')};
  test::TestModelServer server("/v1/");
  server.Serve(lid.path, lid.contents);
  ASSERT_NO_FATAL_FAILURE(server.Start());
  std::vector<ModelPackManifest> manifest;
  // Id 0 carries the name "language_id" here, so the steps can address the same pack by name and
  // by number, and "captions" is unknown.
  manifest.emplace_back(
      0, "language_id",
      std::vector<ModelFileManifest>{test::FileManifestOf(lid)});
  std::unique_ptr<CaptionModelStore> store =
      test::CreateTestModelStore(models.GetPath(), server.base_url(), manifest);

  struct Step {
    std::vector<std::string> args;
    int exit_code;
    std::string last_line;
  } steps[] = {
      {{"status"}, 0, "0 language_id: absent, 0 of 1500000 bytes"},
      {{"download", "language_id"},
       0,
       "0 language_id: ready, 1500000 of 1500000 bytes"},
      {{"remove", "0"}, 0, "0 language_id: absent, 0 of 1500000 bytes"},
      {{"download", "captions"}, 2, "unknown model pack \"captions\""},
      {{"frobnicate"},
       2,
       "usage: models status | models download PACK | models remove PACK"},
  };
  for (const Step& step : steps) {
    std::ostringstream out;
    EXPECT_EQ(RunCaptionModelsCommand(store.get(), step.args, out),
              step.exit_code);
    std::string text = out.str();
    // Drops the final line break so that rfind() finds the one before the last line. With a single
    // line rfind() gives npos, and npos + 1 is 0, which keeps the whole text.
    text.pop_back();
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), step.last_line) << text;
  }
  EXPECT_FALSE(base::PathExists(models.GetPath().Append("lid.onnx")));

  // A pack in use makes Remove() refuse, which the command reports as exit code 1.
  store->SetInUse(0, true);
  std::ostringstream out;
  EXPECT_EQ(
      RunCaptionModelsCommand(store.get(), {"remove", "language_id"}, out), 1);
}

}  // namespace
}  // namespace welm_captions
