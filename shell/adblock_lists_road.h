// welm_shell's "adblock-lists" road: the filter-list updater's check as the
// browser ran it at start-up: the list server asked, the lists in service
// before and after, whether the check wrote its time, and what the service
// loaded from a download.
#ifndef SHELL_ADBLOCK_LISTS_ROAD_H_
#define SHELL_ADBLOCK_LISTS_ROAD_H_

#include "base/command_line.h"
#include "base/functional/callback.h"

class Profile;

namespace welm_shell {

void RunAdblockListsRoad(const base::CommandLine& command_line,
                         Profile* profile,
                         base::OnceCallback<void(int)> done);

}  // namespace welm_shell

#endif  // SHELL_ADBLOCK_LISTS_ROAD_H_
