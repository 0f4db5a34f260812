/*
 * Dispatches the first argument that is not a switch to a matching entry of one static table,
 * which also feeds the usage text and the demo. RunRoad builds a command line without the road's
 * name, stores it for good and hands the road a one-shot callback for its exit code. For `demo`, a
 * DemoRun object chains the roads instead: it travels inside each road's callback, so the next
 * road starts when the previous one reports. A road may report after its function has returned, so
 * nothing passed to it by reference may live on the caller's stack.
 */
#include "shell/shell_roads.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/memory/raw_ptr.h"
#include "chrome/browser/ui/welm_switch_to_open_tab_shell_command.h"
#include "chrome/browser/welm_captions/caption_models_dir.h"
#include "chrome/browser/welm_ombrevan/ombrevan_shell_command.h"
#include "shell/adblock_lists_road.h"
#include "shell/adblock_road.h"
#include "shell/call_captions_road.h"
#include "shell/captions_engine_road.h"
#include "shell/models_road.h"
#include "shell/omnibox_road.h"
#include "shell/settings_road.h"
#include "shell/text_preparation_road.h"
#include "shell/translate_road.h"
#include "shell/window_road.h"
#include "shell/xlit_road.h"

namespace welm_shell {
namespace {

// Road command lines live for the rest of the run: a road may still read its command line after it
// reported its exit code.
base::CommandLine* KeepCommandLine(std::unique_ptr<base::CommandLine> command_line) {
  // The vector is never deleted, so no destructor runs at exit while a road still holds a
  // reference.
  static std::vector<std::unique_ptr<base::CommandLine>>* kept =
      new std::vector<std::unique_ptr<base::CommandLine>>();
  // Growing the vector moves the unique_ptrs but not the command lines they own, so pointers
  // returned earlier stay valid.
  kept->push_back(std::move(command_line));
  return kept->back().get();
}

// A real tracker against the built-in bundle.
const std::vector<std::string> kAdblockDemo = {
    "check", "https://www.google-analytics.com/analytics.js", "--source=https://news.example/"};
// Empty is not the same as null: the table points at this vector, so the demo runs the road, just
// without arguments.
const std::vector<std::string> kCaptionsEngineDemo = {};
const std::vector<std::string> kCallCaptionsDemo = {"--request=auto", WELM_DEMO_CAPTIONS_WAV};
const std::vector<std::string> kOmbrevanDemo = {};
const std::vector<std::string> kTranslateDemo = {"--from=hi", "--to=en", "नमस्ते दुनिया।"};
// The transliteration roads answer from the pack in the assets directory.
const std::vector<std::string> kXlitDemo = {"--lang=hi", "namaste", "bharat"};
const std::vector<std::string> kOmniboxDemo = {"--accept-languages=en-US,hi", "namaste"};
const std::vector<std::string> kSettingsDemo = {};
// The call is the demo's page in the build tree, captioned from the demo's recording; the news
// page's host does not exist, and a link to it from another tab switches to its tab with the
// toast.
const std::vector<std::string> kWindowDemo = {
    "--history", "--screenshot=" WELM_DEMO_WINDOW_PNG, "--page-language=hi",
    "--recording=" WELM_DEMO_CAPTIONS_WAV, "file://" WELM_DEMO_PAGE, "https://news.example/",
    "https://meet.example/standup", "https://news.example/"};
const std::vector<std::string> kTabsDemo = {"--open-anyway", "https://example.com/a",
                                            "https://example.com/b#part"};

// Adapts a command that returns its exit code to the callback form of RoadFunction. `done` runs
// before this function returns, so in the demo the next road starts inside this call.
void RunTabsRoad(const base::CommandLine& command_line, Profile* profile,
                 base::OnceCallback<void(int)> done) {
  std::move(done).Run(RunSwitchToOpenTabCommand(command_line, profile, std::cout, std::cerr));
}
const std::vector<std::string> kModelsDemo = {"status"};
const std::vector<std::string> kPrepareDemo = {"--lang=hi", "नमस्ते, दुनिया! यह 2,500 रुपये का है।"};

void PrintUsage() {
  std::printf("usage: welm_shell [--user-data-dir=DIR] [--v=N] <road> [args]\n\nroads:\n");
  std::printf("  %-10s %s\n", "demo", "run every road on its embedded defaults");
  for (const Road& road : Roads()) {
    std::printf("  %-10s %s\n", road.name, road.usage);
  }
}

// Runs the demo roads one after the other, then reports the first failing exit code (or 0).
class DemoRun {
 public:
  // Stores pointers into the vector Roads() returns, which is const and static, so they stay
  // valid. The demo order is the table order.
  DemoRun(Profile* profile, base::OnceCallback<void(int)> done)
      : profile_(profile), done_(std::move(done)) {
    for (const Road& road : Roads()) {
      if (road.demo_args) {
        pending_.push_back(&road);
      }
    }
  }

  static void Start(std::unique_ptr<DemoRun> run) {
    // An empty list counts as success, so `done_` still gets an exit code.
    if (run->pending_.empty()) {
      std::printf("No road is built yet.\n");
      std::move(run->done_).Run(0);
      return;
    }
    Next(std::move(run));
  }

 private:
  // Starts one road or, when none is left, finishes. Ownership of the run passes from callback to
  // callback, so a road that drops its callback ends the chain and `done_` is not run.
  static void Next(std::unique_ptr<DemoRun> run) {
    if (run->next_ == run->pending_.size()) {
      // The callback and result are taken out first so that the run, with its pointer to the
      // profile, is gone before `done` executes.
      base::OnceCallback<void(int)> done = std::move(run->done_);
      const int result = run->result_;
      run.reset();
      std::move(done).Run(result);
      return;
    }
    // The index advances before the road starts, because a road that reports at once re-enters
    // Next from within run().
    const Road* road = run->pending_[run->next_++];
    std::printf("== welm_shell %s\n", road->name);
    // Roads may also write to stderr, which is unbuffered; flushing keeps the heading ahead of
    // their output when both go to one pipe.
    std::fflush(stdout);
    // The first element is the program slot of a CommandLine. The road's name fills it, so
    // GetArgs() begins with the demo arguments: for adblock, "check" and then the URL.
    std::vector<std::string> argv = {road->name};
    argv.insert(argv.end(), road->demo_args->begin(), road->demo_args->end());
    base::CommandLine* road_command_line =
        KeepCommandLine(std::make_unique<base::CommandLine>(argv));
    // Read before the call below, since argument evaluation order is unspecified and `run` may
    // already have been moved into the callback.
    Profile* profile = run->profile_;
    road->run(*road_command_line, profile,
              base::BindOnce(&DemoRun::OnRoadDone, std::move(run), road->name));
  }

  static void OnRoadDone(std::unique_ptr<DemoRun> run, const char* name, int result) {
    std::printf("== %s: %s\n\n", name, result == 0 ? "ok" : "failed");
    // A failure does not stop the demo, and later ones do not replace it: results 0, 2, 1 give 2.
    if (result != 0 && run->result_ == 0) {
      run->result_ = result;
    }
    Next(std::move(run));
  }

  raw_ptr<Profile> profile_;
  base::OnceCallback<void(int)> done_;
  std::vector<const Road*> pending_;
  // Index in `pending_` of the next road to start; equal to its size once all have been started.
  size_t next_ = 0;
  int result_ = 0;
};

}  // namespace

// Names must be unique, as lookup takes the first match, and "demo" and "help" are handled before
// the table is searched. A null last field keeps a road out of the demo but still in the usage.
const std::vector<Road>& Roads() {
  static const std::vector<Road> roads = {
      {"adblock",
       "check URL [--source=URL] [--type=T] [--bundle=FILE] [--list=FILE]... | check "
       "--requests=FILE  ad-block decisions with the filters that made them",
       &RunAdblockRoad, &kAdblockDemo},
      {"adblock-lists",
       "[--welm-adblock-list-server=URL]  the list updater's check at start-up",
       &RunAdblockListsRoad, nullptr},
      {"call-captions",
       "[--request=hi|ta|bn|auto] [--show-in=latn|hi|ta|bn] [--translate-to=en|hi|ta|bn] "
       "FILE.wav  live captions of a tab in a call",
       &RunCallCaptionsRoad, &kCallCaptionsDemo},
      {"captions-engine",
       "[--models=DIR] [--ort-library=PATH] [--request=auto] [FILE.wav]  caption a recording",
       &RunCaptionsEngineRoad, &kCaptionsEngineDemo},
      {"omnibox",
       "[--xlit-dir=DIR] [--accept-languages=LIST] [--keyword=KEYWORD] TEXT  the omnibox's "
       "suggestions and where each leads",
       &RunOmniboxRoad, &kOmniboxDemo},
      {"ombrevan", "[--ombrevan-issuer=URL]  the account state; discovery against an issuer",
       &RunOmbrevanCommand, &kOmbrevanDemo},
      {"prepare", "--lang=hi|ta|bn|en TEXT  prepare a text for translation, step by step",
       &RunTextPreparationRoad, &kPrepareDemo},
      {"models", "status | download PACK | remove PACK  the caption model packs",
       &RunModelsRoad, &kModelsDemo},
      {"settings",
       "[MESSAGE [JSON-ARGS]] | --pref=NAME[=JSON-VALUE]  what the settings page receives for a "
       "message; a preference as the page reads and writes it",
       &RunSettingsRoad, &kSettingsDemo},
      {"tabs", "[--open-anyway] URL...  switch to an already open tab on a second launch",
       &RunTabsRoad, &kTabsDemo},
      {"translate",
       "--from=LANG --to=LANG [--models-dir=DIR] [--ort-library=PATH] TEXT  translate on the "
       "device",
       &RunTranslateRoad, &kTranslateDemo},
      {"window",
       "[--history] [--screenshot=FILE.png] [--page-language=LANG] [--recording=FILE.wav "
       "[--show-in=S] [--translate-to=L]] [--translate-page[=LANG]] [URL...]  a browser window: "
       "its tabs and their pages' requests, toast, toolbar, captions button and pill, translate "
       "bubble, app menu item and sign-in offer; its picture",
       &RunWindowRoad, &kWindowDemo},
      {"xlit", "[--lang=hi] [--xlit-dir=DIR] WORD...  transliterate Latin-letter words",
       &RunXlitRoad, &kXlitDemo},
  };
  return roads;
}

// `done` is consumed once on each path: run here for usage results, otherwise moved into the demo
// or the road.
void RunRoad(const base::CommandLine& command_line,
             Profile* profile,
             base::OnceCallback<void(int)> done) {
  // GetArgs() leaves switches out, so "--v=1 xlit namaste" yields "xlit" and "namaste".
  std::vector<std::string> args = command_line.GetArgs();
  if (args.empty() || args[0] == "help") {
    PrintUsage();
    // Asking for help succeeds; naming no road is a usage error.
    std::move(done).Run(args.empty() ? 2 : 0);
    return;
  }
  const std::string name = args[0];
  if (name == "demo") {
    // The demo's captions read the generated models unless told otherwise.
    base::CommandLine* process = base::CommandLine::ForCurrentProcess();
    // Set on the process command line, because the demo roads' own command lines hold only their
    // demo arguments. It stays set for the rest of the process.
    if (!process->HasSwitch(kCaptionModelsDirForTestingSwitch)) {
      process->AppendSwitchPath(kCaptionModelsDirForTestingSwitch,
                                base::FilePath(WELM_DEMO_CAPTIONS_MODELS));
    }
    DemoRun::Start(std::make_unique<DemoRun>(profile, std::move(done)));
    return;
  }
  for (const Road& road : Roads()) {
    if (name == road.name) {
      // The road sees the command line without its own name, switches kept in their order (a
      // switch may be repeated).
      std::vector<std::string> argv = command_line.argv();
      // Starts at 1 to keep the program name. From {"welm_shell", "--v=1", "xlit", "xlit"} it
      // erases index 2 and stops, so a later argument equal to the road's name survives.
      for (size_t i = 1; i < argv.size(); ++i) {
        if (argv[i].rfind("-", 0) != 0) {
          argv.erase(argv.begin() + i);
          break;
        }
      }
      auto road_command_line = std::make_unique<base::CommandLine>(argv);
      road.run(*KeepCommandLine(std::move(road_command_line)), profile, std::move(done));
      return;
    }
  }
  std::fprintf(stderr, "welm_shell: unknown road \"%s\"\n\n", name.c_str());
  PrintUsage();
  std::move(done).Run(2);
}

}  // namespace welm_shell
