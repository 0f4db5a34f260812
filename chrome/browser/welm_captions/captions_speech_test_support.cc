/*
 * Lets a test run the speech service on threads of its own process and wait for it on the main
 * thread. A launched service, when it ends, posts Waiter::Poke to the main sequence, which ends
 * the current loop so that the awaited condition is looked at again. The environment and fixture
 * helpers prepare what the service and model store find on start.
 */
#include <utility>

#include "base/environment.h"
#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/task/bind_post_task.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/speech/speech_utility_process_host.h"
#include "chrome/browser/welm_captions/caption_models_dir.h"
#include "chrome/browser/welm_captions/captions_test_support.h"
#include "chrome/services/speech/speech_recognition_service_main.h"
#include "gtest/gtest.h"
#include "test/test_paths.h"

namespace welm_captions::test {

void Waiter::Until(const std::function<bool()>& done) {
  while (!done()) {
    // A RunLoop can be run only once, so each pass makes a new one. The condition is tested first,
    // so one that already holds returns without running a loop.
    base::RunLoop loop;
    quit_ = loop.QuitClosure();
    loop.Run();
    // Between loops a poke does nothing, and nothing is lost by that, as the condition is tested
    // again before the next loop.
    quit_.Reset();
  }
}

void Waiter::Poke() {
  if (quit_) {
    quit_.Run();
  }
}

ScopedEnvironmentVariable::ScopedEnvironmentVariable(
    const char* name,
    std::optional<std::string> value)
    : env_(base::Environment::Create()), name_(name) {
  std::string old;
  // old_ stays empty when the variable was unset, so the destructor unsets it again instead of
  // leaving it empty.
  if (env_->GetVar(name, &old)) {
    old_ = old;
  }
  if (value) {
    env_->SetVar(name, *value);
  } else {
    env_->UnSetVar(name);
  }
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable() {
  if (old_) {
    env_->SetVar(name_, *old_);
  } else {
    env_->UnSetVar(name_);
  }
}

ScopedInProcessSpeechService::ScopedInProcessSpeechService(Waiter* waiter)
    : waiter_(waiter) {
  speech::SetSpeechRecognitionServiceMain(base::BindRepeating(
      [](scoped_refptr<base::SequencedTaskRunner> main, Waiter* waiter,
         mojo::PendingReceiver<media::mojom::SpeechRecognitionService> receiver,
         base::OnceClosure on_exit) {
        // The exit callback runs first and the poke follows as a task on the main sequence. The
        // waiter is held unretained, so it must outlive this object and those tasks.
        speech::RunSpeechRecognitionService(
            std::move(receiver),
            std::move(on_exit).Then(base::BindPostTask(
                main,
                base::BindOnce(&Waiter::Poke, base::Unretained(waiter)))));
      },
      base::SequencedTaskRunner::GetCurrentDefault(), waiter_));
}

ScopedInProcessSpeechService::~ScopedInProcessSpeechService() {
  // Wait before clearing the service main, while the waiter can still be poked by services that
  // are ending.
  waiter_->Until(
      [] { return speech::RunningSpeechUtilityProcessCountForTesting() == 0; });
  speech::SetSpeechRecognitionServiceMain({});
}

void CopyFixtureModelsToCaptionModelsDir() {
  const base::FilePath models = GetCaptionModelsDir();
  // A failed ASSERT leaves only this function; the calling test continues unless it checks for the
  // failure.
  ASSERT_TRUE(base::CreateDirectory(models));
  base::FileEnumerator files(
      welm::test::GetBuildFixturePath("gen/fixtures/captions/models"), false,
      base::FileEnumerator::FILES);
  for (base::FilePath path = files.Next(); !path.empty(); path = files.Next()) {
    ASSERT_TRUE(base::CopyFile(path, models.Append(path.BaseName().value())));
  }
}

}  // namespace welm_captions::test
