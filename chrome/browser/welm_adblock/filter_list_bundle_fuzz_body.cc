/*
 * Splits one arbitrary byte string into an index and an archive, parses the archive once, then
 * runs the verifier and the update check on the same bytes. The parse result is the yardstick: the
 * process aborts when either later call accepts an archive that did not parse, or when an accepted
 * bundle breaks the parser's own rules.
 */
#include "chrome/browser/welm_adblock/filter_list_bundle_fuzz_body.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "chrome/browser/welm_adblock/filter_list_bundle.h"

namespace welm_adblock {

void FuzzFilterListBundle(const uint8_t* data, size_t size) {
  static constexpr std::array<uint8_t, 32> kKey = {1, 2, 3};
  std::string_view input(reinterpret_cast<const char*>(data), size);
  // With no NUL in the input, the whole of it is the index and the archive is empty.
  size_t split = input.find('\0');
  std::string_view index = input.substr(0, split);
  std::string_view archive =
      split == std::string_view::npos ? "" : input.substr(split + 1);
  std::string refusal;
  const std::optional<FilterListBundle> bundle =
      ParseFilterListBundle(archive, &refusal);
  // A refusal comes only with a failure; what is accepted stays in the cap.
  if (bundle && !refusal.empty())
    std::abort();
  if (bundle) {
    // The manifest and unused entries are not in this sum, so it can fall short of the parser's
    // total.
    size_t unpacked = bundle->resources.size();
    for (const FilterList& list : bundle->lists)
      unpacked += list.text.size();
    if (unpacked > kMaxBundleUnpackedSize)
      std::abort();
  }
  // Accepting means the archive parses.
  if (FilterListBundleVerifier(archive, index, kKey).empty() && !bundle)
    std::abort();
  if (VerifyListUpdate(archive, index, "", kKey).empty() && !bundle)
    std::abort();
}

}  // namespace welm_adblock
