/*
 * Runs a translation in a frame by injecting the script, polling until its library is ready,
 * starting it and then polling for the outcome, which goes to the callback as an error code with 0
 * for success. Running script can destroy the agent or replace the request, so each step holds a
 * weak pointer and stops once it is invalid. A new request or a revert invalidates those pointers,
 * which also cancels posted polls.
 */
#include "components/translate/content/renderer/translate_agent.h"

#include <cstdint>
#include <utility>

#include "base/functional/bind.h"
#include "base/json/string_escape.h"
#include "base/location.h"

namespace translate {

TranslateAgent::TranslateAgent(
    Frame* frame,
    scoped_refptr<base::SequencedTaskRunner> translate_task_runner)
    : frame_(frame),
      translate_task_runner_(std::move(translate_task_runner)),
      pump_(frame, translate_task_runner_) {}

TranslateAgent::~TranslateAgent() = default;

void TranslateAgent::TranslateFrame(const std::string& translate_script,
                                    const std::string& source_lang,
                                    const std::string& target_lang,
                                    TranslateFrameCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  pump_.Stop();
  // A new request replaces the one in progress.
  weak_factory_.InvalidateWeakPtrs();
  // A callback still waiting from the replaced request is dropped without being run.
  callback_ = std::move(callback);
  source_lang_ = source_lang;
  target_lang_ = target_lang;
  // Taken after the invalidation above, so it stands for this request only.
  base::WeakPtr<TranslateAgent> weak_this = weak_factory_.GetWeakPtr();
  frame_->ExecuteScript(translate_script);
  if (weak_this) {
    TranslatePageImpl(0);
  }
}

void TranslateAgent::TranslatePageImpl(int attempt) {
  base::WeakPtr<TranslateAgent> weak_this = weak_factory_.GetWeakPtr();
  const bool ready =
      frame_->ExecuteScriptAndGetBool("cr.googleTranslate.libReady");
  if (!weak_this) {
    return;
  }
  if (!ready) {
    const int64_t error =
        frame_->ExecuteScriptAndGetInteger("cr.googleTranslate.errorCode");
    if (!weak_this) {
      return;
    }
    // A load error ends the wait at once instead of using up the remaining attempts.
    if (error != 0) {
      Finish(static_cast<int>(error));
      return;
    }
    // The wait grows with each attempt: attempt 0 is followed by one delay unit, attempt 1 by two.
    // The last attempt posts nothing and reports the timeout.
    if (attempt + 1 < kMaxTranslateLoadCheckAttempts) {
      translate_task_runner_->PostDelayedTask(
          FROM_HERE,
          base::BindOnce(&TranslateAgent::TranslatePageImpl, weak_this,
                         attempt + 1),
          kTranslateLoadCheckDelay * (attempt + 1));
      return;
    }
    Finish(kTranslationTimeoutError);
    return;
  }
  ready_time_ms_ =
      frame_->ExecuteScriptAndGetDouble("cr.googleTranslate.readyTime");
  if (!weak_this) {
    return;
  }
  load_time_ms_ =
      frame_->ExecuteScriptAndGetDouble("cr.googleTranslate.loadTime");
  if (!weak_this) {
    return;
  }
  // Quoting makes each language a script string literal, so "en" and "fr" give
  // translate("en","fr").
  const bool started = frame_->ExecuteScriptAndGetBool(
      "cr.googleTranslate.translate(" +
      base::GetQuotedJSONString(source_lang_) + "," +
      base::GetQuotedJSONString(target_lang_) + ")");
  if (!weak_this) {
    return;
  }
  // Nothing to wait for, so the status is read right away to pick up the error.
  if (!started) {
    CheckTranslateStatus();
    return;
  }
  pump_.OnTranslateLibReady(source_lang_, target_lang_);
  if (!weak_this) {
    return;
  }
  translate_task_runner_->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(&TranslateAgent::CheckTranslateStatus, weak_this),
      kTranslateStatusCheckDelay);
}

void TranslateAgent::CheckTranslateStatus() {
  base::WeakPtr<TranslateAgent> weak_this = weak_factory_.GetWeakPtr();
  const bool error =
      frame_->ExecuteScriptAndGetBool("cr.googleTranslate.error");
  if (!weak_this) {
    return;
  }
  if (error) {
    const int64_t code =
        frame_->ExecuteScriptAndGetInteger("cr.googleTranslate.errorCode");
    if (weak_this) {
      // A code of 0 would read as success to the callback, so an error without a code is reported
      // as 6.
      Finish(code != 0 ? static_cast<int>(code) : 6);
    }
    return;
  }
  const bool finished =
      frame_->ExecuteScriptAndGetBool("cr.googleTranslate.finished");
  if (!weak_this) {
    return;
  }
  if (finished) {
    Finish(0);
    return;
  }
  // Neither failed nor finished yet, so look again after the same fixed delay.
  translate_task_runner_->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(&TranslateAgent::CheckTranslateStatus, weak_this),
      kTranslateStatusCheckDelay);
}

void TranslateAgent::Finish(int error) {
  // Running the callback consumes it, so a request reports at most once. The callback may start
  // another translation, hence nothing here touches the agent afterwards.
  if (callback_) {
    std::move(callback_).Run(error);
  }
}

void TranslateAgent::RevertTranslation() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Pump, pending polls and callback are all dropped before the page is reverted, so the abandoned
  // request can't report a result later.
  pump_.Stop();
  weak_factory_.InvalidateWeakPtrs();
  callback_.Reset();
  frame_->ExecuteScript("cr.googleTranslate.revert()");
}

void TranslateAgent::WasHidden() {
  pump_.OnFrameHidden();
}

void TranslateAgent::WasShown() {
  pump_.OnFrameShown();
}

}  // namespace translate
