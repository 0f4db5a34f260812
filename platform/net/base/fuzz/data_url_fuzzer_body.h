// The body of the data-URL fuzz target, shared with its gtest.
#ifndef NET_BASE_FUZZ_DATA_URL_FUZZER_BODY_H_
#define NET_BASE_FUZZ_DATA_URL_FUZZER_BODY_H_

#include <string_view>

namespace net {

// Parses `input` as a URL and checks what DataURL::Parse promises of an
// accepted one; then checks that `input`, taken as payload bytes, comes back
// whole from a data URL that carries it in base64 and from one that carries it
// percent-encoded. False when any of that fails.
bool DataURLParseHolds(std::string_view input);

}  // namespace net

#endif  // NET_BASE_FUZZ_DATA_URL_FUZZER_BODY_H_
