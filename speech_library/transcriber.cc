/*
 * Turns 16 kHz mono float samples into draft and final text. Append hands audio to `queue_`, Feed
 * converts it and yields it to the input stream the analyzer reads, and ReadResults passes the
 * analyzer's results to the caller from its own task. Until Prepare has installed a converter,
 * samples wait in `pending_`. Stop depends on a strict order: setup over, input finished, analysis
 * finalized, results task over, then done.
 */
#include "speech_library/transcriber.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "macos/foundation/locale.h"

namespace welm_apple {

namespace {

constexpr double kSampleRate = 16000;
// Room in each output buffer beyond the exact rate ratio, for the converter's
// rounding.
constexpr uint64_t kOutputMarginFrames = 32;

}  // namespace

std::shared_ptr<Transcriber> Transcriber::Create(const std::string& locale,
                                                 void* ctx,
                                                 ResultCallback result,
                                                 FailedCallback failed) {
  std::shared_ptr<Transcriber> transcriber(
      new Transcriber(locale, ctx, result, failed,
                      swift::AsyncStream<speech::AnalyzerInput>::makeStream()));
  // Started only once a shared_ptr owns the object, because Prepare calls shared_from_this. The
  // captured reference keeps the session alive while the setup runs.
  transcriber->setup_.emplace([self = transcriber] { self->Prepare(); });
  return transcriber;
}

// Members are built in the header's declaration order, so `module_` has to stay declared ahead of
// `analyzer_`, which is built from it.
Transcriber::Transcriber(const std::string& locale,
                         void* ctx,
                         ResultCallback result,
                         FailedCallback failed,
                         InputStream stream)
    : context_(reinterpret_cast<uintptr_t>(ctx)),
      result_(result),
      failed_(failed),
      queue_("welm.apple.transcriber"),
      stream_(std::move(stream.first)),
      input_(std::move(stream.second)),
      module_(std::make_shared<speech::SpeechTranscriber>(
          foundation::Locale(locale),
          std::set<speech::SpeechTranscriber::TranscriptionOption>(),
          std::set<speech::SpeechTranscriber::ReportingOption>{
              speech::SpeechTranscriber::ReportingOption::kVolatileResults,
              speech::SpeechTranscriber::ReportingOption::kFastResults},
          std::set<speech::SpeechTranscriber::ResultAttributeOption>())),
      analyzer_({module_}, std::nullopt),
      source_(avfaudio::AVAudioFormat::initWithCommonFormat(
          avfaudio::AVAudioCommonFormat::kPCMFormatFloat32,
          kSampleRate,
          1,
          /*interleaved=*/false)) {}

Transcriber::~Transcriber() = default;

void Transcriber::Prepare() {
  std::shared_ptr<avfaudio::AVAudioFormat> format =
      speech::SpeechAnalyzer::bestAvailableAudioFormat({module_});
  if (!format) {
    // sync, not async: the failure callback has returned before the setup task ends, so Stop,
    // which waits for that task, cannot call done first.
    queue_.sync([this] { Fail(kSetupFailed); });
    return;
  }
  std::shared_ptr<avfaudio::AVAudioConverter> converter =
      avfaudio::AVAudioConverter::initFromFormat(source_, format);
  if (!converter) {
    queue_.sync([this] { Fail(kSetupFailed); });
    return;
  }
  if (!analyzer_.prepareToAnalyze(format).ok()) {
    queue_.sync([this] { Fail(kSetupFailed); });
    return;
  }
  reader_.emplace([self = shared_from_this()] { self->ReadResults(); });
  if (!analyzer_.start(stream_).ok()) {
    // Reported before the cancel, so if the cancelled reader ends with an error, Fail drops its
    // kResultsFailed as a second failure.
    queue_.sync([this] { Fail(kSetupFailed); });
    // The analysis never ran, so the results would never end: without this,
    // stop would wait for the results task forever.
    reader_->cancel();
    return;
  }
  // Installing the converter and flushing the backlog in one block keeps the audio in order: an
  // Append block runs either before it and adds to `pending_`, or after it and feeds directly.
  queue_.sync([this, &format, &converter] {
    target_ = std::move(format);
    converter_ = std::move(converter);
    std::vector<float> pending = std::move(pending_);
    pending_.clear();
    Feed(std::move(pending));
  });
}

void Transcriber::ReadResults() {
  for (;;) {
    swift::Result<std::optional<speech::SpeechTranscriber::Result>> next =
        module_->results().next();
    if (!next.ok()) {
      queue_.sync([this] { Fail(kResultsFailed); });
      return;
    }
    if (!next.value()) {
      return;
    }
    const speech::SpeechTranscriber::Result& result = *next.value();
    // The text pointer is good only during the call, since the result is destroyed at the end of
    // each pass.
    result_(reinterpret_cast<void*>(context_), result.isFinal ? 1 : 0,
            result.text.characters().c_str());
  }
}

void Transcriber::Append(std::vector<float> samples) {
  queue_.async([self = shared_from_this(),
                samples = std::move(samples)]() mutable {
    if (self->stopping_ || self->reported_failure_) {
      self->pending_.clear();
      return;
    }
    if (self->converter_) {
      self->Feed(std::move(samples));
      return;
    }
    self->pending_.insert(self->pending_.end(), samples.begin(), samples.end());
  });
}

// Runs on `queue_`. A chunk that fails at any step is dropped without a report, and the session
// goes on with the next one.
void Transcriber::Feed(std::vector<float> samples) {
  if (samples.empty() || !converter_ || !target_) {
    return;
  }
  // Frame counts are 32-bit; a larger chunk cannot be buffered and is dropped.
  if (samples.size() >
      std::numeric_limits<avfaudio::AVAudioFrameCount>::max()) {
    return;
  }
  const auto count = static_cast<avfaudio::AVAudioFrameCount>(samples.size());
  std::shared_ptr<avfaudio::AVAudioPCMBuffer> input =
      avfaudio::AVAudioPCMBuffer::initWithPCMFormat(source_, count);
  if (!input) {
    return;
  }
  input->setFrameLength(count);
  std::copy(samples.begin(), samples.end(), input->floatChannelData()[0]);

  // For 1600 samples and a 48000 Hz target this gives 1600 * 48000 / 16000 + 32 = 4832 frames. The
  // sum is 64-bit so that it can be checked before narrowing.
  const uint64_t capacity =
      static_cast<uint64_t>(static_cast<double>(count) * target_->sampleRate() /
                            source_->sampleRate()) +
      kOutputMarginFrames;
  if (capacity > std::numeric_limits<avfaudio::AVAudioFrameCount>::max()) {
    return;
  }
  std::shared_ptr<avfaudio::AVAudioPCMBuffer> output =
      avfaudio::AVAudioPCMBuffer::initWithPCMFormat(
          target_, static_cast<avfaudio::AVAudioFrameCount>(capacity));
  if (!output) {
    return;
  }

  // Never end of stream: the converter keeps its state for the next chunk.
  bool handed_over = false;
  std::optional<swift::Error> error;
  avfaudio::AVAudioConverterOutputStatus status = converter_->convertToBuffer(
      output.get(), &error,
      [&](avfaudio::AVAudioPacketCount,
          avfaudio::AVAudioConverterInputStatus* input_status) {
        if (handed_over) {
          *input_status = avfaudio::AVAudioConverterInputStatus::kNoDataNow;
          return std::shared_ptr<avfaudio::AVAudioPCMBuffer>();
        }
        handed_over = true;
        *input_status = avfaudio::AVAudioConverterInputStatus::kHaveData;
        return input;
      });
  if (status == avfaudio::AVAudioConverterOutputStatus::kError || error) {
    return;
  }
  if (output->frameLength() > 0) {
    input_.yield(speech::AnalyzerInput(std::move(output)));
  }
}

// Runs on `queue_`, which guards the flag. Only the first failure reaches the caller, and from
// then on Append discards samples.
void Transcriber::Fail(int32_t code) {
  if (reported_failure_) {
    return;
  }
  reported_failure_ = true;
  failed_(reinterpret_cast<void*>(context_), code);
}

void Transcriber::Stop(std::shared_ptr<Transcriber> self, DoneCallback done) {
  swift::Task([self = std::move(self), done] {
    if (self->setup_) {
      self->setup_->value();
    }
    // Append blocks already queued run before this one, so their samples are yielded before the
    // stream is finished.
    self->queue_.sync([&self] {
      self->stopping_ = true;
      self->input_.finish();
    });
    // An error here changes nothing: the input has ended either way.
    (void)self->analyzer_.finalizeAndFinishThroughEndOfInput();
    // Empty if the setup failed before creating the task. Waiting here puts the last result
    // callbacks ahead of done.
    if (self->reader_) {
      self->reader_->value();
    }
    // The setup and results tasks are over by now, so this is the last callback, and `ctx` has to
    // stay valid until it.
    done(reinterpret_cast<void*>(self->context_));
  });
}

}  // namespace welm_apple
