// Filter-list bundles: the zip archive of lists and resources with its signed
// JSON index, and the pure functions that read and judge them. Stateless;
// callable on any sequence (the service and the updater call them on blocking
// thread-pool sequences).

#ifndef CHROME_BROWSER_WELM_ADBLOCK_FILTER_LIST_BUNDLE_H_
#define CHROME_BROWSER_WELM_ADBLOCK_FILTER_LIST_BUNDLE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "crypto/ed25519.h"

namespace base {
class FilePath;
}

namespace welm_adblock {

inline constexpr size_t kMaxBundleSize = 16 * 1024 * 1024;
inline constexpr size_t kMaxBundleEntrySize = 64 * 1024 * 1024;
// All entries of a bundle together, used or not, and every further copy of a
// list the manifest names again. A 16 MiB archive could otherwise unpack to
// tens of gigabytes; the shipped lists unpack to about 12 MB.
inline constexpr size_t kMaxBundleUnpackedSize = 64 * 1024 * 1024;
inline constexpr char kBundleTooLargeRefusal[] =
    "the bundle unpacks to more than 64 MiB";
// A manifest names each list in a few dozen bytes; read as JSON, and with a
// record for every list it names, a larger one costs many times its size.
inline constexpr size_t kMaxBundleManifestSize = 64 * 1024;
inline constexpr char kManifestTooLargeRefusal[] =
    "the bundle's manifest is over 64 KiB";

using ListSigningKey =
    std::span<const uint8_t, crypto::kEd25519PublicKeyLength>;

struct FilterList {
  std::string name;
  uint8_t permission = 0;
  std::string text;
};

struct FilterListBundle {
  FilterListBundle();
  FilterListBundle(FilterListBundle&&);
  FilterListBundle& operator=(FilterListBundle&&);
  ~FilterListBundle();

  std::string created;
  std::vector<FilterList> lists;  // in manifest order
  std::string resources;          // the whole "resources.json"
  std::string digest;
  std::string platform;
};

// Nothing on any failure; when the bundle unpacks past kMaxBundleUnpackedSize
// or its manifest is over kMaxBundleManifestSize, `refusal` (if given) gets
// kBundleTooLargeRefusal or kManifestTooLargeRefusal.
std::optional<FilterListBundle> ParseFilterListBundle(
    std::string_view archive,
    std::string* refusal = nullptr);

// SHA-256 of the archive as 64 lower-case hexadecimal characters.
std::string ComputeBundleDigest(std::string_view archive);

// The refusal text of the first check that fails; empty when the archive
// matches its index and carries a valid signature under `public_key`.
std::string FilterListBundleVerifier(std::string_view archive,
                                     std::string_view index,
                                     ListSigningKey public_key);

// The verifier, plus the gates for an update: strictly newer than
// `current_created` and built for this platform. Empty text means the update
// may be saved.
std::string VerifyListUpdate(std::string_view archive,
                             std::string_view index,
                             std::string_view current_created,
                             ListSigningKey public_key);

// "lists-" + 8 ASCII digits + ".zip".
bool IsValidListFileName(std::string_view name);

// The bytes of "welm_adblock/lists.zip" under `assets_dir`; empty when missing,
// unreadable or over kMaxBundleSize.
std::string ReadBuiltInBundle(const base::FilePath& assets_dir);

// Created texts compare byte by byte as unsigned values; on an equal prefix the
// longer is newer.
bool IsCreatedNewer(std::string_view candidate, std::string_view current);

}  // namespace welm_adblock

#endif  // CHROME_BROWSER_WELM_ADBLOCK_FILTER_LIST_BUNDLE_H_
