// welm_shell's "xlit" road: transliterates Latin-letter words into an Indic script.
#ifndef SHELL_XLIT_ROAD_H_
#define SHELL_XLIT_ROAD_H_

#include "base/command_line.h"
#include "base/functional/callback.h"

class Profile;

namespace welm_shell {

void RunXlitRoad(const base::CommandLine& command_line,
                 Profile* profile,
                 base::OnceCallback<void(int)> done);

}  // namespace welm_shell

#endif  // SHELL_XLIT_ROAD_H_
