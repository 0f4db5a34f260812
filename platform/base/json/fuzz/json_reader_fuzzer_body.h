// The body of the JSON reader's fuzz target, shared with its gtest.
#ifndef BASE_JSON_FUZZ_JSON_READER_FUZZER_BODY_H_
#define BASE_JSON_FUZZ_JSON_READER_FUZZER_BODY_H_

#include <string_view>

namespace base {

// Reads `input` under each set of options. False when a value read is not
// written back, or its written form does not read back to an equal value.
bool JsonReaderRoundTripHolds(std::string_view input);

}  // namespace base

#endif  // BASE_JSON_FUZZ_JSON_READER_FUZZER_BODY_H_
