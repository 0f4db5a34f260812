// welm_shell's "call-captions" road: a tab in a call gets captions over the
// platform's live-caption path (its audio to a recogniser in the speech utility
// process, the results back through the frame's live-caption host), and the
// road prints what the tab's call-captions controller sees: drafts, finals and
// language changes, then the caption history as the history panel copies it.
#ifndef SHELL_CALL_CAPTIONS_ROAD_H_
#define SHELL_CALL_CAPTIONS_ROAD_H_

#include "base/command_line.h"
#include "base/functional/callback.h"

class Profile;

namespace welm_shell {

void RunCallCaptionsRoad(const base::CommandLine& command_line,
                         Profile* profile,
                         base::OnceCallback<void(int)> done);

}  // namespace welm_shell

#endif  // SHELL_CALL_CAPTIONS_ROAD_H_
