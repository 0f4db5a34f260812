/*
 * Carries text handed over by an analyzer to a client as a stream of results, and lists locales
 * from the shared environment. The constructor makes one stream and keeps both ends: results()
 * exposes the reading end, while Emit() and FinishResults() write to the other. Results are
 * buffered without bound in between, so emitting never waits for the reader. Once the stream has
 * finished, later emits are dropped.
 */
#include "macos/speech/speech_transcriber.h"

#include <utility>

#include "macos/internal/environment.h"

namespace speech {

namespace {

std::vector<foundation::Locale> ToLocales(
    const std::vector<std::string>& identifiers) {
  std::vector<foundation::Locale> locales;
  for (const std::string& identifier : identifiers) {
    locales.emplace_back(identifier);
  }
  return locales;
}

}  // namespace

SpeechTranscriber::SpeechTranscriber(
    foundation::Locale locale,
    std::set<TranscriptionOption> transcription_options,
    std::set<ReportingOption> reporting_options,
    std::set<ResultAttributeOption> attribute_options)
    : SpeechTranscriber(std::move(locale),
                        std::move(reporting_options),
                        swift::AsyncThrowingStream<Result>::makeStream()) {}

// Both ends must come from one makeStream() call, so the public constructor passes the pair here
// to be split.
SpeechTranscriber::SpeechTranscriber(
    foundation::Locale locale,
    std::set<ReportingOption> reporting_options,
    ResultStream stream)
    : locale_(std::move(locale)),
      reporting_options_(std::move(reporting_options)),
      results_(std::move(stream.first)),
      results_input_(std::move(stream.second)) {}

// Releases a reader that waits on its own copy of the stream. After FinishResults() this changes
// nothing, so an earlier error is kept.
SpeechTranscriber::~SpeechTranscriber() {
  results_input_.finish();
}

bool SpeechTranscriber::isAvailable() {
  return macos_internal::Environment::Get().TranscriberAvailable();
}

std::vector<foundation::Locale> SpeechTranscriber::installedLocales() {
  return ToLocales(
      macos_internal::Environment::Get().Locales(/*installed=*/true));
}

std::vector<foundation::Locale> SpeechTranscriber::supportedLocales() {
  return ToLocales(
      macos_internal::Environment::Get().Locales(/*installed=*/false));
}

void SpeechTranscriber::Emit(bool is_final, std::string text) {
  // Without volatile results, only finals are reported.
  if (!is_final &&
      !reporting_options_.count(ReportingOption::kVolatileResults)) {
    // With no kVolatileResults, a non-final "hel" stops here and a final "hello" goes through.
    return;
  }
  results_input_.yield(
      Result{foundation::AttributedString(std::move(text)), is_final});
}

// The reader first gets what is still buffered, then the error or a plain end.
void SpeechTranscriber::FinishResults(std::optional<swift::Error> error) {
  results_input_.finish(std::move(error));
}

}  // namespace speech
