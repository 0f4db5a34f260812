// The shell's "ombrevan" command: prints the profile's account state and, with
// --ombrevan-issuer=<URL>, runs OpenID Connect discovery against that issuer
// and prints the endpoints it found. UI thread.
#ifndef CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_SHELL_COMMAND_H_
#define CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_SHELL_COMMAND_H_

#include <ostream>

#include "base/command_line.h"
#include "base/functional/callback.h"

class Profile;

inline constexpr char kOmbrevanShellIssuerSwitch[] = "ombrevan-issuer";

// `done` gets 0 on success, 1 when discovery failed, 2 for a refused issuer or
// a profile without account support. Writes to `out`.
void RunOmbrevanCommand(const base::CommandLine& command_line,
                        Profile* profile,
                        std::ostream& out,
                        base::OnceCallback<void(int)> done);
// As above, writing to standard output.
void RunOmbrevanCommand(const base::CommandLine& command_line,
                        Profile* profile,
                        base::OnceCallback<void(int)> done);

#endif  // CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_SHELL_COMMAND_H_
