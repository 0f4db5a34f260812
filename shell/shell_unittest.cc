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
#include "base/files/file.h"
#include "base/files/scoped_temp_dir.h"
#include "chrome/browser/welm_captions/caption_model_store.h"
#include "gtest/gtest.h"
#include "test/test_http_server.h"

namespace {

struct ShellResult {
  int exit_code = -1;
  std::string output;
};

// Runs `command` with /bin/sh.
ShellResult RunCommand(const std::string& command) {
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

ShellResult RunShell(const base::FilePath& user_data_dir, const std::string& args) {
  // The list updater checks at every start-up; unless a test names a list server, it asks a
  // closed loopback port rather than the maker's server.
  const std::string list_server =
      args.find("--welm-adblock-list-server=") == std::string::npos
          ? " --welm-adblock-list-server=http://127.0.0.1:9"
          : "";
  return RunCommand(std::string(WELM_SHELL_PATH) + " --user-data-dir=" +
                    user_data_dir.value() + list_server + " " + args + " 2>&1");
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

// In keyword mode for the Wikipedia shortcut, each transliteration searches the
// Wikipedia of its own script's language, the suggestion's language first.
TEST_F(ShellTest, OmniboxKeywordModeSearchesWikipediaInTheSuggestionsLanguage) {
  ShellResult wiki = RunShell(temp_dir_.GetPath(),
                              "omnibox --keyword=wiki --accept-languages=en-US,mr,ta namaste");
  EXPECT_EQ(wiki.exit_code, 0) << wiki.output;
  const std::string kPortal =
      "-> https://www.wikipedia.org/search-redirect.php?family=wikipedia&language=";
  // Devanagari and Tamil search terms: UTF-8 lead bytes E0 A4 and E0 AE.
  const size_t marathi = wiki.output.find("1499\t");
  const size_t marathi_url = wiki.output.find(kPortal + "mr&search=%E0%A4");
  const size_t tamil = wiki.output.find("1498\t");
  const size_t tamil_url = wiki.output.find(kPortal + "ta&search=%E0%AE");
  ASSERT_NE(marathi, std::string::npos) << wiki.output;
  ASSERT_NE(tamil, std::string::npos) << wiki.output;
  EXPECT_NE(wiki.output.find("\tमराठी\t(transliteration)\n", marathi), std::string::npos)
      << wiki.output;
  EXPECT_TRUE(marathi < marathi_url && marathi_url < tamil && tamil < tamil_url) << wiki.output;
  EXPECT_EQ(wiki.output.find("vindrel.com"), std::string::npos) << wiki.output;

  // Typed as text, the same words go to the default engine.
  ShellResult typed =
      RunShell(temp_dir_.GetPath(), "omnibox --accept-languages=en-US,mr wiki namaste");
  EXPECT_EQ(typed.exit_code, 0) << typed.output;
  EXPECT_NE(typed.output.find("1299\t"), std::string::npos) << typed.output;
  EXPECT_NE(typed.output.find("-> https://vindrel.com/search?q="), std::string::npos)
      << typed.output;

  ShellResult unknown = RunShell(temp_dir_.GetPath(), "omnibox --keyword=nosuch namaste");
  EXPECT_EQ(unknown.exit_code, 2) << unknown.output;
  EXPECT_NE(unknown.output.find("no search engine has the keyword \"nosuch\""),
            std::string::npos)
      << unknown.output;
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
  EXPECT_EQ(result.output.find("pill hint: "), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("model files missing"), std::string::npos) << result.output;

  // Without the translation models the pill says so, and the road prints that
  // rather than an empty translation.
  ShellResult no_translation = RunShell(
      temp_dir_.GetPath(), std::string("--welm-captions-models-dir-for-testing=") +
                               WELM_CAPTIONS_ONLY_MODELS + " window --recording=" + WELM_DEMO_WAV +
                               " --translate-to=en");
  EXPECT_EQ(no_translation.exit_code, 0) << no_translation.output;
  EXPECT_NE(no_translation.output.find("pill hint: \"Translation failed\"\n"), std::string::npos)
      << no_translation.output;
  EXPECT_EQ(no_translation.output.find("pill translation: "), std::string::npos)
      << no_translation.output;

  ShellResult bad = RunShell(temp_dir_.GetPath(), "window --translate-to=en");
  EXPECT_EQ(bad.exit_code, 2) << bad.output;
}

// The lines of `output` that start with "translate".
std::string TranslateLines(const std::string& output) {
  std::string lines;
  size_t at = 0;
  while (at < output.size()) {
    size_t end = output.find('\n', at);
    end = end == std::string::npos ? output.size() : end + 1;
    if (output.compare(at, 9, "translate") == 0) {
      lines.append(output, at, end - at);
    }
    at = end;
  }
  return lines;
}

// Translate pressed in the bubble of a page reported in Hindi. With the demo's
// models, which are not the packs' files, the pack is absent: the request
// waits for its download (from a loopback server that has none), and the
// bubble shows the download message, then the error. With the pack on disk as
// a verified download leaves it, the translation starts at once and the page
// is handed the script assembled from the resource pack.
TEST_F(ShellTest, TranslatePressedDownloadsThePacksOrHandsThePageItsScript) {
  welm::test::TestHttpServer models_server;
  ASSERT_TRUE(models_server.Start());
  const std::string translate =
      " --welm-captions-models-url=" + models_server.GetURL("/models/").spec() +
      " window --page-language=hi --translate-page https://news.example.in/";

  const base::FilePath demo = temp_dir_.GetPath().Append("demo_models");
  ASSERT_TRUE(base::CreateDirectory(demo));
  for (const auto& entry :
       std::filesystem::directory_iterator(WELM_DEMO_MODELS)) {
    std::filesystem::create_directory_symlink(
        entry.path(), demo.Append(entry.path().filename().string()).value());
  }
  ShellResult absent = RunShell(
      temp_dir_.GetPath(),
      "--welm-captions-models-dir-for-testing=" + demo.value() + translate);
  EXPECT_EQ(absent.exit_code, 0) << absent.output;
  EXPECT_EQ(
      TranslateLines(absent.output),
      "translate packs: to_english absent (238 MB)\n"
      "translate: Translate pressed for hi -> en\n"
      "translate: pending until the models are downloaded; the bubble says "
      "\"Downloading the translation models (238 MB)\u2026\"\n"
      "translate packs: to_english failed (238 MB)\n"
      "translate: the download failed; the bubble shows its error step\n"
      "translate bubble: error hi -> en\n")
      << absent.output;
  bool asked = false;
  for (const welm::test::TestHttpServer::Request& request :
       models_server.GetRequests()) {
    asked |= request.path == "/models/it2_indic_en/LICENSE.txt";
  }
  EXPECT_TRUE(asked) << "the pack's first file was never asked for";

  // The store's own record of a verified pack: every file at its size, and
  // the ready marker naming the files with their digests.
  const base::FilePath ready = temp_dir_.GetPath().Append("ready_models");
  const welm_captions::ModelPackManifest& pack =
      welm_captions::BuiltInModelPackManifest()[welm_captions::kToEnglishPack];
  std::string marker;
  for (const welm_captions::ModelFileManifest& file : pack.files) {
    const base::FilePath path = ready.Append(file.relative_path);
    ASSERT_TRUE(base::CreateDirectory(path.DirName()));
    base::File placed(path,
                      base::File::FLAG_CREATE_ALWAYS | base::File::FLAG_WRITE);
    ASSERT_TRUE(placed.IsValid() && placed.SetLength(file.size))
        << path.value();
    marker += file.relative_path + " " + file.sha256 + "\n";
  }
  ASSERT_TRUE(base::WriteFile(ready.Append(".ready-" + pack.name), marker));
  const size_t requests = models_server.GetRequests().size();
  ShellResult started = RunShell(
      temp_dir_.GetPath(),
      "--welm-captions-models-dir-for-testing=" + ready.value() + translate);
  EXPECT_EQ(started.exit_code, 0) << started.output;
  const std::string lines = TranslateLines(started.output);
  EXPECT_EQ(lines.find("translate packs: to_english ready (238 MB)\n"
                       "translate: Translate pressed for hi -> en\n"
                       "translate: ready; started on the device for hi -> en\n"
                       "translate script: "),
            0u)
      << started.output;
  EXPECT_NE(
      lines.find(
          " bytes handed to the page's translate agent, with the translate "
          "glue and "
          "the page-translation element; no renderer runs page scripts here"),
      std::string::npos)
      << started.output;
  EXPECT_NE(lines.find("translate bubble: translating hi -> en\n"),
            std::string::npos)
      << started.output;
  EXPECT_EQ(models_server.GetRequests().size(), requests);
}

// Recordings are read with a bound in every road that reads one: an endless
// file is refused, never read until memory runs out.
TEST_F(ShellTest, EndlessRecordingsAreRefused) {
  const std::string models =
      std::string("--welm-captions-models-dir-for-testing=") + WELM_DEMO_MODELS;
  for (const std::string& args : {std::string("captions-engine /dev/zero"),
                                  models + " call-captions /dev/zero",
                                  models + " window --recording=/dev/zero"}) {
    ShellResult result = RunShell(temp_dir_.GetPath(), args);
    EXPECT_NE(result.exit_code, 0) << args << "\n" << result.output;
    EXPECT_NE(result.output.find("/dev/zero: not a WAV file"),
              std::string::npos)
        << result.output;
  }
  // A WAV header before endless data: refused at the bound.
  ShellResult result =
      RunCommand("(printf 'RIFF\\0\\0\\0\\0WAVE'; cat /dev/zero) | " +
                 std::string(WELM_SHELL_PATH) +
                 " --user-data-dir=" + temp_dir_.GetPath().value() +
                 " --welm-adblock-list-server=http://127.0.0.1:9 "
                 "captions-engine /dev/stdin 2>&1");
  EXPECT_EQ(result.exit_code, 1) << result.output;
  EXPECT_NE(result.output.find(
                "/dev/stdin: the file is larger than 256 MiB, the largest "
                "recording read"),
            std::string::npos)
      << result.output;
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

// Over a loopback server, with the built-in lists: a redirected page's
// relative image is asked under the URL it landed on, an image and a script
// at one URL each get their own fate, an image redirected to an ad is blocked
// at the redirect, and a page of iframes that each name hundreds more loads
// the frames a page may have; the server's log is the proof.
TEST_F(ShellTest, WindowLoadsHostilePagesWithinTheirBounds) {
  welm::test::TestHttpServer server;
  const std::map<std::string, std::string> html = {
      {"Content-Type", "text/html"}};
  server.AddRedirect("/start", "/sub/page.html");
  server.AddRoute({.path = "/sub/page.html",
                   .headers = html,
                   .body = "<title>Landed</title><img src=logo.png>"
                           "<img src=/js/gpt.js><script src=/js/gpt.js>"
                           "</script><img src=/to-ad>"});
  server.AddRoute({.path = "/sub/logo.png", .body = "png"});
  server.AddRoute({.path = "/js/gpt.js", .body = "gpt"});
  server.AddRedirect("/to-ad", "/ad-choices.png");
  std::string bomb = "<title>Bomb</title>";
  for (int i = 0; i < 300; ++i) {
    bomb += "<iframe src=f" + std::to_string(i) + "/></iframe>";
  }
  server.AddRoute(
      {.path = "/bomb/", .headers = html, .body = bomb, .prefix = true});
  ASSERT_TRUE(server.Start());

  ShellResult result =
      RunShell(temp_dir_.GetPath(), "window " + server.GetURL("/bomb/").spec() +
                                        " " + server.GetURL("/start").spec());
  EXPECT_EQ(result.exit_code, 0) << result.output;
  const std::string landed = server.GetURL("/sub/page.html").spec();
  for (const std::string& line : {
           "request: document " + server.GetURL("/start").spec() +
               " -> redirected to " + landed + " -> allowed 200 (",
           "request: image " + server.GetURL("/sub/logo.png").spec() +
               " -> allowed 200 (3 bytes)",
           "request: image " + server.GetURL("/js/gpt.js").spec() +
               " -> allowed 200 (3 bytes)",
           "request: script " + server.GetURL("/js/gpt.js").spec() +
               " -> blocked by /gpt.js$script",
           "request: image " + server.GetURL("/to-ad").spec() +
               " -> redirected to " + server.GetURL("/ad-choices.png").spec() +
               " -> blocked by /ad-choices.png$image",
           // The active tab's.
           "omnibox: \"" + landed + "\"",
           std::string("page of tab 0: \"Bomb\"\n"),
           "page note: " + server.GetURL("/bomb/f99/").spec() +
               ": an iframe past the page's 100 frames; not loaded (25501 in "
               "all)\n",
       }) {
    EXPECT_NE(result.output.find(line), std::string::npos) << line << "\n"
                                                           << result.output;
  }
  std::map<std::string, int> asked;
  int frame_documents = 0;
  for (const auto& request : server.GetRequests()) {
    ++asked[request.path];
    frame_documents += request.path.rfind("/bomb/", 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(asked["/sub/logo.png"], 1);
  EXPECT_EQ(asked.count("/logo.png"), 0u);
  EXPECT_EQ(asked["/js/gpt.js"], 1);
  EXPECT_EQ(asked["/to-ad"], 1);
  EXPECT_EQ(asked.count("/ad-choices.png"), 0u);
  EXPECT_EQ(frame_documents, 100);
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

// A fast list server answers before the road first looks: the road's reason
// must still come from the state before the check, and after a download it
// waits for the service to answer from the new lists.
TEST_F(ShellTest, AdblockListsReportsTheCheckOfAFastListServer) {
  const base::FilePath download(WELM_ADBLOCK_DOWNLOAD_DIR);
  std::string key;
  ASSERT_TRUE(base::ReadFileToString(base::FilePath(WELM_ADBLOCK_SIGNING_KEY_FILE), &key));
  std::string newer_index;
  ASSERT_TRUE(base::ReadFileToString(download.Append("lists.json"), &newer_index));
  const struct {
    const char* name;
    std::string index;
    // Serves the bundle at its own path, or behind a 301 to another path.
    bool moved;
    const char* line;
  } kCases[] = {
      // The built-in bundle's own created text (tools/adblock/make_built_in_bundle.py).
      {"index of the built-in bundle",
       R"({"format":1,"file":"lists-20260320.zip","created":"20260320"})", false,
       "the list server has nothing newer; the service keeps created 20260320\n"},
      {"newer bundle behind a 301", newer_index, true,
       "new lists downloaded; the service now answers from created 20261219\n"},
  };
  // The race is lost only when the answer beats the road's first poll, so each case runs a
  // few times.
  for (int round = 0; round < 3; ++round) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(c.name);
      base::ScopedTempDir user_data;
      ASSERT_TRUE(user_data.CreateUniqueTempDir());
      base::ScopedTempDir served;
      ASSERT_TRUE(served.CreateUniqueTempDir());
      const base::FilePath lists = served.GetPath().Append("lists/desktop/v1");
      ASSERT_TRUE(base::CreateDirectory(lists));
      ASSERT_TRUE(base::WriteFile(lists.Append("latest.json"), c.index));
      const base::FilePath bundle_dir = c.moved ? served.GetPath().Append("moved") : lists;
      ASSERT_TRUE(base::CreateDirectory(bundle_dir));
      ASSERT_TRUE(
          base::CopyFile(download.Append("lists.zip"), bundle_dir.Append("lists-20261219.zip")));
      welm::test::TestHttpServer server;
      server.ServeFilesFrom(served.GetPath());
      if (c.moved) {
        server.AddRedirect("/lists/desktop/v1/lists-20261219.zip", "/moved/lists-20261219.zip",
                           301);
      }
      ASSERT_TRUE(server.Start());

      ShellResult result = RunShell(
          user_data.GetPath(), "--welm-adblock-list-server=" + server.GetURL("/").spec() +
                                   " --welm-adblock-list-signing-key=" + key + " adblock-lists");
      EXPECT_EQ(result.exit_code, 0) << result.output;
      EXPECT_NE(result.output.find(c.line), std::string::npos) << result.output;
      EXPECT_EQ(result.output.find("nothing was saved"), std::string::npos) << result.output;
    }
  }
}

}  // namespace
