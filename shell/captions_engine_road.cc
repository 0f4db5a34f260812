/*
 * Turns the command line into one caption engine run over a WAV file and reports the outcome as an
 * exit code. The arguments and the language request are checked first, and a bad one ends the road
 * with 2 before any task is posted. The engine then runs on the thread pool, writing to std::cout,
 * and its bool comes back to the calling sequence, where done gets 0 for true and 1 for false.
 */
#include "shell/captions_engine_road.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <utility>

#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/task/thread_pool.h"
#include "components/welm_captions/caption_engine_host.h"
#include "components/welm_captions/captions_engine_road.h"

namespace welm_shell {
namespace {

base::FilePath SwitchOr(const base::CommandLine& command_line,
                        const char* name,
                        const char* fallback) {
  // An empty path counts as no path, so a missing switch and a bare --models both end in the
  // fallback.
  const base::FilePath value = command_line.GetSwitchValuePath(name);
  return value.empty() ? base::FilePath(fallback) : value;
}

}  // namespace

void RunCaptionsEngineRoad(const base::CommandLine& command_line,
                           Profile* profile,
                           base::OnceCallback<void(int)> done) {
  const auto args = command_line.GetArgs();
  if (args.size() > 1) {
    std::fprintf(stderr,
                 "usage: welm_shell captions-engine [--models=DIR] [--ort-library=PATH] "
                 "[--request=auto] [FILE.wav]\n");
    std::move(done).Run(2);
    return;
  }
  const base::FilePath models = SwitchOr(command_line, "models", WELM_DEMO_CAPTIONS_MODELS);
  const base::FilePath runtime = SwitchOr(command_line, "ort-library", WELM_DEMO_ORT_LIBRARY);
  const base::FilePath wav = args.empty() ? base::FilePath(WELM_DEMO_CAPTIONS_WAV)
                                          : base::FilePath(args[0]);
  // Unlike the path switches, --request is tested by presence: given without a value it stays an
  // empty string and goes to the check below instead of becoming auto.
  const std::string request =
      command_line.HasSwitch("request") ? command_line.GetSwitchValueASCII("request") : "auto";
  if (!welm_captions::IsValidCaptionLanguageRequest(request)) {
    std::fprintf(stderr,
                 "welm_shell captions-engine: unsupported request \"%s\" (auto, auto:LANG, "
                 "none, or a language such as hi, ta, bn, en-US)\n",
                 request.c_str());
    std::move(done).Run(2);
    return;
  }
  // The engine loads models and blocks; it runs off the UI thread.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()},
      base::BindOnce(
          [](base::FilePath models, base::FilePath runtime, base::FilePath wav,
             std::string request) {
            return welm_captions::RunCaptionsEngine(models, runtime, wav, request, std::cout);
          },
          models, runtime, wav, request),
      base::BindOnce([](base::OnceCallback<void(int)> done, bool ok) { std::move(done).Run(ok ? 0 : 1); },
                     std::move(done)));
}

}  // namespace welm_shell
