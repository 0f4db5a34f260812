// One fuzz input through the readers of the captions pack's text files: the
// first byte picks "engine.json", "lid_labels.txt", or "vocab.json" with
// "language_masks.json" (split at the first NUL byte, the first byte's high
// bits giving the blank); the rest is the file. Crashes on a broken invariant.
#ifndef COMPONENTS_WELM_CAPTIONS_FUZZ_CAPTION_PACK_FILES_FUZZER_BODY_H_
#define COMPONENTS_WELM_CAPTIONS_FUZZ_CAPTION_PACK_FILES_FUZZER_BODY_H_

#include <cstddef>
#include <cstdint>

namespace welm_captions {

// True when the file was accepted.
bool CaptionPackFilesFuzzOneInput(const uint8_t* data, size_t size);

}  // namespace welm_captions

#endif  // COMPONENTS_WELM_CAPTIONS_FUZZ_CAPTION_PACK_FILES_FUZZER_BODY_H_
