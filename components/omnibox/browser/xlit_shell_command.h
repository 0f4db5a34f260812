// The shell's "xlit" road: loads the transliteration engine and prints the
// candidates of each word and the transliteration of the whole text. Blocks on
// file I/O and inference: run it on a sequence that may block, not on the UI
// thread.

#ifndef COMPONENTS_OMNIBOX_BROWSER_XLIT_SHELL_COMMAND_H_
#define COMPONENTS_OMNIBOX_BROWSER_XLIT_SHELL_COMMAND_H_

#include <ostream>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_path.h"

struct XlitCommandOptions {
  // The language key ("hi", "ta", ...).
  std::string language = "hi";
  // A directory holding "xlit-model.bin" and "xlit-words.bin"; empty for the
  // application's assets.
  base::FilePath directory;
  std::vector<std::string> words;
};

// Prints to `out` (errors to `err`); returns the exit code: 0, or 1 when the
// engine does not load or no word was given.
int RunXlitCommand(const XlitCommandOptions& options,
                   std::ostream& out,
                   std::ostream& err);

// The road as the shell calls it: switches "lang" and "xlit-dir", the words as
// arguments; prints to standard output and standard error.
int RunXlitCommand(const base::CommandLine& command_line);

#endif  // COMPONENTS_OMNIBOX_BROWSER_XLIT_SHELL_COMMAND_H_
