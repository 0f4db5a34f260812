// The body of the account client's parsers' fuzz target, shared with its gtest.
#ifndef CHROME_BROWSER_WELM_OMBREVAN_FUZZ_OMBREVAN_PARSERS_FUZZER_BODY_H_
#define CHROME_BROWSER_WELM_OMBREVAN_FUZZ_OMBREVAN_PARSERS_FUZZER_BODY_H_

#include <string_view>

namespace ombrevan_test {

// Runs `input` through the discovery, token-reply, user-info, key-set and ID
// token parsers; for the ID token also as a header and payload (split at the
// first NUL) signed by the test key, so that the claims are reached. False
// when a parser accepts what it promises to refuse.
bool OmbrevanParsersKeepPromises(std::string_view input);

}  // namespace ombrevan_test

#endif  // CHROME_BROWSER_WELM_OMBREVAN_FUZZ_OMBREVAN_PARSERS_FUZZER_BODY_H_
