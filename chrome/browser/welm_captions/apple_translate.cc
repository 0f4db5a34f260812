/*
 * Translates text to English through the speech library and, for any other target, passes the
 * English on to the caller's `convert`. One heap-allocated request carries the state through the
 * chain: a status query, a hop back to the calling sequence, the translation, and a second hop
 * back. The trampolines do nothing but that hop, so the decisions and the caller's callbacks run
 * on the sequence that made the call. An empty target or an English source skips the library and
 * is handled before `AppleTranslate` returns.
 */
#include "chrome/browser/welm_captions/apple_translate.h"

#include <memory>
#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/welm_captions/apple_speech_library.h"

namespace welm_captions {

namespace {

constexpr char kEnglish[] = "en";

// Owned by whichever step runs next; the library holds it as its context
// between a call and its callback.
struct Request {
  scoped_refptr<base::SequencedTaskRunner> origin;
  const AppleSpeechLibrary* library;
  std::string text;
  std::string source;
  std::string translate_to;
  AppleTranslateConvertCallback convert;
  AppleTranslateDoneCallback done;
};

// Only the exact string "en" ends here; "en-US" would go through `convert`, which then receives
// `done` wrapped to turn its bool into a result code.
void Finish(std::unique_ptr<Request> request, const std::string& english) {
  if (request->translate_to == kEnglish) {
    std::move(request->done).Run(kAppleTranslateTranslated, english);
    return;
  }
  std::move(request->convert)
      .Run(english, base::BindOnce(
                        [](AppleTranslateDoneCallback done, bool ok,
                           const std::string& result) {
                          std::move(done).Run(ok ? kAppleTranslateTranslated
                                                 : kAppleTranslateFailed,
                                              result);
                        },
                        std::move(request->done)));
}

void OnTranslated(std::unique_ptr<Request> request,
                  bool ok,
                  const std::string& english) {
  if (!ok) {
    std::move(request->done).Run(kAppleTranslateFailed, std::string());
    return;
  }
  Finish(std::move(request), english);
}

// Takes back the ownership released at the call, so the library must call back exactly once: a
// second call would use a freed request, and none would leak it.
void TranslatedTrampoline(void* ctx, int32_t ok, const char* text) {
  std::unique_ptr<Request> request(static_cast<Request*>(ctx));
  // Copied out first, because the posted task owns the request and may free it on another sequence
  // while `PostTask` is still running.
  scoped_refptr<base::SequencedTaskRunner> origin = request->origin;
  // The text is copied into a string because the task runs after this callback has returned; null
  // becomes empty.
  origin->PostTask(FROM_HERE,
                   base::BindOnce(&OnTranslated, std::move(request), ok == 1,
                                  std::string(text ? text : "")));
}

void OnTranslationStatus(std::unique_ptr<Request> request, int32_t status) {
  // 2 goes on to translate, 1 is reported as not installed, and any other value as failed.
  if (status == 2) {
    const AppleSpeechLibrary* library = request->library;
    // Local copies keep the `c_str()` pointers valid during the call, even if the callback frees
    // the released request before it returns.
    const std::string source = request->source;
    const std::string text = request->text;
    library->translate(source.c_str(), kEnglish, text.c_str(),
                       request.release(), &TranslatedTrampoline);
    return;
  }
  std::move(request->done)
      .Run(status == 1 ? kAppleTranslateNotInstalled : kAppleTranslateFailed,
           std::string());
}

void StatusTrampoline(void* ctx, int32_t status) {
  std::unique_ptr<Request> request(static_cast<Request*>(ctx));
  scoped_refptr<base::SequencedTaskRunner> origin = request->origin;
  origin->PostTask(FROM_HERE, base::BindOnce(&OnTranslationStatus,
                                             std::move(request), status));
}

}  // namespace

void AppleTranslate(const AppleSpeechLibrary* library,
                    const std::string& text,
                    const std::string& source_locale,
                    const std::string& translate_to,
                    AppleTranslateConvertCallback convert,
                    AppleTranslateDoneCallback done) {
  DCHECK(library);
  // The source is cut at the first hyphen, so "es-US" becomes "es"; without a hyphen, `find`
  // returns `npos` and the whole string is kept.
  auto request = std::make_unique<Request>(
      Request{base::SequencedTaskRunner::GetCurrentDefault(), library, text,
              source_locale.substr(0, source_locale.find('-')), translate_to,
              std::move(convert), std::move(done)});
  if (request->translate_to.empty()) {
    std::move(request->done).Run(kAppleTranslateTranslated, std::string());
    return;
  }
  if (request->source == kEnglish) {
    // Copied because `Finish` takes the request over while still reading the text by reference.
    const std::string english = request->text;
    Finish(std::move(request), english);
    return;
  }
  const std::string source = request->source;
  library->translation_status(source.c_str(), kEnglish, request.release(),
                              &StatusTrampoline);
}

}  // namespace welm_captions
