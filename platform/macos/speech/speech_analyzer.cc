/*
 * Plays a scripted recogniser: audio buffers go in, and results go out to the modules at points
 * set by the script. The calls build on each other: prepareToAnalyze stores a format, start needs
 * it and launches a task that consumes the input stream, and finalizeAndFinishThroughEndOfInput
 * waits for that task. The task co-owns the analysis state, so it does not depend on the analyzer
 * object staying alive. Scripted faults make single steps fail.
 */
#include "macos/speech/speech_analyzer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <utility>

#include "macos/internal/environment.h"
#include "macos/internal/task_pool.h"
#include "macos/swift/task.h"

namespace speech {

namespace {

using macos_testing::Fault;

// The first module's locale stands for the whole analyzer and selects its script; an empty list
// gives an empty string.
std::string LocaleId(
    const std::vector<std::shared_ptr<SpeechModule>>& modules) {
  return modules.empty() ? std::string()
                         : modules.front()->locale().identifier(
                               foundation::Locale::IdentifierType::kBCP47);
}

void WaitForByte(const std::string& fifo) {
  // Covers the open as well as the read, since opening a FIFO for reading blocks until a writer
  // appears. The pool counts this job as waiting meanwhile.
  macos_internal::ScopedWait wait;
  int fd = open(fifo.c_str(), O_RDONLY);
  if (fd < 0) {
    return;
  }
  char byte;
  // Retries only after a signal; a byte, the end of the file or another error ends the wait.
  while (read(fd, &byte, 1) < 0 && errno == EINTR) {
  }
  close(fd);
}

bool HasFault(const std::string& locale, Fault fault) {
  auto script = macos_internal::Environment::Get().LocaleFor(locale);
  return script && script->analyzer.faults.count(fault) > 0;
}

}  // namespace

// The mutex guards the setting of format and task; modules and locale are filled in by the
// constructor and not changed afterwards.
struct SpeechAnalyzer::Analysis {
  std::vector<std::shared_ptr<SpeechModule>> modules;
  std::string locale;
  std::mutex mutex;
  std::shared_ptr<avfaudio::AVAudioFormat> format;
  std::optional<swift::Task> task;

  void Emit(bool is_final, const std::string& text) {
    for (const auto& module : modules) {
      module->Emit(is_final, text);
    }
  }

  // No error means a normal end. Each way out of Run calls this once, so the modules learn that no
  // more results will come.
  void Finish(std::optional<swift::Error> error) {
    for (const auto& module : modules) {
      module->FinishResults(error);
    }
  }

  // The scripted recogniser: results are a function of how much audio has
  // arrived.
  void Run(swift::AsyncStream<AnalyzerInput> input) {
    macos_internal::Environment& environment =
        macos_internal::Environment::Get();
    macos_testing::AnalyzerScript script;
    if (auto locale_script = environment.LocaleFor(locale)) {
      script = locale_script->analyzer;
    }
    int64_t frames = 0;
    size_t next_result = 0;
    // Sends results in script order and stops at the first one not yet due, so a low threshold
    // behind a higher one waits for it. With thresholds 0, 1600 and 3200 and buffers of 1000
    // frames, they go out before any audio, after the second buffer and after the fourth.
    auto emit_due = [&] {
      while (next_result < script.results.size() &&
             script.results[next_result].after_frames <= frames) {
        Emit(script.results[next_result].is_final,
             script.results[next_result].text);
        ++next_result;
      }
    };
    emit_due();
    while (std::optional<AnalyzerInput> element = input.next()) {
      const auto& buffer = element->buffer();
      // Only the sample rates are compared. format is set here because start refuses to launch
      // without one.
      if (!buffer || buffer->format()->sampleRate() != format->sampleRate()) {
        Finish(swift::Error{"SpeechAnalyzer: input in the wrong format"});
        return;
      }
      environment.RecordAnalyzed(locale, buffer->floatChannelData()[0],
                                 buffer->frameLength());
      frames += buffer->frameLength();
      emit_due();
      // Tested after emit_due, so results due at this same frame count still arrive before the
      // error.
      if (script.results_error_after_frames &&
          frames >= *script.results_error_after_frames) {
        Finish(swift::Error{"SpeechTranscriber: recognition failed"});
        return;
      }
    }
    // Reached once the input stream has ended. These go out whatever the frame count, while timed
    // results whose threshold was not reached are dropped.
    for (const auto& result : script.end_results) {
      Emit(result.is_final, result.text);
    }
    if (script.results_error_at_end) {
      Finish(swift::Error{"SpeechTranscriber: recognition failed"});
    } else {
      Finish(std::nullopt);
    }
  }
};

SpeechAnalyzer::SpeechAnalyzer(
    std::vector<std::shared_ptr<SpeechModule>> modules,
    std::optional<Options> options)
    : analysis_(std::make_shared<Analysis>()) {
  // Read before the next line moves the modules away.
  analysis_->locale = LocaleId(modules);
  analysis_->modules = std::move(modules);
}

SpeechAnalyzer::~SpeechAnalyzer() = default;

std::shared_ptr<avfaudio::AVAudioFormat>
SpeechAnalyzer::bestAvailableAudioFormat(
    const std::vector<std::shared_ptr<SpeechModule>>& modules) {
  const std::string locale = LocaleId(modules);
  macos_internal::Environment::Get().RunStepHook("bestAvailableAudioFormat",
                                                 locale);
  if (modules.empty()) {
    return nullptr;
  }
  // Each module's locale must be installed, though the format itself comes from the first one's
  // script.
  for (const auto& module : modules) {
    auto script = macos_internal::Environment::Get().LocaleFor(
        module->locale().identifier(
            foundation::Locale::IdentifierType::kBCP47));
    if (!script || !script->installed) {
      return nullptr;
    }
  }
  auto script = macos_internal::Environment::Get().LocaleFor(locale);
  if (script->analyzer.faults.count(Fault::kBestFormat)) {
    return nullptr;
  }
  // Offers mono samples at the scripted rate: floats normally, 16-bit integers under the converter
  // fault.
  auto format = avfaudio::AVAudioFormat::initWithCommonFormat(
      script->analyzer.faults.count(Fault::kConverter)
          ? avfaudio::AVAudioCommonFormat::kPCMFormatInt16
          : avfaudio::AVAudioCommonFormat::kPCMFormatFloat32,
      script->analyzer.sample_rate, 1, /*interleaved=*/false);
  if (format) {
    format->set_tag(locale);
  }
  return format;
}

swift::Result<void> SpeechAnalyzer::prepareToAnalyze(
    std::shared_ptr<avfaudio::AVAudioFormat> format) {
  macos_internal::Environment::Get().RunStepHook("prepareToAnalyze",
                                                 analysis_->locale);
  // The hold comes before the checks below, so a scripted failure is delayed by it too.
  if (auto script =
          macos_internal::Environment::Get().LocaleFor(analysis_->locale);
      script && !script->analyzer.hold_prepare_fifo.empty()) {
    WaitForByte(script->analyzer.hold_prepare_fifo);
  }
  if (!format || HasFault(analysis_->locale, Fault::kPrepare)) {
    return swift::Error{"SpeechAnalyzer: cannot prepare"};
  }
  std::lock_guard<std::mutex> lock(analysis_->mutex);
  analysis_->format = std::move(format);
  return {};
}

swift::Result<void> SpeechAnalyzer::start(
    swift::AsyncStream<AnalyzerInput> input_sequence) {
  macos_internal::Environment::Get().RunStepHook("start", analysis_->locale);
  std::lock_guard<std::mutex> lock(analysis_->mutex);
  // The stored task doubles as the started flag and is not reset, so a second start fails even
  // after the first run has ended. Holding the lock up to the launch keeps two callers from both
  // passing this test.
  if (!analysis_->format || analysis_->task ||
      HasFault(analysis_->locale, Fault::kStart)) {
    return swift::Error{"SpeechAnalyzer: cannot start"};
  }
  analysis_->task.emplace(
      [analysis = analysis_, input = std::move(input_sequence)] {
        analysis->Run(input);
      });
  return {};
}

swift::Result<void> SpeechAnalyzer::finalizeAndFinishThroughEndOfInput() {
  macos_internal::Environment::Get().RunStepHook("finalize", analysis_->locale);
  std::optional<swift::Task> task;
  {
    std::lock_guard<std::mutex> lock(analysis_->mutex);
    // Copies the handle so that the long wait below happens without the lock.
    task = analysis_->task;
  }
  if (!task) {
    return swift::Error{"SpeechAnalyzer: not started"};
  }
  // The run ends when its input stream does, and nothing here closes that stream, so its producer
  // must. The finalize fault is tested afterwards, when the modules already have their results.
  task->value();
  if (HasFault(analysis_->locale, Fault::kFinalize)) {
    return swift::Error{"SpeechAnalyzer: finalize failed"};
  }
  return {};
}

}  // namespace speech
