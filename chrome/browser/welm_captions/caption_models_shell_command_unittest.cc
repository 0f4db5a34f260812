#include "chrome/browser/welm_captions/caption_models_shell_command.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/task_environment.h"
#include "chrome/browser/welm_captions/caption_model_store.h"
#include "crypto/sha2.h"
#include "gtest/gtest.h"
#include "services/network/network_url_loader_factory.h"
#include "test/test_http_server.h"

namespace welm_captions {
namespace {

std::string Hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) {
    hex.push_back(kDigits[c >> 4]);
    hex.push_back(kDigits[c & 0xf]);
  }
  return hex;
}

TEST(CaptionModelsShellCommandTest, StatusDownloadRemove) {
  base::test::TaskEnvironment task_environment;
  base::ScopedTempDir models, root;
  ASSERT_TRUE(models.CreateUniqueTempDir());
  ASSERT_TRUE(root.CreateUniqueTempDir());
  const std::string body(1500000, 'm');
  ASSERT_TRUE(base::CreateDirectory(root.GetPath().Append("v1")));
  ASSERT_TRUE(base::WriteFile(root.GetPath().Append("v1/lid.onnx"), body));
  welm::test::TestHttpServer server;
  server.ServeFilesFrom(root.GetPath());
  ASSERT_TRUE(server.Start());
  std::vector<ModelPackManifest> manifest;
  manifest.emplace_back(0, "language_id",
                        std::vector<ModelFileManifest>{
                            {"lid.onnx", static_cast<int64_t>(body.size()),
                             Hex(crypto::SHA256HashString(body))}});
  CaptionModelStore store(
      models.GetPath(),
      base::MakeRefCounted<network::NetworkURLLoaderFactory>(),
      server.GetURL("/v1/"), manifest, TRAFFIC_ANNOTATION_FOR_TESTS, nullptr);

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
    EXPECT_EQ(RunCaptionModelsCommand(&store, step.args, out), step.exit_code);
    std::string text = out.str();
    text.pop_back();
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), step.last_line) << text;
  }
  EXPECT_FALSE(base::PathExists(models.GetPath().Append("lid.onnx")));

  store.SetInUse(0, true);
  std::ostringstream out;
  EXPECT_EQ(RunCaptionModelsCommand(&store, {"remove", "language_id"}, out), 1);
}

}  // namespace
}  // namespace welm_captions
