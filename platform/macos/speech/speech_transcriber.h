// Stand-in for Speech's `SpeechModule` and `SpeechTranscriber` (macOS 26).
#ifndef MACOS_SPEECH_SPEECH_TRANSCRIBER_H_
#define MACOS_SPEECH_SPEECH_TRANSCRIBER_H_

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "macos/foundation/attributed_string.h"
#include "macos/foundation/locale.h"
#include "macos/swift/async_stream.h"

namespace speech {

// A module an analyzer runs; results flow out of the module.
class SpeechModule {
 public:
  virtual ~SpeechModule() = default;

  // Stand-in only: the locale the module serves, and the analyzer's end of its
  // results.
  virtual const foundation::Locale& locale() const = 0;
  virtual void Emit(bool is_final, std::string text) = 0;
  virtual void FinishResults(std::optional<swift::Error> error) = 0;
};

class SpeechTranscriber : public SpeechModule {
 public:
  enum class TranscriptionOption { kEtiquetteReplacements };
  enum class ReportingOption {
    kVolatileResults,
    kAlternativeTranscriptions,
    kFastResults
  };
  enum class ResultAttributeOption {
    kAudioTimeRange,
    kTranscriptionConfidence
  };

  struct Result {
    foundation::AttributedString text;
    bool isFinal;
  };

  // `SpeechTranscriber(locale:transcriptionOptions:reportingOptions:attributeOptions:)`.
  SpeechTranscriber(foundation::Locale locale,
                    std::set<TranscriptionOption> transcription_options,
                    std::set<ReportingOption> reporting_options,
                    std::set<ResultAttributeOption> attribute_options);
  ~SpeechTranscriber() override;

  // `SpeechTranscriber.isAvailable`.
  static bool isAvailable();
  // `await SpeechTranscriber.installedLocales` / `supportedLocales`.
  static std::vector<foundation::Locale> installedLocales();
  static std::vector<foundation::Locale> supportedLocales();

  // `transcriber.results`: read by one task; ends when the analysis ends, or
  // throws.
  const swift::AsyncThrowingStream<Result>& results() const { return results_; }

  const foundation::Locale& locale() const override { return locale_; }
  void Emit(bool is_final, std::string text) override;
  void FinishResults(std::optional<swift::Error> error) override;

 private:
  using ResultStream =
      std::pair<swift::AsyncThrowingStream<Result>,
                swift::AsyncThrowingStream<Result>::Continuation>;
  SpeechTranscriber(foundation::Locale locale,
                    std::set<ReportingOption> reporting_options,
                    ResultStream stream);

  const foundation::Locale locale_;
  const std::set<ReportingOption> reporting_options_;
  swift::AsyncThrowingStream<Result> results_;
  swift::AsyncThrowingStream<Result>::Continuation results_input_;
};

}  // namespace speech

#endif  // MACOS_SPEECH_SPEECH_TRANSCRIBER_H_
