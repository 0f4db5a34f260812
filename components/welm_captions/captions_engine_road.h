// Runs the caption engine over a WAV file and prints what it reports as it
// comes: drafts, finals, language guesses and decisions, and audio routed to
// the operating system's recogniser. For the shell's "captions-engine" road;
// runs on the calling thread.
#ifndef COMPONENTS_WELM_CAPTIONS_CAPTIONS_ENGINE_ROAD_H_
#define COMPONENTS_WELM_CAPTIONS_CAPTIONS_ENGINE_ROAD_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/files/file_path.h"

namespace welm_captions {

struct WavAudio {
  int32_t channels = 0;
  int32_t sample_rate = 0;
  std::vector<int16_t> samples;  // Interleaved.
};

// 16-bit PCM WAV of any rate and channel count; none (with a reason in `error`)
// otherwise.
std::optional<WavAudio> ParseWav(const std::string& bytes, std::string* error);

// The largest recording read whole.
inline constexpr size_t kMaxWavFileBytes = size_t{256} << 20;

// Reads and parses the WAV file at `path`, refusing (with a reason in `error`)
// files larger than `max_bytes` before holding more of them.
std::optional<WavAudio> ReadWavFile(const base::FilePath& path,
                                    std::string* error,
                                    size_t max_bytes = kMaxWavFileBytes);

// Feeds `wav_path` in 10 ms pieces to a caption engine with `request` ("auto"
// by default) and prints each report to `out`. False when the file cannot be
// read or the engine fails.
bool RunCaptionsEngine(const base::FilePath& models_directory,
                       const base::FilePath& runtime_library_path,
                       const base::FilePath& wav_path,
                       const std::string& request,
                       std::ostream& out);

}  // namespace welm_captions

#endif  // COMPONENTS_WELM_CAPTIONS_CAPTIONS_ENGINE_ROAD_H_
