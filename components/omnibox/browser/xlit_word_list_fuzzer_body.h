// The body of the word-list parser's fuzz target, shared by the libFuzzer
// binary and the bounded mutation test.

#ifndef COMPONENTS_OMNIBOX_BROWSER_XLIT_WORD_LIST_FUZZER_BODY_H_
#define COMPONENTS_OMNIBOX_BROWSER_XLIT_WORD_LIST_FUZZER_BODY_H_

#include <cstddef>
#include <cstdint>

// Parses `data` as "xlit-words.bin" from a read-only mapping, as the engine
// does, and when it is accepted looks up words in its lists, among them
// pieces of the input itself. Returns whether the file was accepted.
bool XlitWordListFuzzOneInput(const uint8_t* data, size_t size);

#endif  // COMPONENTS_OMNIBOX_BROWSER_XLIT_WORD_LIST_FUZZER_BODY_H_
