// welm_shell's "adblock" road: checks requests against the ad-block engine.
#ifndef SHELL_ADBLOCK_ROAD_H_
#define SHELL_ADBLOCK_ROAD_H_

#include "base/command_line.h"
#include "base/functional/callback.h"

class Profile;

namespace welm_shell {

void RunAdblockRoad(const base::CommandLine& command_line,
                    Profile* profile,
                    base::OnceCallback<void(int)> done);

}  // namespace welm_shell

#endif  // SHELL_ADBLOCK_ROAD_H_
