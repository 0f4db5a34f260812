// Runs the built welm_shell as a user would and checks what it prints and leaves on disk.
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"
#include "test/test_http_server.h"

namespace {

struct ShellResult {
  int exit_code = -1;
  std::string output;
};

ShellResult RunShell(const base::FilePath& user_data_dir, const std::string& args) {
  // The list updater checks at every start-up; unless a test names a list server, it asks a
  // closed loopback port rather than the maker's server.
  const std::string list_server =
      args.find("--welm-adblock-list-server=") == std::string::npos
          ? " --welm-adblock-list-server=http://127.0.0.1:9"
          : "";
  const std::string command = std::string(WELM_SHELL_PATH) + " --user-data-dir=" +
                              user_data_dir.value() + list_server + " " + args + " 2>&1";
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

// The build puts the trained transliteration pack into the assets directory, so
// the roads transliterate without any switch.
TEST_F(ShellTest, TransliterationAnswersFromTheShippedPack) {
  ShellResult xlit = RunShell(temp_dir_.GetPath(), "xlit --lang=hi namaste bharat");
  EXPECT_EQ(xlit.exit_code, 0) << xlit.output;
  EXPECT_NE(xlit.output.find("=> नमस्ते भारत\n"), std::string::npos) << xlit.output;
  ShellResult omnibox = RunShell(temp_dir_.GetPath(), "omnibox namaste");
  EXPECT_EQ(omnibox.exit_code, 0) << omnibox.output;
  EXPECT_NE(omnibox.output.find("नमस्ते\tहिन्दी\t(transliteration)"), std::string::npos)
      << omnibox.output;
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
  // Refused before anything is shown as a step.
  EXPECT_EQ(bad.output.find("input"), std::string::npos) << bad.output;
}

// Requests a road cannot serve are refused as such, never answered as if they
// had worked or blamed on missing files.
TEST_F(ShellTest, UnservableRequestsAreRefused) {
  const struct {
    const char* args;
    const char* message;
  } kCases[] = {
      {"translate --from=fr --to=en bonjour", "no translation from \"fr\" to \"en\""},
      {"translate --from=en --to=en hello", "no translation from \"en\" to \"en\""},
      {"captions-engine --request=HI", "unsupported request \"HI\""},
      {"captions-engine --request=xx", "unsupported request \"xx\""},
  };
  for (const auto& c : kCases) {
    ShellResult result = RunShell(temp_dir_.GetPath(), c.args);
    EXPECT_EQ(result.exit_code, 2) << c.args << "\n" << result.output;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("bonjour"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("missing"), std::string::npos) << result.output;
  }
}

// --accept-languages lasts for its run: the profile keeps its own preference.
TEST_F(ShellTest, OmniboxSwitchesLastForTheirRun) {
  const std::string xlit_dir = std::string("--xlit-dir=") + WELM_SHELL_XLIT_DIR;
  ShellResult tamil = RunShell(temp_dir_.GetPath(),
                               "omnibox " + xlit_dir + " --accept-languages=en-US,ta namaste");
  EXPECT_EQ(tamil.exit_code, 0) << tamil.output;
  EXPECT_NE(tamil.output.find("\tதமிழ்\t(transliteration)"), std::string::npos) << tamil.output;
  ShellResult later = RunShell(temp_dir_.GetPath(), "omnibox " + xlit_dir + " namaste");
  EXPECT_EQ(later.exit_code, 0) << later.output;
  EXPECT_NE(later.output.find("\tहिन्दी\t(transliteration)"), std::string::npos) << later.output;
  std::string preferences;
  base::ReadFileToString(temp_dir_.GetPath().Append("Default").Append("Preferences"),
                         &preferences);
  EXPECT_EQ(preferences.find("accept_languages"), std::string::npos) << preferences;
}

// --xlit-dir names the directory of the model and word list on both roads,
// whatever that directory is called.
TEST_F(ShellTest, XlitDirMeansTheSameOnBothRoads) {
  const base::FilePath dir = temp_dir_.GetPath().Append("my_xlit");
  std::error_code error;
  std::filesystem::copy(WELM_SHELL_XLIT_DIR, dir.value(), std::filesystem::copy_options::recursive,
                        error);
  ASSERT_FALSE(error) << error.message();
  ShellResult xlit =
      RunShell(temp_dir_.GetPath(), "xlit --lang=hi --xlit-dir=" + dir.value() + " namaste");
  EXPECT_EQ(xlit.exit_code, 0) << xlit.output;
  EXPECT_EQ(xlit.output.find("(no candidates)"), std::string::npos) << xlit.output;
  ShellResult omnibox = RunShell(temp_dir_.GetPath(), "omnibox --xlit-dir=" + dir.value() +
                                                          " --accept-languages=en-US,hi namaste");
  EXPECT_EQ(omnibox.exit_code, 0) << omnibox.output;
  EXPECT_NE(omnibox.output.find("\t(transliteration)"), std::string::npos) << omnibox.output;
}

// Internal pages open under the alias and show it in every display of the
// window.
TEST_F(ShellTest, InternalPagesShowTheAlias) {
  ShellResult tabs = RunShell(temp_dir_.GetPath(), "tabs welm://settings");
  EXPECT_EQ(tabs.exit_code, 0) << tabs.output;
  EXPECT_NE(tabs.output.find("welm://settings (loads chrome://settings"), std::string::npos)
      << tabs.output;
  EXPECT_NE(tabs.output.find("  [0] welm://settings"), std::string::npos) << tabs.output;
  EXPECT_EQ(tabs.output.find("] chrome://"), std::string::npos) << tabs.output;

  ShellResult window = RunShell(temp_dir_.GetPath(), "window chrome://history");
  EXPECT_EQ(window.exit_code, 0) << window.output;
  EXPECT_NE(window.output.find("omnibox: \"welm://history"), std::string::npos) << window.output;
  EXPECT_NE(window.output.find("hover card of the active tab: \"welm://history"),
            std::string::npos)
      << window.output;
}

// Captions of a call with their translation, from the generated models.
TEST_F(ShellTest, CallCaptionsPrintTheirTranslation) {
  ShellResult result = RunShell(
      temp_dir_.GetPath(), std::string("--welm-captions-models-dir-for-testing=") +
                               WELM_DEMO_MODELS + " call-captions --request=hi --show-in=latn "
                               "--translate-to=en " + WELM_DEMO_WAV);
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_NE(result.output.find("final shown: "), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("  translation (en): "), std::string::npos) << result.output;

  // Without the switch the models come from the default models directory,
  // which this test's environment leaves empty.
  ShellResult bad = RunShell(temp_dir_.GetPath(), "call-captions --translate-to=xx x.wav");
  EXPECT_EQ(bad.exit_code, 2);
}

// A window whose call tab is captioned from a recording shows the captions in
// its pill, in the script and with the translation asked for.
TEST_F(ShellTest, WindowShowsTheCallsCaptionsInThePill) {
  ShellResult result = RunShell(
      temp_dir_.GetPath(), std::string("--welm-captions-models-dir-for-testing=") +
                               WELM_DEMO_MODELS + " window --recording=" + WELM_DEMO_WAV +
                               " --show-in=latn --translate-to=en");
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_NE(result.output.find("caption pill: visible"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("pill caption: \""), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("pill translation: \""), std::string::npos) << result.output;

  ShellResult bad = RunShell(temp_dir_.GetPath(), "window --translate-to=en");
  EXPECT_EQ(bad.exit_code, 2) << bad.output;
}

// A page over a loopback server loads through the ad-block proxy with the
// built-in lists: the window prints each request's fate, and the server's log
// shows that the blocked and stubbed requests never arrived while the allowed
// ones did.
TEST_F(ShellTest, WindowLoadsAPageThroughTheRequestProxy) {
  welm::test::TestHttpServer server;
  const std::map<std::string, std::string> html = {
      {"Content-Type", "text/html"}};
  server.AddRoute({.path = "/page.html",
                   .headers = html,
                   .body = "<title>Loopback page</title><img src=/logo.png>"
                           "<script src=/js/gpt.js></script>"
                           "<img src=/ad-choices.png>"
                           "<script src=/aas/r45d/vki/loader.js></script>"
                           "<iframe src=/frame.html></iframe>"});
  server.AddRoute({.path = "/frame.html",
                   .headers = html,
                   .body = "<img src=/in-frame.png>"});
  server.AddRoute({.path = "/logo.png",
                   .headers = {{"Content-Type", "image/png"}},
                   .body = "png"});
  server.AddRoute({.path = "/in-frame.png", .body = "png!"});
  ASSERT_TRUE(server.Start());
  const std::string page = server.GetURL("/page.html").spec();

  ShellResult result = RunShell(temp_dir_.GetPath(), "window " + page);
  EXPECT_EQ(result.exit_code, 0) << result.output;
  for (const std::string& line : {
           "request: document " + page + " -> allowed 200 (",
           "request: image " + server.GetURL("/logo.png").spec() +
               " -> allowed 200 (3 bytes)",
           "request: script " + server.GetURL("/js/gpt.js").spec() +
               " -> blocked by /gpt.js$script",
           "request: image " + server.GetURL("/ad-choices.png").spec() +
               " -> blocked by /ad-choices.png$image",
           "request: script " +
               server.GetURL("/aas/r45d/vki/loader.js").spec() +
               " -> stub noopjs (",
           "request: iframe " + server.GetURL("/frame.html").spec() +
               " -> allowed 200 (",
           "request: image " + server.GetURL("/in-frame.png").spec() +
               " -> allowed 200 (4 bytes)",
           std::string("hover card title: \"Loopback page\""),
       }) {
    EXPECT_NE(result.output.find(line), std::string::npos) << line << "\n"
                                                           << result.output;
  }
  std::vector<std::string> arrived;
  for (const auto& request : server.GetRequests()) {
    arrived.push_back(request.path);
  }
  std::sort(arrived.begin(), arrived.end());
  EXPECT_EQ(arrived, (std::vector<std::string>{"/frame.html", "/in-frame.png",
                                               "/logo.png", "/page.html"}));

  // A page that cannot be fetched is a line; the window still runs.
  ShellResult refused =
      RunShell(temp_dir_.GetPath(), "window http://127.0.0.1:9/");
  EXPECT_EQ(refused.exit_code, 0) << refused.output;
  EXPECT_NE(
      refused.output.find("request: document http://127.0.0.1:9/ -> error "
                          "net::ERR_CONNECTION_REFUSED"),
      std::string::npos)
      << refused.output;
  EXPECT_NE(refused.output.find("window closed"), std::string::npos)
      << refused.output;
}

// The Widevine setting as the settings page reads and writes it: switching it
// on registers the Widevine component with the component updater at once, and
// at every later start-up; a value of another type is refused.
TEST_F(ShellTest, WidevineSettingRegistersTheComponent) {
  ShellResult on = RunShell(temp_dir_.GetPath(), "settings --pref=welm.widevine_enabled=true");
  EXPECT_EQ(on.exit_code, 0) << on.output;
  EXPECT_NE(on.output.find("\"type\":\"BOOLEAN\",\"value\":true"), std::string::npos)
      << on.output;
  EXPECT_NE(on.output.find("component updater: oimompecagnajdejgnnjijobebaeigek"),
            std::string::npos)
      << on.output;

  ShellResult later = RunShell(temp_dir_.GetPath(), "settings --pref=welm.widevine_enabled");
  EXPECT_NE(later.output.find("component updater: oimompecagnajdejgnnjijobebaeigek"),
            std::string::npos)
      << later.output;
  ShellResult off_for_the_run = RunShell(
      temp_dir_.GetPath(), "--disable-component-update settings --pref=welm.widevine_enabled");
  EXPECT_NE(off_for_the_run.output.find("component updater: no components"), std::string::npos)
      << off_for_the_run.output;

  ShellResult bad = RunShell(temp_dir_.GetPath(), "settings --pref=welm.widevine_enabled=1");
  EXPECT_EQ(bad.exit_code, 1) << bad.output;
  EXPECT_NE(bad.output.find("refused: a value of another type"), std::string::npos)
      << bad.output;
}

// The list updater checks a loopback list server at start-up: a newer signed
// bundle is downloaded and the service answers from it; the next run inside a
// day sends nothing.
TEST_F(ShellTest, AdblockListsCheckAgainstALoopbackListServer) {
  base::ScopedTempDir served;
  ASSERT_TRUE(served.CreateUniqueTempDir());
  const base::FilePath lists = served.GetPath().Append("lists/desktop/v1");
  ASSERT_TRUE(base::CreateDirectory(lists));
  const base::FilePath download(WELM_ADBLOCK_DOWNLOAD_DIR);
  ASSERT_TRUE(base::CopyFile(download.Append("lists.json"), lists.Append("latest.json")));
  ASSERT_TRUE(
      base::CopyFile(download.Append("lists.zip"), lists.Append("lists-20261219.zip")));
  std::string key;
  ASSERT_TRUE(base::ReadFileToString(base::FilePath(WELM_ADBLOCK_SIGNING_KEY_FILE), &key));
  welm::test::TestHttpServer server;
  server.ServeFilesFrom(served.GetPath());
  ASSERT_TRUE(server.Start());
  const std::string args = "--welm-adblock-list-server=" + server.GetURL("/").spec() +
                           " --welm-adblock-list-signing-key=" + key + " adblock-lists";

  ShellResult first = RunShell(temp_dir_.GetPath(), args);
  EXPECT_EQ(first.exit_code, 0) << first.output;
  EXPECT_NE(first.output.find("new lists downloaded; the service now answers from created "
                              "20261219"),
            std::string::npos)
      << first.output;

  const size_t requests = server.GetRequests().size();
  ShellResult second = RunShell(temp_dir_.GetPath(), args);
  EXPECT_EQ(second.exit_code, 0) << second.output;
  EXPECT_NE(second.output.find("under 24 hours ago, so no request was sent"), std::string::npos)
      << second.output;
  EXPECT_EQ(server.GetRequests().size(), requests);
}

}  // namespace
