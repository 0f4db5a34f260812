/*
 * Assembles the translate script from two packed resources and a few variables, and holds it for a
 * day. Request queues callbacks and posts one assembly task, and OnScriptFetchComplete builds the
 * text before answering the whole queue.
 */
#include "components/translate/core/browser/translate_script.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/strings/stringprintf.h"
#include "base/task/single_thread_task_runner.h"
#include "ui/base/resource/resource_bundle.h"

namespace translate {

namespace {

double NowInMilliseconds() {
  return (base::Time::Now() - base::Time::UnixEpoch()).InMillisecondsF();
}

}  // namespace

TranslateScript::TranslateScript() = default;
TranslateScript::~TranslateScript() = default;

void TranslateScript::Request(RequestCallback callback) {
  request_time_ms_ = NowInMilliseconds();
  // A non-empty queue means a completion is already posted, so later callers just join it.
  // Posting, even though the resource is loaded at once, means a callback never runs inside
  // Request.
  const bool waiting = !callbacks_.empty();
  callbacks_.push_back(std::move(callback));
  if (waiting) {
    return;
  }
  std::string element =
      ui::ResourceBundle::GetSharedInstance().LoadDataResourceString(
          IDR_WELM_PAGE_TRANSLATE_JS);
  base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE,
      base::BindOnce(&TranslateScript::OnScriptFetchComplete,
                     weak_factory_.GetWeakPtr(), true, std::move(element)));
}

void TranslateScript::OnScriptFetchComplete(bool success,
                                            const std::string& data) {
  if (success) {
    // The variables come first so that they are defined when the resource code after them runs.
    // The second resource sits inside the try block, so an error it throws while running goes to
    // onTranslateElementError.
    data_ =
        base::StringPrintf("var translateApiKey = '%s';\n", api_key_.c_str());
    data_ += base::StringPrintf(
        "var gtTimeInfo = {'fetchStart': %0.f, 'fetchEnd': %0.f};\n",
        request_time_ms_, NowInMilliseconds());
    data_ += base::StringPrintf("var serverParams = '%s';\n",
                                server_params_.c_str());
    data_ += "var securityOrigin = '';\n";
    data_ += ui::ResourceBundle::GetSharedInstance().LoadDataResourceString(
        IDR_TRANSLATE_JS);
    data_ += "try {  ";
    data_ += data;
    data_ +=
        ";} catch (error) {  "
        "cr.googleTranslate.onTranslateElementError(error);};";
    base::SingleThreadTaskRunner::GetCurrentDefault()->PostDelayedTask(
        FROM_HERE,
        base::BindOnce(&TranslateScript::Clear, weak_factory_.GetWeakPtr()),
        kExpirationDelay);
  }
  // The queue is emptied before any callback runs, so a callback that calls Request again starts a
  // new round instead of changing the list being walked.
  std::vector<RequestCallback> callbacks = std::move(callbacks_);
  callbacks_.clear();
  for (RequestCallback& callback : callbacks) {
    std::move(callback).Run(success);
  }
}

}  // namespace translate
