/*
 * Puts the process-wide pieces in place, runs the browser until its task is done, then takes the
 * clients and the page loader out again. The clients and the loader live on this function's stack
 * and are installed as raw pointers, so RunBrowser has to return before they go.
 */
#include "framework/welm_startup.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "chrome/browser/chrome_content_browser_client.h"
#include "chrome/browser/speech/speech_utility_process_host.h"
#include "chrome/renderer/chrome_content_renderer_client.h"
#include "chrome/services/speech/speech_recognition_service_main.h"
#include "content/browser/loader/page_load.h"
#include "framework/welm_browser_hooks.h"

namespace welm {

int RunWelmBrowser(const base::CommandLine& command_line,
                   chrome::BrowserTask task) {
  int verbosity = 0;
  // With --v=2 the level becomes 2. A value that is no integer, such as --v=abc, fails the
  // conversion and leaves the level as it was.
  if (command_line.HasSwitch("v") &&
      base::StringToInt(command_line.GetSwitchValueASCII("v"), &verbosity)) {
    logging::SetVlogLevel(verbosity);
  }
  // The speech utility process runs from the framework, as the platform's
  // helper processes do.
  speech::SetSpeechRecognitionServiceMain(
      base::BindRepeating(&speech::RunSpeechRecognitionService));
  ChromeContentBrowserClient browser_client;
  ChromeContentRendererClient renderer_client;
  content::SetBrowserClient(&browser_client);
  content::SetContentRendererClient(&renderer_client);
  // Tabs load what they navigate to, through the browser client's factories.
  content::DocumentPageLoader page_loader;
  content::SetPageLoader(&page_loader);
  const int exit_code =
      chrome::RunBrowser(command_line, MakeBrowserHooks(), std::move(task));
  // Cleared in the reverse order of installation and before the locals are destroyed, so no global
  // is left pointing at a dead object.
  content::SetPageLoader(nullptr);
  content::SetContentRendererClient(nullptr);
  content::SetBrowserClient(nullptr);
  return exit_code;
}

}  // namespace welm
