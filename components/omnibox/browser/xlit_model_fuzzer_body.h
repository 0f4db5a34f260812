// The body of the model-file parser's fuzz target, shared by the libFuzzer
// binary and the bounded mutation test.

#ifndef COMPONENTS_OMNIBOX_BROWSER_XLIT_MODEL_FUZZER_BODY_H_
#define COMPONENTS_OMNIBOX_BROWSER_XLIT_MODEL_FUZZER_BODY_H_

#include <cstddef>
#include <cstdint>

// Parses `data` as a model file and, when it is accepted, checks the model's
// invariants and runs a short word through it. Returns whether the file was
// accepted.
bool XlitModelFuzzOneInput(const uint8_t* data, size_t size);

#endif  // COMPONENTS_OMNIBOX_BROWSER_XLIT_MODEL_FUZZER_BODY_H_
