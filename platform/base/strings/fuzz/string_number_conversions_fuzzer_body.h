// The body of the number-conversion fuzz target, shared with its gtest.
#ifndef BASE_STRINGS_FUZZ_STRING_NUMBER_CONVERSIONS_FUZZER_BODY_H_
#define BASE_STRINGS_FUZZ_STRING_NUMBER_CONVERSIONS_FUZZER_BODY_H_

#include <string_view>

namespace base {

// Reads `input` with every integer reader and checks each against a reference
// reading of the same text (in 8 and 16 bits); checks that an accepted double
// and the double in `input`'s first eight bytes come back from their shortest
// text, and that hex decoding and encoding undo each other. False when any
// check fails.
bool StringNumberConversionsHold(std::string_view input);

}  // namespace base

#endif  // BASE_STRINGS_FUZZ_STRING_NUMBER_CONVERSIONS_FUZZER_BODY_H_
