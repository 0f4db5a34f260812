// The body of the GURL fuzz target, shared with its gtest.
#ifndef URL_GURL_FUZZER_BODY_H_
#define URL_GURL_FUZZER_BODY_H_

#include <string_view>

namespace url {

// Parses `input` alone and against a base URL of each kind. False when a
// canonical form does not parse back to itself with the same parts.
bool GURLRoundTripHolds(std::string_view input);

}  // namespace url

#endif  // URL_GURL_FUZZER_BODY_H_
