// welm_shell's "captions-engine" road: runs the caption engine over a WAV file and prints its
// reports (drafts, finals, language guesses and decisions, audio for the operating system).
#ifndef SHELL_CAPTIONS_ENGINE_ROAD_H_
#define SHELL_CAPTIONS_ENGINE_ROAD_H_

#include "base/command_line.h"
#include "base/functional/callback.h"

class Profile;

namespace welm_shell {

void RunCaptionsEngineRoad(const base::CommandLine& command_line,
                           Profile* profile,
                           base::OnceCallback<void(int)> done);

}  // namespace welm_shell

#endif  // SHELL_CAPTIONS_ENGINE_ROAD_H_
