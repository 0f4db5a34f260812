// welm_shell's "translate" road: translates a text on the device with the translation models.
#ifndef SHELL_TRANSLATE_ROAD_H_
#define SHELL_TRANSLATE_ROAD_H_

#include "base/command_line.h"
#include "base/functional/callback.h"

class Profile;

namespace welm_shell {

void RunTranslateRoad(const base::CommandLine& command_line,
                      Profile* profile,
                      base::OnceCallback<void(int)> done);

}  // namespace welm_shell

#endif  // SHELL_TRANSLATE_ROAD_H_
