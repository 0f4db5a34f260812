// The body of the fuzz target over the cosmetic-resources messages a renderer
// sends (shared with the test that runs it in every build).

#ifndef CHROME_BROWSER_WELM_ADBLOCK_COSMETIC_RESOURCES_FUZZ_BODY_H_
#define CHROME_BROWSER_WELM_ADBLOCK_COSMETIC_RESOURCES_FUZZ_BODY_H_

#include <cstddef>
#include <cstdint>

namespace welm_adblock {

// The input is the document URL, then the class names, the id names and the
// exception selectors, the four parts separated by NUL bytes and the names of
// each list by line breaks. Aborts when an answer breaks its format.
void FuzzCosmeticResourcesMessages(const uint8_t* data, size_t size);

}  // namespace welm_adblock

#endif  // CHROME_BROWSER_WELM_ADBLOCK_COSMETIC_RESOURCES_FUZZ_BODY_H_
