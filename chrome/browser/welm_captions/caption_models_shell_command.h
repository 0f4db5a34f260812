// The shell's "models" road over the caption model store: shows the packs'
// states, downloads a pack from the models server ("welm-captions-models-url")
// into the models directory, removes a pack. Runs on the UI thread and waits
// there (running its tasks) until the store has answered.
#ifndef CHROME_BROWSER_WELM_CAPTIONS_CAPTION_MODELS_SHELL_COMMAND_H_
#define CHROME_BROWSER_WELM_CAPTIONS_CAPTION_MODELS_SHELL_COMMAND_H_

#include <ostream>
#include <string>
#include <vector>

namespace welm_captions {

class CaptionModelStore;

// `args` are the words after "models": "status", "download PACK" or "remove
// PACK", PACK being a pack's name or id. Writes one line per pack (status) or
// the outcome, and returns the exit code: 0 done, 1 the store refused or the
// download failed, 2 a usage error.
int RunCaptionModelsCommand(CaptionModelStore* store,
                            const std::vector<std::string>& args,
                            std::ostream& out);

// The same over the process-wide store.
int RunCaptionModelsShellCommand(const std::vector<std::string>& args,
                                 std::ostream& out);

}  // namespace welm_captions

#endif  // CHROME_BROWSER_WELM_CAPTIONS_CAPTION_MODELS_SHELL_COMMAND_H_
