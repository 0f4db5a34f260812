// libFuzzer entry point for the bundle parser and verifier: the input is an
// index text, a NUL byte, then the archive bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "chrome/browser/welm_adblock/filter_list_bundle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static constexpr std::array<uint8_t, 32> kKey = {1, 2, 3};
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t split = input.find('\0');
  std::string_view index = input.substr(0, split);
  std::string_view archive =
      split == std::string_view::npos ? "" : input.substr(split + 1);
  welm_adblock::ParseFilterListBundle(archive);
  welm_adblock::FilterListBundleVerifier(archive, index, kKey);
  welm_adblock::VerifyListUpdate(archive, index, "", kKey);
  return 0;
}
