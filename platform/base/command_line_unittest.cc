/*
 * Checks that parsing, appending and removing keep the switch lookup and argv() in step, and that
 * the process-wide instance is created once until it is reset. Whole vectors are compared, so
 * order counts as well as content.
 */
#include "base/command_line.h"

#include "base/test/scoped_log_capture.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(CommandLineTest, ParsesSwitchesAndArguments) {
  // Covers a value, a single dash, an empty value, a value holding "=", a lone "-" and text after
  // the terminator.
  const char* argv[] = {"/usr/bin/welm_shell",
                        "--user-data-dir=/tmp/u",
                        "demo",
                        "--v=1",
                        "-flag",
                        "--empty=",
                        "--a=b=c",
                        "-",
                        "--",
                        "--not-a-switch",
                        "x"};
  CommandLine cl(static_cast<int>(std::size(argv)), argv);
  EXPECT_EQ(FilePath("/usr/bin/welm_shell"), cl.GetProgram());
  EXPECT_EQ(FilePath("/tmp/u"), cl.GetSwitchValuePath("user-data-dir"));
  EXPECT_EQ("1", cl.GetSwitchValueASCII("v"));
  EXPECT_TRUE(cl.HasSwitch("flag"));
  EXPECT_EQ("", cl.GetSwitchValueASCII("flag"));
  EXPECT_TRUE(cl.HasSwitch("empty"));
  EXPECT_EQ("b=c", cl.GetSwitchValueASCII("a"));
  EXPECT_FALSE(cl.HasSwitch("not-a-switch"));
  EXPECT_FALSE(cl.HasSwitch("missing"));
  // The lone "-" has no name, so it is an argument. The terminator is gone, and the text after it
  // is kept although it looks like a switch.
  EXPECT_EQ((CommandLine::StringVector{"demo", "-", "--not-a-switch", "x"}),
            cl.GetArgs());
}

TEST(CommandLineTest, LastDuplicateWinsAndNonASCIIIsRefused) {
  CommandLine cl(
      CommandLine::StringVector{"prog", "--k=1", "--k=2", "--u=\xC3\xA9"});
  EXPECT_EQ("2", cl.GetSwitchValueASCII("k"));
  // Must exist before the next call, whose warning it captures.
  test::ScopedLogCapture log;
  EXPECT_EQ("", cl.GetSwitchValueASCII("u"));
  EXPECT_TRUE(log.Contains("must be ASCII"));
  EXPECT_EQ("\xC3\xA9", cl.GetSwitchValueNative("u"));
}

TEST(CommandLineTest, AppendKeepsSwitchesBeforeArguments) {
  CommandLine cl(FilePath("prog"));
  // Added first but expected last, since switches are inserted ahead of arguments.
  cl.AppendArg("arg");
  cl.AppendSwitch("on");
  cl.AppendSwitchASCII("name", "value");
  cl.AppendSwitchPath("dir", FilePath("/a b"));
  EXPECT_EQ((CommandLine::StringVector{"prog", "--on", "--name=value",
                                       "--dir=/a b", "arg"}),
            cl.argv());
  EXPECT_EQ("prog --on --name=value '--dir=/a b' arg",
            cl.GetCommandLineString());
  cl.RemoveSwitch("name");
  EXPECT_FALSE(cl.HasSwitch("name"));
  // Five entries less --name=value leaves the program, two switches and one argument.
  EXPECT_EQ(4u, cl.argv().size());

  CommandLine copy(CommandLine::NO_PROGRAM);
  // |cl| has no "missing" switch, so it must be skipped and not copied as an empty one.
  const char* const wanted[] = {"on", "missing"};
  copy.CopySwitchesFrom(cl, wanted);
  EXPECT_TRUE(copy.HasSwitch("on"));
  EXPECT_EQ(1u, copy.GetSwitches().size());
}

TEST(CommandLineTest, ForCurrentProcess) {
  // Clears an instance set earlier in the process, which would make the first Init() return false.
  CommandLine::Reset();
  const char* argv[] = {"prog", "--x=1"};
  EXPECT_TRUE(CommandLine::Init(2, argv));
  EXPECT_FALSE(CommandLine::Init(2, argv));
  EXPECT_EQ("1", CommandLine::ForCurrentProcess()->GetSwitchValueASCII("x"));
  CommandLine::Reset();
  EXPECT_FALSE(CommandLine::InitializedForCurrentProcess());
}

}  // namespace
}  // namespace base
