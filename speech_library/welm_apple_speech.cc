// The eight exported functions: each copies its arguments and hands the work to
// a background task of the system's pool (or to a transcriber), so it returns
// at once.
#include "speech_library/welm_apple_speech.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "macos/foundation/locale.h"
#include "macos/speech/asset_inventory.h"
#include "macos/speech/speech_transcriber.h"
#include "macos/swift/continuous_clock.h"
#include "macos/swift/task.h"
#include "macos/translation/translation.h"
#include "speech_library/transcriber.h"

namespace {

// In seconds. For a two-second download the polls at 0, 0.5, 1 and 1.5 s report 0, 0.25, 0.5 and
// 0.75.
constexpr double kProgressIntervalSeconds = 0.5;

// A null string from the caller reads as empty, which names no locale or
// language.
std::string CopyString(const char* text) {
  return text ? std::string(text) : std::string();
}

// `bcp47` must already be in BCP 47 form, since only the list's side is converted here; "en_US"
// passed as it stands would not match "en-US".
bool Contains(const std::vector<foundation::Locale>& locales,
              const std::string& bcp47) {
  return std::any_of(
      locales.begin(), locales.end(), [&](const foundation::Locale& locale) {
        return locale.identifier(foundation::Locale::IdentifierType::kBCP47) ==
               bcp47;
      });
}

// The caller's reference to a transcriber, which the handle points to.
using TranscriberReference = std::shared_ptr<welm_apple::Transcriber>;

}  // namespace

extern "C" {

int32_t welm_apple_available(void) {
  // Answered on the caller's thread, with no task or callback.
  return speech::SpeechTranscriber::isAvailable() ? 1 : 0;
}

void welm_apple_locale_status(const char* locale,
                              void* ctx,
                              welm_apple_status_callback cb) {
  // The string is copied while the call is still running, because the caller's pointer need not
  // outlive it. `ctx` is carried along untouched.
  swift::Task([locale = CopyString(locale), ctx, cb] {
    // Brings both spellings to one form, so "en_US" and "en-US" get the same answer.
    const std::string wanted = foundation::Locale(locale).identifier(
        foundation::Locale::IdentifierType::kBCP47);
    // Installed is checked first because an installed locale can be in the supported list too; the
    // other order would answer 1 for it instead of 2.
    if (Contains(speech::SpeechTranscriber::installedLocales(), wanted)) {
      cb(ctx, 2);
      return;
    }
    cb(ctx,
       Contains(speech::SpeechTranscriber::supportedLocales(), wanted) ? 1 : 0);
  });
}

void welm_apple_install(const char* locale,
                        void* ctx,
                        welm_apple_progress_callback progress,
                        welm_apple_done_callback done) {
  swift::Task([locale = CopyString(locale), ctx, progress, done] {
    // Serves only to tell the inventory which assets are wanted; no audio is fed to it.
    auto module = std::make_shared<speech::SpeechTranscriber>(
        foundation::Locale(locale),
        std::set<speech::SpeechTranscriber::TranscriptionOption>(),
        std::set<speech::SpeechTranscriber::ReportingOption>{
            speech::SpeechTranscriber::ReportingOption::kVolatileResults,
            speech::SpeechTranscriber::ReportingOption::kFastResults},
        std::set<speech::SpeechTranscriber::ResultAttributeOption>());
    swift::Result<std::shared_ptr<speech::AssetInstallationRequest>> request =
        speech::AssetInventory::assetInstallationRequest({module});
    if (!request.ok()) {
      done(ctx, 0);
      return;
    }
    // Success with a null request means there is nothing to download, so an installed locale gets
    // a single report of 1.0 and then `done`.
    if (!request.value()) {
      progress(ctx, 1.0);
      done(ctx, 1);
      return;
    }
    // Polls from a second task because this one is held in downloadAndInstall() until the download
    // ends.
    swift::Task reporter(
        [fraction = request.value()->progress(), ctx, progress] {
          while (!swift::Task::currentIsCancelled()) {
            progress(ctx, fraction->fractionCompleted());
            // Cancellation also ends the sleep early with an error, so the install need not wait
            // out the rest of the interval.
            if (!swift::Task::sleep(swift::Seconds(kProgressIntervalSeconds),
                                    swift::ContinuousClock::Duration::zero(),
                                    swift::ContinuousClock())
                     .ok()) {
              return;
            }
          }
        });
    swift::Result<void> installed = request.value()->downloadAndInstall();
    // Must come before value(), which waits for the polling loop to end; without the cancellation
    // the loop would go on polling. Both steps run on failure too, keeping `done` last.
    reporter.cancel();
    // No progress report may follow the final one.
    reporter.value();
    if (installed.ok()) {
      // The last poll may have seen only 0.75, so completion is reported explicitly; the caller
      // may get 1.0 twice.
      progress(ctx, 1.0);
      done(ctx, 1);
    } else {
      done(ctx, 0);
    }
  });
}

void* welm_apple_transcriber_start(const char* locale,
                                   void* ctx,
                                   welm_apple_result_callback result,
                                   welm_apple_failed_callback failed) {
  // The handle is a heap-allocated shared_ptr, so it owns one reference to the transcriber until
  // stop takes it back.
  return new TranscriberReference(
      welm_apple::Transcriber::Create(CopyString(locale), ctx, result, failed));
}

void welm_apple_transcriber_append(void* transcriber,
                                   const float* samples,
                                   int32_t count) {
  // Kept alive for the call by a reference of its own.
  TranscriberReference object =
      *static_cast<TranscriberReference*>(transcriber);
  // The clamp comes before the cast, as -5 would otherwise turn into a huge size. Null samples
  // count as none, whatever `count` says.
  const size_t size =
      samples ? static_cast<size_t>(std::max<int32_t>(count, 0)) : 0;
  object->Append(std::vector<float>(samples, samples + size));
}

void welm_apple_transcriber_stop(void* transcriber,
                                 welm_apple_stopped_callback done) {
  // Frees the heap cell made by start when this function returns. The transcriber itself lives on
  // through the reference moved into Stop and that of an append still running.
  std::unique_ptr<TranscriberReference> reference(
      static_cast<TranscriberReference*>(transcriber));
  welm_apple::Transcriber::Stop(std::move(*reference), done);
}

void welm_apple_translation_status(const char* from,
                                   const char* to,
                                   void* ctx,
                                   welm_apple_status_callback cb) {
  swift::Task([from = foundation::Locale::Language(CopyString(from)),
               to = foundation::Locale::Language(CopyString(to)), ctx, cb] {
    switch (translation::LanguageAvailability().status(from, to)) {
      case translation::LanguageAvailability::Status::kInstalled:
        cb(ctx, 2);
        return;
      case translation::LanguageAvailability::Status::kSupported:
        cb(ctx, 1);
        return;
      case translation::LanguageAvailability::Status::kUnsupported:
        cb(ctx, 0);
        return;
    }
    // Reached only for a status outside the named cases, so that `cb` still runs once.
    cb(ctx, 0);
  });
}

void welm_apple_translate(const char* from,
                          const char* to,
                          const char* text,
                          void* ctx,
                          welm_apple_translated_callback cb) {
  swift::Task([from = foundation::Locale::Language(CopyString(from)),
               to = foundation::Locale::Language(CopyString(to)),
               text = CopyString(text), ctx, cb] {
    translation::TranslationSession session(from, to);
    swift::Result<translation::TranslationSession::Response> response =
        session.translate(text);
    // A pair that is supported but not installed also ends here; nothing is downloaded for it.
    if (!response.ok()) {
      cb(ctx, 0, nullptr);
      return;
    }
    // The text belongs to `response`, which goes away after the callback. An empty translation
    // arrives as an empty string with 1, not as null.
    cb(ctx, 1, response.value().targetText.c_str());
  });
}

}  // extern "C"
