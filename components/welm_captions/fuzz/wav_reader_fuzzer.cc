// libFuzzer entry for the shell's WAV reader.

#include <cstddef>
#include <cstdint>

#include "components/welm_captions/fuzz/wav_reader_fuzzer_body.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  welm_captions::WavReaderFuzzOneInput(data, size);
  return 0;
}
