/*
 * Runs the command end to end against the fixture engine in constant/indicxlit and looks for
 * fragments of its output. The first two tests pass options and string streams. The last goes
 * through a CommandLine, whose overload writes to standard output, so it has to capture that
 * stream.
 */
#include "components/omnibox/browser/xlit_shell_command.h"

#include <sstream>

#include "components/omnibox/browser/xlit_test_util.h"
#include "gtest/gtest.h"

namespace {

TEST(XlitShellCommandTest, PrintsCandidatesAndTheTransliteration) {
  XlitCommandOptions options;
  options.language = "mr";
  options.directory = XlitFixtureFilePath("constant/indicxlit");
  options.words = {"namaste", "the"};
  std::ostringstream out, err;
  EXPECT_EQ(RunXlitCommand(options, out, err), 0);
  // The candidate line shows the model's own pair, U+0905 U+0945; the whole-text line below has
  // U+0972 in its place.
  EXPECT_NE(out.str().find("namaste: \u0905\u0945 ("), std::string::npos)
      << out.str();
  // English words stay Latin in the transliteration; the Marathi rule applies.
  EXPECT_NE(out.str().find("=> \u0972 the\n"), std::string::npos) << out.str();
}

TEST(XlitShellCommandTest, MissingEngineOrWords) {
  XlitCommandOptions options;
  options.directory = XlitFixtureFilePath("absent");
  options.words = {"namaste"};
  std::ostringstream out, err;
  EXPECT_EQ(RunXlitCommand(options, out, err), 1);
  EXPECT_NE(err.str().find("missing or invalid"), std::string::npos);
  // With no words the usage check returns before any load, so the absent directory plays no part
  // in this exit code.
  options.words.clear();
  EXPECT_EQ(RunXlitCommand(options, out, err), 1);
}

TEST(XlitShellCommandTest, ReadsTheCommandLine) {
  base::CommandLine command_line(base::CommandLine::NO_PROGRAM);
  command_line.AppendSwitchASCII("lang", "hi");
  command_line.AppendSwitchASCII(
      "xlit-dir", XlitFixturePath("constant/indicxlit").string());
  command_line.AppendArg("namaste");
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunXlitCommand(command_line), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("=> \u0905\u0945\n"), std::string::npos) << out;
}

}  // namespace
