/*
 * Translates one argument between two languages and prints the result. RunTranslateRoad checks the
 * arguments on the calling thread and packs them into a Request, which Translate works through on
 * a pool thread. The code Translate returns then goes to done back on the calling sequence: 0 for
 * a translation, 1 for none, while bad arguments or an unknown pair give 2 at once.
 */
#include "shell/translate_road.h"

#include <cstdio>
#include <string>
#include <utility>

#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/task/thread_pool.h"
#include "components/welm_captions/translation_engine.h"
#include "components/welm_captions/translation_shell_command.h"

namespace welm_shell {
namespace {

// Owns copies of all it holds, because the task may run after the command line's strings are gone.
struct Request {
  base::FilePath models;
  base::FilePath runtime;
  std::string source;
  std::string target;
  std::string text;
};

int Translate(const Request& request) {
  std::string translation;
  if (!welm_captions::TranslateForShell(request.models, request.runtime, request.source,
                                        request.target, request.text, &translation)) {
    std::fprintf(stderr, "welm_shell translate: no translation\n");
    return 1;
  }
  std::printf("%s -> %s: %s\n", request.source.c_str(), request.target.c_str(),
              translation.c_str());
  return 0;
}

}  // namespace

void RunTranslateRoad(const base::CommandLine& command_line,
                      Profile* profile,
                      base::OnceCallback<void(int)> done) {
  const auto args = command_line.GetArgs();
  if (args.size() != 1 || !command_line.HasSwitch("from") || !command_line.HasSwitch("to")) {
    std::fprintf(stderr,
                 "usage: welm_shell translate --from=LANG --to=LANG [--models-dir=DIR] "
                 "[--ort-library=PATH] TEXT\n");
    std::move(done).Run(2);
    return;
  }
  Request request;
  request.models = command_line.GetSwitchValuePath("models-dir");
  // An absent switch and one without a value both give an empty path, so both fall back to the
  // built-in one.
  if (request.models.empty()) {
    request.models = base::FilePath(WELM_DEMO_TRANSLATION_MODELS);
  }
  request.runtime = command_line.GetSwitchValuePath("ort-library");
  if (request.runtime.empty()) {
    request.runtime = base::FilePath(WELM_DEMO_ORT_LIBRARY);
  }
  request.source = command_line.GetSwitchValueASCII("from");
  request.target = command_line.GetSwitchValueASCII("to");
  request.text = args[0];
  // Checked before posting, so an impossible pair ends as a usage error without loading a model.
  if (welm_captions::DirectionsForPair(request.source, request.target).empty()) {
    std::fprintf(stderr, "welm_shell translate: no translation from \"%s\" to \"%s\"\n",
                 request.source.c_str(), request.target.c_str());
    std::move(done).Run(2);
    return;
  }
  // Loading models and decoding block: off the UI thread.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()}, base::BindOnce(&Translate, std::move(request)),
      std::move(done));
}

}  // namespace welm_shell
