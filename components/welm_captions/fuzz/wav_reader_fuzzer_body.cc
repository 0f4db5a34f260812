/*
 * Parses one fuzz input as a WAV file and crashes if a rejection carries no message or an accepted
 * clip breaks a limit.
 */
#include "components/welm_captions/fuzz/wav_reader_fuzzer_body.h"

#include <optional>
#include <string>

#include "base/check.h"
#include "components/welm_captions/captions_engine_road.h"

namespace welm_captions {

bool WavReaderFuzzOneInput(const uint8_t* data, size_t size) {
  std::string error;
  std::optional<WavAudio> audio =
      ParseWav(std::string(reinterpret_cast<const char*>(data), size), &error);
  if (!audio) {
    CHECK(!error.empty());
    return false;
  }
  // Has to precede the modulo below, which would divide by zero for a clip without channels.
  CHECK_GE(audio->channels, 1);
  // The road feeds 10 ms pieces of whole frames.
  CHECK_GE(audio->sample_rate / 100, 1);
  CHECK_EQ(audio->samples.size() % static_cast<size_t>(audio->channels), 0u);
  // Each sample must be backed by at least two input bytes, so a short file cannot claim a long
  // clip.
  CHECK_LE(audio->samples.size() * 2, size);
  return true;
}

}  // namespace welm_captions
