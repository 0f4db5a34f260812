/*
 * Runs the adblock command in-process on string streams and compares exit status, output and error
 * text with what a user would see. RunCommand is the common way in; JsonLines and Text take the
 * batch form's output apart. Most runs point to a fixture bundle or list files, and the error
 * tests write damaged or oversized input into temporary directories. The expected texts are exact
 * in many places, so a change in wording or escaping shows up here.
 */
#include "chrome/browser/welm_adblock/adblock_shell_command.h"

#include <sstream>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/values.h"
#include "chrome/browser/welm_adblock/filter_list_bundle.h"
#include "chrome/browser/welm_adblock/test_bundle.h"
#include "gtest/gtest.h"

namespace welm_adblock {
namespace {

std::string Fixture(const std::string& relative) {
  return std::string(WELM_ADBLOCK_FIXTURE_DIR) + "/" + relative;
}

const std::string kBundleSwitch =
    "--bundle=" + Fixture("assets/welm_adblock/lists.zip");

struct CommandRun {
  int status;
  std::string out;
  std::string err;
};

// The program name goes in front because the command line takes its first element as that; without
// it "check" would be swallowed and each run would end in the usage text.
CommandRun RunCommand(std::vector<std::string> args) {
  args.insert(args.begin(), "welm_shell");
  base::CommandLine command_line(args);
  std::ostringstream out, err;
  int status = RunAdblockCommand(command_line, out, err);
  return {status, out.str(), err.str()};
}

TEST(AdblockShellCommandTest, CheckOverTheBuiltInBundle) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"https://ads.example/banner.js", "--source=https://news.example/",
        "--type=script"},
       "blocked by ||ads.example^\n"},
      {{"https://ads.example/allowed/pixel.png",
        "--source=https://news.example/", "--type=image"},
       "allowed by @@||ads.example/allowed/* over ||ads.example^\n"},
      {{"https://popular.example/x.js", "--source=https://news.example/"},
       "blocked (important) by ||popular.example^$important\n"},
      {{"https://tracker.example/t.gif", "--source=https://news.example/",
        "--type=image"},
       "blocked by ||tracker.example^$third-party\n"},
      // First party: the third-party filter does not apply.
      {{"https://tracker.example/t.gif",
        "--source=https://www.tracker.example/", "--type=image"},
       "not matched\n"},
      // The type gates: the list's filter is for "xhr" requests only.
      {{"https://metrics.example/m", "--type=xhr"},
       "blocked by ||metrics.example^$xhr\n"},
      {{"https://metrics.example/m"}, "not matched\n"},
      {{"https://cdn.example/banner/top.png", "--type=image"},
       "blocked by /banner/*$image\n"},
      // Only in the newer download.
      {{"https://newad.example/a.js"}, "not matched\n"},
  };
  for (const Case& c : cases) {
    // The bundle switch stands before the URL here, and case switches come after it: switches and
    // arguments may be mixed.
    std::vector<std::string> args = {"check", kBundleSwitch};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.args[0]);
    CommandRun run = RunCommand(args);
    // "not matched" and "allowed" also end with 0. The status says that a decision was reached,
    // not which one.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.out);
  }
}

TEST(AdblockShellCommandTest, RedirectNamesTheFilterAndTheResource) {
  CommandRun run = RunCommand(
      {"check", kBundleSwitch, "https://cdn.example/ad.js", "--type=script"});
  EXPECT_EQ(run.status, 0);
  // Only the start is compared, since the rest is the encoded content of the bundle's resource.
  EXPECT_TRUE(base::StartsWith(
      run.out,
      "redirected by ||cdn.example/ad.js$script,redirect=noop.js\n"
      "  to data:application/javascript;base64,"))
      << run.out;
}

// Both of the first runs name two lists. A plain switch lookup would keep only the last,
// privacy.txt, so these runs depend on SwitchPaths collecting each value.
TEST(AdblockShellCommandTest, RepeatedListFilesReplaceTheBundleLists) {
  CommandRun run = RunCommand({"check", "--list=" + Fixture("lists/newer.txt"),
                               "--list=" + Fixture("lists/privacy.txt"),
                               kBundleSwitch, "https://newad.example/a.js"});
  EXPECT_EQ(run.out, "blocked by ||newad.example^\n") << run.err;
  run = RunCommand({"check", "--list=" + Fixture("lists/newer.txt"),
                    "--list=" + Fixture("lists/privacy.txt"), kBundleSwitch,
                    "https://metrics.example/m", "--type=xhr"});
  EXPECT_EQ(run.out, "blocked by ||metrics.example^$xhr\n") << run.err;
  // The bundle's own lists are not in that engine.
  run = RunCommand({"check", "--list=" + Fixture("lists/newer.txt"),
                    kBundleSwitch, "https://ads.example/banner.js"});
  EXPECT_EQ(run.out, "not matched\n");
}

TEST(AdblockShellCommandTest, ListFilesReportTheLinesLeftOut) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath list = dir.GetPath().AppendASCII("mine.txt");
  // Of the four lines, only the hosts-style one is kept. "$csp" and "$CSP" differ in case but are
  // counted under one reason, which gives 2 + 1 = 3 dropped lines.
  ASSERT_TRUE(
      base::WriteFile(list,
                      "||a.example^$csp=x\n||b.example^$CSP=y\na.com#%#x()\n"
                      "0.0.0.0 hosts.example\n"));
  CommandRun run = RunCommand(
      {"check", "--list=" + list.value(), "https://hosts.example/t.gif"});
  EXPECT_EQ(run.out, "blocked by 0.0.0.0 hosts.example\n");
  // Compared in full, so it also shows that no bundle complaint is printed when the filters come
  // from list files.
  EXPECT_EQ(run.err,
            "welm adblock: 3 lines dropped from the lists:\n"
            "  1 #%# rule\n"
            "  2 option $csp\n");
  // A list with nothing left out must not print even a heading.
  run = RunCommand({"check", "--list=" + Fixture("lists/newer.txt"),
                    "https://newad.example/a.js"});
  EXPECT_EQ(run.err, "");
}

TEST(AdblockShellCommandTest, Errors) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const std::string bad_list = dir.GetPath().AppendASCII("bad.txt").value();
  // The byte 0xFF cannot occur in UTF-8. The good filter before it does not save the file: a
  // user's list is refused whole.
  ASSERT_TRUE(base::WriteFile(base::FilePath(bad_list), "||a.com^\n\xFF\n"));
  const std::string huge = dir.GetPath().AppendASCII("huge.zip").value();
  // The single list is already as long as the limit on unpacked size. The archive is well formed
  // otherwise, so the run reaches the size refusal and shows the parser's reason being passed on
  // after the path.
  ASSERT_TRUE(base::WriteFile(
      base::FilePath(huge),
      test::MakeBundle("1",
                       {{"a", std::string(kMaxBundleUnpackedSize, '\n'), 0}})));
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{}, 2, "usage:"},
      {{"frobnicate", "https://a.com/"}, 2, "usage:"},
      {{"check"}, 2, "usage:"},
      {{"check", "https://a.com/", "https://b.com/"}, 2, "usage:"},
      {{"check", kBundleSwitch, "not a url"}, 1, "not a valid URL: not a url"},
      {{"check", kBundleSwitch, "https://a.com/", "--source=::"},
       1,
       "not a valid source URL: ::"},
      {{"check", "--bundle=" + Fixture("lists/base.txt"), "https://a.com/"},
       1,
       "no usable filter-list bundle at "},
      {{"check", "--bundle=" + huge, "https://a.com/"},
       1,
       "no usable filter-list bundle at " + huge +
           ": the bundle unpacks to more than 64 MiB\n"},
      {{"check", "--list=" + Fixture("absent.txt"), "https://a.com/"},
       1,
       "cannot read the list "},
      {{"check", "--list=" + bad_list, "https://a.com/"},
       1,
       "is not valid UTF-8"},
  };
  // An empty `args` leaves only the program name, the case where reading args[0] unguarded would
  // go out of bounds. Messages are searched for as parts because prefixes and temporary paths
  // surround them.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    CommandRun run = RunCommand(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    // Errors belong on the error stream alone, so a script reading the output gets nothing it
    // could take for a decision.
    EXPECT_EQ(run.out, "");
  }
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A line that does
// not parse is reported and left out, so the size checks in the callers fail as well.
std::vector<base::Value::Dict> JsonLines(const std::string& out) {
  std::vector<base::Value::Dict> lines;
  for (const std::string& line : base::SplitString(
           out, "\n", base::KEEP_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    std::optional<base::Value::Dict> dict = base::JSONReader::ReadDict(line);
    EXPECT_TRUE(dict) << line;
    if (dict)
      lines.push_back(std::move(*dict));
  }
  return lines;
}

// A missing key, a null and a value that is not a string all read as "(none)", which lets the
// tables of expected results name an absent filter.
std::string Text(const base::Value::Dict& dict, const char* key) {
  const std::string* text = dict.FindString(key);
  return text ? *text : "(none)";
}

TEST(AdblockShellCommandTest, BatchOverTheBuildRequestSet) {
  CommandRun run = RunCommand(
      {"check", kBundleSwitch, "--requests=" + Fixture("requests.jsonl")});
  // Requests that match nothing do not count as failed, so the whole batch ends with 0.
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<base::Value::Dict> lines = JsonLines(run.out);
  struct Expected {
    bool matched;
    bool important;
    bool exception;
    bool redirect;
    std::string filter;
    std::string exception_filter;
  } expected[] = {
      {true, false, false, false, "||ads.example^", "(none)"},
      {false, false, true, false, "||ads.example^",
       "@@||ads.example/allowed/*"},
      {true, false, false, true, "||cdn.example/ad.js$script,redirect=noop.js",
       "(none)"},
      {true, true, false, false, "||popular.example^$important", "(none)"},
      {false, false, false, false, "(none)", "(none)"},
      {false, false, false, false, "(none)", "(none)"},
      // The request's own filters alone decide.
      {false, false, true, false, "||cdn.example^$script",
       "@@||cdn.example/lib.js"},
  };
  // Has to stop the test on a mismatch: the loop below uses the same index for both arrays.
  ASSERT_EQ(lines.size(), std::size(expected));
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(Text(lines[i], "url"));
    const base::Value::Dict& line = lines[i];
    EXPECT_EQ(line.FindBool("matched"), expected[i].matched);
    EXPECT_EQ(line.FindBool("important"), expected[i].important);
    EXPECT_EQ(line.FindBool("exception"), expected[i].exception);
    // The key must be there even without a redirect, with null as its value; hence the check for
    // presence before the check for a string.
    const base::Value* redirect = line.Find("redirect");
    ASSERT_TRUE(redirect);
    EXPECT_EQ(redirect->is_string(), expected[i].redirect);
    EXPECT_EQ(Text(line, "filter"), expected[i].filter);
    EXPECT_EQ(Text(line, "exceptionFilter"), expected[i].exception_filter);
    EXPECT_EQ(line.FindInt("line"), static_cast<int>(i + 1));
  }
}

TEST(AdblockShellCommandTest, BatchReportsBadLinesAndGoesOn) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath requests = dir.GetPath().AppendASCII("requests.jsonl");
  // Nine lines, the third of them blank. The "\\n" in the sixth is a JSON escape that becomes a
  // real line break only after parsing, so the line itself stays whole and it is the filter that
  // gets refused.
  ASSERT_TRUE(base::WriteFile(
      requests,
      "not json\n"
      "{\"url\": 5}\n"
      "\n"
      "{\"url\": \"nowhere\"}\n"
      "{\"url\": \"https://a.com/\", \"type\": 3}\n"
      "{\"url\": \"https://a.com/\", \"filters\": [\"||a.com^\\n||b.com^\"]}\n"
      "{\"url\": \"https://a.com/\", \"filters\": [1]}\n"
      "{\"url\": \"https://a.com/\", \"filters\": \"||a.com^\"}\n"
      "{\"url\": \"https://a.com/x\", \"filters\": [\"||a.com^\"]}\n"));
  // The bundle is missing on purpose: it separates requests that need the shared engine from those
  // that bring their own filters.
  CommandRun run = RunCommand({"check", "--bundle=" + Fixture("absent.zip"),
                               "--requests=" + requests.value()});
  EXPECT_EQ(run.status, 1);
  std::vector<base::Value::Dict> lines = JsonLines(run.out);
  const std::pair<int, std::string> errors[] = {
      {1, "not a JSON object"},
      {2, "no string \"url\""},
      {4, "no engine"},
      {5, "\"sourceUrl\" and \"type\" must be strings"},
      {6, "a filter holds a line break"},
      {7, "\"filters\" must be a list of strings"},
      {8, "\"filters\" must be a list of strings"},
  };
  // Seven errors and the one good request make eight results from the nine lines.
  ASSERT_EQ(lines.size(), std::size(errors) + 1);
  for (size_t i = 0; i < std::size(errors); ++i) {
    EXPECT_EQ(lines[i].FindInt("line"), errors[i].first);
    EXPECT_EQ(Text(lines[i], "error"), errors[i].second);
  }
  // The missing bundle only matters to requests that need it.
  EXPECT_EQ(lines.back().FindBool("matched"), true);
  // The last request brings its own filter and is decided by it, although the status of the run is
  // 1 because of the others.
  EXPECT_EQ(Text(lines.back(), "filter"), "||a.com^");
  EXPECT_NE(run.err.find("no usable filter-list bundle"), std::string::npos);

  // The requests are read before an engine is made, so this fails on the file alone and needs no
  // bundle.
  run = RunCommand({"check", "--requests=" + Fixture("absent.jsonl")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot read the requests"), std::string::npos);
}

}  // namespace
}  // namespace welm_adblock
