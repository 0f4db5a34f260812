// welm_shell's "models" road: the caption model packs (status, download, remove).
#ifndef SHELL_MODELS_ROAD_H_
#define SHELL_MODELS_ROAD_H_

#include "base/command_line.h"
#include "base/functional/callback.h"

class Profile;

namespace welm_shell {

void RunModelsRoad(const base::CommandLine& command_line,
                   Profile* profile,
                   base::OnceCallback<void(int)> done);

}  // namespace welm_shell

#endif  // SHELL_MODELS_ROAD_H_
