// Runs the built welm_shell as a user would and checks what it prints and leaves on disk.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"

namespace {

struct ShellResult {
  int exit_code = -1;
  std::string output;
};

ShellResult RunShell(const base::FilePath& user_data_dir, const std::string& args) {
  const std::string command = std::string(WELM_SHELL_PATH) + " --user-data-dir=" +
                              user_data_dir.value() + " " + args + " 2>&1";
  ShellResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    return result;
  }
  std::array<char, 4096> buffer;
  size_t read;
  while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
    result.output.append(buffer.data(), read);
  }
  const int status = pclose(pipe);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

class ShellTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_dir_.CreateUniqueTempDir()); }
  base::ScopedTempDir temp_dir_;
};

TEST_F(ShellTest, DemoRunsEveryRoadInItsProfile) {
  ShellResult result = RunShell(temp_dir_.GetPath(), "demo");
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_NE(result.output.find("== welm_shell prepare"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("failed"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("== welm_shell xlit"), std::string::npos) << result.output;
  // The omnibox shows the Hindi suggestion with its language name.
  EXPECT_NE(result.output.find("\tहिन्दी\t(transliteration)"), std::string::npos)
      << result.output;
  EXPECT_TRUE(base::DirectoryExists(temp_dir_.GetPath().Append("Default")));
}

// The build puts the built-in filter-list bundle into the assets directory, so
// a real tracker is blocked without any switch.
TEST_F(ShellTest, AdblockCheckAnswersFromTheBuiltInBundle) {
  ShellResult result = RunShell(
      temp_dir_.GetPath(),
      "adblock check https://www.google-analytics.com/analytics.js --source=https://news.example/");
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_NE(result.output.find("blocked by ||google-analytics.com^\n"), std::string::npos)
      << result.output;
  EXPECT_EQ(result.output.find("no list bundle"), std::string::npos) << result.output;
}

TEST_F(ShellTest, UnknownRoadAndNoRoadAreUsageErrors) {
  ShellResult unknown = RunShell(temp_dir_.GetPath(), "no-such-road");
  EXPECT_EQ(unknown.exit_code, 2);
  EXPECT_NE(unknown.output.find("unknown road \"no-such-road\""), std::string::npos);
  ShellResult none = RunShell(temp_dir_.GetPath(), "");
  EXPECT_EQ(none.exit_code, 2);
  EXPECT_NE(none.output.find("usage: welm_shell"), std::string::npos);
}

TEST_F(ShellTest, PrepareShowsEachStep) {
  ShellResult result = RunShell(temp_dir_.GetPath(), "prepare --lang=hi 'नमस्ते दुनिया'");
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_NE(result.output.find("in Latin letters"), std::string::npos) << result.output;
  ShellResult bad = RunShell(temp_dir_.GetPath(), "prepare --lang=xx text");
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_NE(bad.output.find("unsupported language \"xx\""), std::string::npos);
}

}  // namespace
