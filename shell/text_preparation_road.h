// welm_shell's "prepare" road: shows each step of preparing a text for translation.
#ifndef SHELL_TEXT_PREPARATION_ROAD_H_
#define SHELL_TEXT_PREPARATION_ROAD_H_

#include "base/command_line.h"
#include "base/functional/callback.h"

class Profile;

namespace welm_shell {

void RunTextPreparationRoad(const base::CommandLine& command_line,
                            Profile* profile,
                            base::OnceCallback<void(int)> done);

}  // namespace welm_shell

#endif  // SHELL_TEXT_PREPARATION_ROAD_H_
