// welm_shell's "omnibox" road: runs the omnibox's providers on a text for the
// profile and prints the popup's match records.
#ifndef SHELL_OMNIBOX_ROAD_H_
#define SHELL_OMNIBOX_ROAD_H_

#include "base/command_line.h"
#include "base/functional/callback.h"

class Profile;

namespace welm_shell {

void RunOmniboxRoad(const base::CommandLine& command_line,
                    Profile* profile,
                    base::OnceCallback<void(int)> done);

}  // namespace welm_shell

#endif  // SHELL_OMNIBOX_ROAD_H_
