// libFuzzer entry for the readers of a translation model's configuration and
// vocabularies.

#include <cstddef>
#include <cstdint>

#include "base/logging.h"
#include "components/welm_captions/fuzz/translation_files_fuzzer_body.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  logging::SetMinLogLevel(logging::LOGGING_FATAL);
  welm_captions::TranslationFilesFuzzOneInput(data, size);
  return 0;
}
