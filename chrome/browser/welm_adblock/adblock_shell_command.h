// The shell's "adblock" road. "check URL" compiles an engine from the built-in
// filter-list bundle (or another bundle file, or list files) and prints the
// engine's decision for the request with the filters that made it; the batch
// form reads requests as JSON lines and prints one JSON line for each. Blocks
// on file I/O and the compile: run it on a sequence that may block, not on the
// UI thread.

#ifndef CHROME_BROWSER_WELM_ADBLOCK_ADBLOCK_SHELL_COMMAND_H_
#define CHROME_BROWSER_WELM_ADBLOCK_ADBLOCK_SHELL_COMMAND_H_

#include <ostream>

#include <string>
#include <vector>

#include "base/command_line.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace welm_adblock {

// Arguments "check" and the URL (left out with "--requests=FILE"); switches
// "--source=URL", "--type=T" (default "other"), "--bundle=FILE" (default: the
// built-in bundle of the application's assets), "--list=FILE" (repeatable; the
// lists replace the bundle's, which still gives the redirect resources) and
// "--requests=FILE". Prints to `out`, errors to `err`; returns 0, 1 when the
// engine or a request could not be used, or 2 for a usage error.
int RunAdblockCommand(const base::CommandLine& command_line,
                      std::ostream& out,
                      std::ostream& err);

// The same on standard output and standard error.
int RunAdblockCommand(const base::CommandLine& command_line);

// A request whose deciding filter is asked for.
struct RequestToExplain {
  GURL url;
  url::Origin initiator;
  std::string request_type;
};

struct DecidingFilter {
  // As "check" names it; empty when none matches or there is no bundle.
  std::string filter;
  // The name of the bundle's resource the request is answered with, if any.
  std::string redirect_resource;
};

// For each request, what of the built-in bundle decides it.
std::vector<DecidingFilter> DecidingFilters(
    std::vector<RequestToExplain> requests);

}  // namespace welm_adblock

#endif  // CHROME_BROWSER_WELM_ADBLOCK_ADBLOCK_SHELL_COMMAND_H_
