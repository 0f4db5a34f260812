#include "shell/xlit_road.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/task/thread_pool.h"
#include "components/omnibox/browser/xlit_shell_command.h"

namespace welm_shell {

void RunXlitRoad(const base::CommandLine& command_line,
                 Profile* profile,
                 base::OnceCallback<void(int)> done) {
  // The engine loads its model and runs inference: off the UI thread.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()},
      base::BindOnce([](const base::CommandLine* command_line) { return RunXlitCommand(*command_line); },
                     &command_line),
      std::move(done));
}

}  // namespace welm_shell
