// libFuzzer entry point for the account client's parsers of the service's
// replies: discovery, token replies, user info, key sets and ID tokens.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "chrome/browser/welm_ombrevan/fuzz/ombrevan_parsers_fuzzer_body.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!ombrevan_test::OmbrevanParsersKeepPromises(
          std::string_view(reinterpret_cast<const char*>(data), size))) {
    std::abort();
  }
  return 0;
}
