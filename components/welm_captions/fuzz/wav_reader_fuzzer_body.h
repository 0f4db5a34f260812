// One fuzz input through the shell's WAV reader. Crashes on a broken
// invariant.
#ifndef COMPONENTS_WELM_CAPTIONS_FUZZ_WAV_READER_FUZZER_BODY_H_
#define COMPONENTS_WELM_CAPTIONS_FUZZ_WAV_READER_FUZZER_BODY_H_

#include <cstddef>
#include <cstdint>

namespace welm_captions {

// True when the file was accepted.
bool WavReaderFuzzOneInput(const uint8_t* data, size_t size);

}  // namespace welm_captions

#endif  // COMPONENTS_WELM_CAPTIONS_FUZZ_WAV_READER_FUZZER_BODY_H_
