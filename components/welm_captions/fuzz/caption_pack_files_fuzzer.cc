// libFuzzer entry for the readers of the captions pack's text files.

#include <cstddef>
#include <cstdint>

#include "base/logging.h"
#include "components/welm_captions/fuzz/caption_pack_files_fuzzer_body.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  logging::SetMinLogLevel(logging::LOGGING_FATAL);
  welm_captions::CaptionPackFilesFuzzOneInput(data, size);
  return 0;
}
