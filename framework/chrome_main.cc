#include "chrome/app/chrome_main.h"

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "chrome/browser/chrome_browser_main.h"
#include "chrome/browser/chrome_content_browser_client.h"
#include "chrome/browser/speech/speech_utility_process_host.h"
#include "chrome/renderer/chrome_content_renderer_client.h"
#include "chrome/services/speech/speech_recognition_service_main.h"
#include "framework/welm_browser_hooks.h"
#include "shell/shell_roads.h"

namespace {

void RunShellRoad(const base::CommandLine* command_line,
                  Profile* profile,
                  base::OnceCallback<void(int)> done) {
  welm_shell::RunRoad(*command_line, profile, std::move(done));
}

}  // namespace

int ChromeMain(int argc, const char** argv) {
  base::CommandLine::Init(argc, argv);
  const base::CommandLine* command_line = base::CommandLine::ForCurrentProcess();
  int verbosity = 0;
  if (command_line->HasSwitch("v") &&
      base::StringToInt(command_line->GetSwitchValueASCII("v"), &verbosity)) {
    logging::SetVlogLevel(verbosity);
  }
  // The speech utility process runs from the framework, as the platform's helper processes do.
  speech::SetSpeechRecognitionServiceMain(
      base::BindRepeating(&speech::RunSpeechRecognitionService));
  ChromeContentBrowserClient browser_client;
  ChromeContentRendererClient renderer_client;
  content::SetBrowserClient(&browser_client);
  content::SetContentRendererClient(&renderer_client);
  const int exit_code = chrome::RunBrowser(*command_line, welm::MakeBrowserHooks(),
                                           base::BindOnce(&RunShellRoad, command_line));
  content::SetContentRendererClient(nullptr);
  content::SetBrowserClient(nullptr);
  return exit_code;
}
