// The body of the fuzz target over the filter-list bundle parser and verifier
// (shared with the test that runs it in every build).

#ifndef CHROME_BROWSER_WELM_ADBLOCK_FILTER_LIST_BUNDLE_FUZZ_BODY_H_
#define CHROME_BROWSER_WELM_ADBLOCK_FILTER_LIST_BUNDLE_FUZZ_BODY_H_

#include <cstddef>
#include <cstdint>

namespace welm_adblock {

// The input is an index text, a NUL byte, then the archive bytes. Aborts when
// the verifier accepts what the parser refuses.
void FuzzFilterListBundle(const uint8_t* data, size_t size);

}  // namespace welm_adblock

#endif  // CHROME_BROWSER_WELM_ADBLOCK_FILTER_LIST_BUNDLE_FUZZ_BODY_H_
