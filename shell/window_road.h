// welm_shell's "window" road: opens a normal browser window for the profile,
// opens each URL in it as the user would (the first as a new tab, each next
// one as a link the active tab opens in a new foreground tab, so that a page
// already open switches to its tab with the switch toast), puts the first tab
// in a call, runs the UI until idle and prints the window: its tabs, the
// toast, the toolbar's children (the tab well, the account button), the
// captions button and pill, the active tab's translate bubble, the app menu's
// translate item and the sign-in offer's bubble. With a page language, each
// tab's renderer reports it once the tab is open, as its language detection
// would; a tab that went through the account pages is given the sign-in
// offer's settle time before the window is printed. With --history it opens
// the caption history panel; with --screenshot=FILE.png it paints the window
// with its floating windows into FILE.png. With --translate-page it presses
// Translate in the active tab's translate bubble and prints what the page's
// translation made of it. Then closes the window.
#ifndef SHELL_WINDOW_ROAD_H_
#define SHELL_WINDOW_ROAD_H_

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/functional/callback.h"

class Profile;

namespace welm_shell {

struct WindowRoadOptions {
  // Where to write the picture of the window; empty writes none.
  base::FilePath screenshot;
  // Opens the caption history panel of the pill's tab.
  bool history = false;
  // The language each page is reported in once open; empty for none.
  std::string page_language;
  // A recording the call tab's live-caption client is fed once its captions
  // are on; empty for none. With it, the captions' script and translation
  // target as the pill's menus choose them (empty: unchanged).
  base::FilePath recording;
  std::string show_in;
  std::string translate_to;
  // Presses Translate in the active tab's translate bubble, into this
  // language; empty for the bubble's own target. Unset: not pressed.
  std::optional<std::string> translate_page;
};

// `args`: the URLs to open; none opens the demo's. Prints the window to
// `out` and refusals to `err`; returns the exit code (2 for a bad URL, with
// no window opened; 1 when the picture cannot be written, after the window
// closed).
int RunWindowRoad(const std::vector<std::string>& args,
                  Profile* profile,
                  std::ostream& out,
                  std::ostream& err,
                  const WindowRoadOptions& options = {});

void RunWindowRoad(const base::CommandLine& command_line,
                   Profile* profile,
                   base::OnceCallback<void(int)> done);

}  // namespace welm_shell

#endif  // SHELL_WINDOW_ROAD_H_
