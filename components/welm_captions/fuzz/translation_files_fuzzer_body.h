// One fuzz input through the readers of a translation model directory's text
// files: the first byte picks "config.json" or a vocabulary, the rest is the
// file. Crashes on a broken invariant.
#ifndef COMPONENTS_WELM_CAPTIONS_FUZZ_TRANSLATION_FILES_FUZZER_BODY_H_
#define COMPONENTS_WELM_CAPTIONS_FUZZ_TRANSLATION_FILES_FUZZER_BODY_H_

#include <cstddef>
#include <cstdint>

namespace welm_captions {

// True when the file was accepted.
bool TranslationFilesFuzzOneInput(const uint8_t* data, size_t size);

}  // namespace welm_captions

#endif  // COMPONENTS_WELM_CAPTIONS_FUZZ_TRANSLATION_FILES_FUZZER_BODY_H_
