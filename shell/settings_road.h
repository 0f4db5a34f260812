// welm_shell's "settings" road: builds the settings page for the profile over a
// WebUI without a page, sends the page's message (by default the requests the
// page makes when it loads: the account's data and the caption model packs),
// runs until idle and prints what the page would receive.
#ifndef SHELL_SETTINGS_ROAD_H_
#define SHELL_SETTINGS_ROAD_H_

#include <ostream>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/functional/callback.h"

class Profile;

namespace welm_shell {

// `args`: nothing, or MESSAGE and optionally its arguments as a JSON array.
// Prints the page's calls as JSON lines to `out` and refusals to `err`;
// returns the exit code (2 for an unknown message or bad arguments).
int RunSettingsRoad(const std::vector<std::string>& args,
                    Profile* profile,
                    std::ostream& out,
                    std::ostream& err);

void RunSettingsRoad(const base::CommandLine& command_line,
                     Profile* profile,
                     base::OnceCallback<void(int)> done);

}  // namespace welm_shell

#endif  // SHELL_SETTINGS_ROAD_H_
