/*
 * Sets up the process's command line, then runs the browser with a task that passes the profile
 * and the done callback on to the shell.
 */
#include "chrome/app/chrome_main.h"

#include <utility>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "framework/welm_startup.h"
#include "shell/shell_roads.h"

namespace {

void RunShellRoad(const base::CommandLine* command_line,
                  Profile* profile,
                  base::OnceCallback<void(int)> done) {
  welm_shell::RunRoad(*command_line, profile, std::move(done));
}

}  // namespace

int ChromeMain(int argc, const char** argv) {
  base::CommandLine::Init(argc, argv);
  // Init has to come first. The task keeps this raw pointer, which refers to the process-wide
  // object.
  const base::CommandLine* command_line = base::CommandLine::ForCurrentProcess();
  return welm::RunWelmBrowser(*command_line, base::BindOnce(&RunShellRoad, command_line));
}
