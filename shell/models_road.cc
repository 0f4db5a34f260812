#include "shell/models_road.h"

#include <iostream>
#include <utility>

#include "chrome/browser/welm_captions/caption_models_shell_command.h"

namespace welm_shell {

void RunModelsRoad(const base::CommandLine& command_line,
                   Profile* profile,
                   base::OnceCallback<void(int)> done) {
  // The store lives on the UI thread; the command runs the thread's tasks until the store answers.
  std::move(done).Run(
      welm_captions::RunCaptionModelsShellCommand(command_line.GetArgs(), std::cout));
}

}  // namespace welm_shell
