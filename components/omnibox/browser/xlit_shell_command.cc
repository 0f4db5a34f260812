/*
 * Loads the engine once, prints each word's scored candidates, then joins the words and
 * transliterates the text as a whole. Candidate lines come straight from the model while the last
 * line goes through Transliterator, so the two can differ. Usage and load errors return 1 before
 * anything is written to `out`.
 */
#include "components/omnibox/browser/xlit_shell_command.h"

#include <cstdio>
#include <iostream>
#include <optional>

#include "components/omnibox/browser/xlit_engine.h"
#include "components/omnibox/browser/xlit_unicode.h"

int RunXlitCommand(const XlitCommandOptions& options,
                   std::ostream& out,
                   std::ostream& err) {
  if (options.words.empty()) {
    err << "usage: xlit [--lang=hi] [--xlit-dir=DIR] WORD...\n";
    return 1;
  }
  scoped_refptr<XlitEngine> engine =
      options.directory.empty() ? XlitEngine::Load()
                                : XlitEngine::LoadFromDir(options.directory);
  if (!engine) {
    err << "The transliteration model or word lists are missing or invalid\n";
    return 1;
  }
  std::string text;
  for (const std::string& word : options.words) {
    out << word << ":";
    std::vector<XlitCandidate> candidates =
        engine->model().Generate(word, options.language);
    if (candidates.empty()) {
      out << " (no candidates)";
    }
    for (const XlitCandidate& candidate : candidates) {
      char score[32];
      // An overlong number is cut to 31 characters and a terminator rather than overrunning the
      // array.
      std::snprintf(score, sizeof(score), "%.4f", candidate.score);
      out << " " << XlitUTF16ToUTF8(candidate.text) << " (" << score << ")";
    }
    out << "\n";
    // No space goes in while the text is still empty: "namaste" and "the" give "namaste the".
    text += (text.empty() ? "" : " ") + word;
  }
  Transliterator transliterator(engine);
  std::optional<std::u16string> result =
      transliterator.Transliterate(XlitUTF8ToUTF16(text), options.language);
  // Without a result the typed text is echoed, and the exit code is still 0.
  out << "=> " << (result ? XlitUTF16ToUTF8(*result) : text) << "\n";
  return 0;
}

int RunXlitCommand(const base::CommandLine& command_line) {
  XlitCommandOptions options;
  if (command_line.HasSwitch("lang")) {
    options.language = command_line.GetSwitchValueASCII("lang");
  }
  // An absent switch yields an empty path, which selects the application's assets.
  options.directory = command_line.GetSwitchValuePath("xlit-dir");
  for (const std::string& word : command_line.GetArgs()) {
    options.words.push_back(word);
  }
  return RunXlitCommand(options, std::cout, std::cerr);
}
