// One fuzz input as the take-batch script's text: read as the pump reads it,
// and its texts answered back as their own translations. Crashes on a broken
// invariant.
#ifndef COMPONENTS_TRANSLATE_CONTENT_RENDERER_FUZZ_PAGE_TRANSLATE_MESSAGES_FUZZER_BODY_H_
#define COMPONENTS_TRANSLATE_CONTENT_RENDERER_FUZZ_PAGE_TRANSLATE_MESSAGES_FUZZER_BODY_H_

#include <cstddef>
#include <cstdint>

namespace translate {

// True when the text was a batch with texts.
bool PageTranslateMessagesFuzzOneInput(const uint8_t* data, size_t size);

}  // namespace translate

#endif  // COMPONENTS_TRANSLATE_CONTENT_RENDERER_FUZZ_PAGE_TRANSLATE_MESSAGES_FUZZER_BODY_H_
