/*
 * Plays two launches against one profile and prints the window's tabs and toast after each. The
 * arguments become start-up tabs, and both launches get the same list. The first is given no
 * window and creates one, which this command then owns and hands to the second, so the order of
 * the two matters. Two helpers format what is printed: the URL a tab shows, and a note when the
 * browser would load another URL than the one given.
 */
#include "chrome/browser/ui/welm_switch_to_open_tab_shell_command.h"

#include <memory>
#include <string>

#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/startup/startup_browser_creator_impl.h"
#include "chrome/browser/ui/startup/startup_tab.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/toasts/toast_controller.h"
#include "chrome/browser/welm_shell_additions/welm_scheme_alias.h"
#include "components/url_formatter/url_formatter.h"
#include "content/public/browser/browser_url_handler.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "chrome/common/terminal_text/terminal_text.h"
#include "url/gurl.h"

namespace {

void PrintWindow(Browser* browser, std::ostream& out) {
  TabStripModel* tabs = browser->tab_strip_model();
  for (int i = 0; i < tabs->count(); ++i) {
    // Page URLs may hold characters that a terminal would act on, so they are escaped before
    // printing.
    out << "  [" << i << "] "
        << welm::EscapeForTerminal(ShownTabUrl(tabs->GetWebContentsAt(i)))
        << (i == tabs->active_index() ? "  (active)" : "") << "\n";
  }
  ToastController* toasts = browser->GetFeatures().toast_controller();
  if (toasts && toasts->IsShowingToast()) {
    // A toast's text may hold a page's title.
    out << "  toast: \""
        << welm::EscapeForTerminal(toasts->GetCurrentBodyText()) << "\" ["
        << base::UTF16ToUTF8(toasts->GetCurrentActionButtonText()) << "]\n";
  }
}

}  // namespace

int RunSwitchToOpenTabCommand(const base::CommandLine& command_line,
                              Profile* profile,
                              std::ostream& out,
                              std::ostream& err) {
  StartupTabs startup_tabs;
  for (const std::string& arg : command_line.GetArgs()) {
    const GURL url(arg);
    // One bad argument ends the command before a window is made, even when valid URLs came before
    // it.
    if (!url.is_valid()) {
      err << "not a valid URL: " << arg << "\n";
      return 1;
    }
    startup_tabs.emplace_back(url, /*use_opaque_initiator_origin=*/true);
  }
  if (startup_tabs.empty()) {
    err << "usage: tabs [--open-anyway] URL...\n";
    return 1;
  }
  for (const StartupTab& tab : startup_tabs) {
    const std::string loads = UrlHandlerLoadsNote(tab.url, profile);
    if (!loads.empty()) {
      out << tab.url.possibly_invalid_spec() << loads << "\n";
    }
  }

  StartupBrowserCreatorImpl first_launch(
      profile, chrome::startup::IsProcessStartup::kYes);
  first_launch.OpenTabsInBrowser(nullptr, startup_tabs);
  // Ownership passes to this function, so the window lives through the second launch and the
  // button press.
  std::unique_ptr<Browser> browser = first_launch.TakeCreatedBrowser();
  out << "first launch, new window:\n";
  PrintWindow(browser.get(), out);

  StartupBrowserCreatorImpl second_launch(
      profile, chrome::startup::IsProcessStartup::kNo);
  second_launch.OpenTabsInBrowser(browser.get(), startup_tabs);
  out << "second launch, same URLs, running window:\n";
  PrintWindow(browser.get(), out);

  if (command_line.HasSwitch("open-anyway")) {
    if (ToastController* toasts = browser->GetFeatures().toast_controller()) {
      // A window keeps one pending action, that of its latest switch, so with two URLs already
      // open just the second gets a duplicate.
      toasts->OnActionButtonPressed();
    }
    out << "toast button pressed:\n";
    PrintWindow(browser.get(), out);
  }
  return 0;
}

std::string ShownTabUrl(content::WebContents* tab) {
  const GURL& url = tab->GetVisibleURL();
  return base::UTF16ToUTF8(
      WelmSchemeAliasForDisplay(url, url_formatter::FormatUrl(url)));
}

std::string UrlHandlerLoadsNote(const GURL& url, Profile* profile) {
  GURL loaded = url;
  // Rewrites its argument in place, so it works on a copy; a copy left unchanged means there is
  // nothing to note.
  content::BrowserURLHandler::GetInstance()->RewriteURLIfNecessary(&loaded,
                                                                   profile);
  return loaded == url ? "" : " (loads " + loaded.possibly_invalid_spec() + ")";
}
