/*
 * Runs the ad-block command on a thread-pool thread and hands its result to `done` back on the
 * calling sequence.
 */
#include "shell/adblock_road.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/task/thread_pool.h"
#include "chrome/browser/welm_adblock/adblock_shell_command.h"

namespace welm_shell {

void RunAdblockRoad(const base::CommandLine& command_line,
                    Profile* profile,
                    base::OnceCallback<void(int)> done) {
  // Compiling lists blocks: off the UI thread.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()},
      base::BindOnce(
          [](const base::CommandLine* command_line) {
            // The task holds only a pointer to the command line, so the caller's object must
            // outlive it.
            return welm_adblock::RunAdblockCommand(*command_line);
          },
          &command_line),
      std::move(done));
}

}  // namespace welm_shell
