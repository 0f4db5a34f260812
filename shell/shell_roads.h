// The roads of welm_shell: subcommands that drive the additions from the command line, each run in
// the started browser on its UI thread.
#ifndef SHELL_SHELL_ROADS_H_
#define SHELL_SHELL_ROADS_H_

#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/functional/callback.h"

class Profile;

namespace welm_shell {

// Runs one road and reports its exit code through `done`, on the UI thread. The road's command
// line holds the switches and, as its arguments, what followed the road's name.
using RoadFunction = void (*)(const base::CommandLine& command_line,
                              Profile* profile,
                              base::OnceCallback<void(int)> done);

struct Road {
  const char* name;
  const char* usage;
  RoadFunction run;
  // Switches and arguments `demo` runs this road with; null when the road is not in the demo.
  const std::vector<std::string>* demo_args;
};

const std::vector<Road>& Roads();

// Runs the road named by the first argument (or prints the usage); "demo" runs every demo road in
// turn on its embedded defaults.
void RunRoad(const base::CommandLine& command_line,
             Profile* profile,
             base::OnceCallback<void(int)> done);

}  // namespace welm_shell

#endif  // SHELL_SHELL_ROADS_H_
