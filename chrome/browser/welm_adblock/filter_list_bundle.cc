/*
 * Unpacks filter-list archives, checks them against their signed index and decides whether a
 * download may replace the current bundle. VerifyListUpdate() calls FilterListBundleVerifier(),
 * which checks size, hash and signature before it lets ParseFilterListBundle() unpack anything,
 * and then adds its own gates for age and platform. The parser checks no signature itself, so a
 * caller that needs one has to run the verifier first. The verifying functions answer with a
 * refusal text, where empty means accepted; the parser answers with no bundle.
 */
#include "chrome/browser/welm_adblock/filter_list_bundle.h"

#include <algorithm>
#include <utility>

#include "base/base64.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "base/values.h"
#include "crypto/sha2.h"
#include "third_party/zlib/google/zip_reader.h"

namespace welm_adblock {
namespace {

constexpr std::string_view kListPrefix = "lists/";
constexpr std::string_view kListSuffix = ".txt";

std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::optional<base::Value::Dict> ReadStrictDict(std::string_view text) {
  return base::JSONReader::ReadDict(text, base::JSON_PARSE_RFC,
                                    /*max_depth=*/200);
}

}  // namespace

FilterListBundle::FilterListBundle() = default;
FilterListBundle::FilterListBundle(FilterListBundle&&) = default;
FilterListBundle& FilterListBundle::operator=(FilterListBundle&&) = default;
FilterListBundle::~FilterListBundle() = default;

// Newer means that `current` sorts before `candidate`, hence the swapped arguments; equal texts
// are not newer. The texts are not read as numbers: "9" is newer than "10", so created texts need
// a fixed width to sort by value. The casts give bytes above 0x7F the same order whether or not
// char is signed.
bool IsCreatedNewer(std::string_view candidate, std::string_view current) {
  return std::lexicographical_compare(
      current.begin(), current.end(), candidate.begin(), candidate.end(),
      [](char a, char b) {
        return static_cast<uint8_t>(a) < static_cast<uint8_t>(b);
      });
}

std::string ComputeBundleDigest(std::string_view archive) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string digest;
  for (uint8_t byte : crypto::SHA256Hash(AsBytes(archive))) {
    digest.push_back(kHex[byte >> 4]);
    digest.push_back(kHex[byte & 0xF]);
  }
  return digest;
}

// Works in two passes: the first collects the entries in archive order, the second builds the
// lists in the order the manifest names them. A list the manifest does not name is dropped, though
// its size has counted. `refusal` is written only for the two size limits, so a caller has to
// check the result as well.
std::optional<FilterListBundle> ParseFilterListBundle(std::string_view archive,
                                                      std::string* refusal) {
  if (archive.size() > kMaxBundleSize)
    return std::nullopt;
  zip::ZipReader reader;
  if (!reader.OpenFromString(std::string(archive)))
    return std::nullopt;
  auto refuse = [refusal](const char* text) {
    if (refusal)
      *refusal = text;
    return std::nullopt;
  };

  struct FoundList {
    std::string name;
    std::string text;
    // The bundle's list that took the text over, once one has.
    std::optional<size_t> taken_by;
  };
  size_t unpacked = 0;
  std::optional<std::string> manifest_text;
  std::string resources;
  std::vector<FoundList> found_lists;
  while (const zip::ZipReader::Entry* entry = reader.Next()) {
    if (entry->is_directory)
      continue;
    // `unpacked` never passes the total limit, because each entry is cut off at the room left, so
    // this subtraction cannot wrap. With 60 MiB unpacked the room is 4 MiB; a 5 MiB entry fails
    // with exactly 4 MiB kept, which marks it as too large. A failure that keeps nothing while
    // room is left counts as a damaged archive.
    const size_t room = kMaxBundleUnpackedSize - unpacked;
    const size_t cap = std::min(kMaxBundleEntrySize, room);
    std::string text;
    if (!reader.ExtractCurrentEntryToString(cap, &text)) {
      // The reader keeps the first `cap` bytes of an entry that is too long,
      // and nothing of one that fails otherwise.
      if (cap == room && (text.empty() ? room == 0 : text.size() == room))
        return refuse(kBundleTooLargeRefusal);
      return std::nullopt;
    }
    unpacked += text.size();
    const std::string& path = entry->path.value();
    if (path == "manifest.json") {
      if (text.size() > kMaxBundleManifestSize)
        return refuse(kManifestTooLargeRefusal);
      // If the archive holds this entry twice, the last one wins, as for the resources. Of two
      // lists with the same name the first is used, since the search below stops there.
      manifest_text = std::move(text);
    } else if (path == "resources.json") {
      resources = std::move(text);
    } else if (path.size() >= kListPrefix.size() + kListSuffix.size() &&
               path.starts_with(kListPrefix) && path.ends_with(kListSuffix)) {
      // Keeps the part between prefix and suffix: "lists/ads.txt" has 13 characters, less 6 and 4,
      // which leaves "ads".
      found_lists.push_back(
          {path.substr(kListPrefix.size(),
                       path.size() - kListPrefix.size() - kListSuffix.size()),
           std::move(text), std::nullopt});
    }
  }
  // Next() also returns null on an error, so ok() is what tells a damaged archive from one read to
  // its end.
  if (!reader.ok() || !manifest_text)
    return std::nullopt;

  std::optional<base::Value::Dict> manifest = ReadStrictDict(*manifest_text);
  manifest_text.reset();
  if (!manifest || manifest->FindInt("format") != 1)
    return std::nullopt;
  const std::string* created = manifest->FindString("created");
  const base::Value::List* lists = manifest->FindList("lists");
  if (!created || !lists || lists->empty() || resources.empty())
    return std::nullopt;

  FilterListBundle bundle;
  bundle.created = *created;
  if (const std::string* platform = manifest->FindString("platform"))
    bundle.platform = *platform;
  for (const base::Value& item : *lists) {
    const base::Value::Dict* list = item.GetIfDict();
    const std::string* name = list ? list->FindString("name") : nullptr;
    if (!name)
      return std::nullopt;
    auto it = std::find_if(
        found_lists.begin(), found_lists.end(),
        [&](const FoundList& found) { return found.name == *name; });
    if (it == found_lists.end())
      return std::nullopt;
    FilterList filter_list;
    filter_list.name = *name;
    // A missing permission counts as 0, and only the low eight bits are kept, so 257 becomes 1.
    filter_list.permission =
        static_cast<uint8_t>(list->FindInt("permission").value_or(0) & 0xFF);
    if (!it->taken_by) {
      filter_list.text = std::move(it->text);
      // This is the index the list gets from the push_back below. An index stays valid when the
      // vector grows, where a pointer to the text's owner would not.
      it->taken_by = bundle.lists.size();
    } else {
      // A list named again gets its text again, which costs as much as one
      // more entry.
      const std::string& text = bundle.lists[*it->taken_by].text;
      if (text.size() > kMaxBundleUnpackedSize - unpacked)
        return refuse(kBundleTooLargeRefusal);
      unpacked += text.size();
      filter_list.text = text;
    }
    bundle.lists.push_back(std::move(filter_list));
  }
  bundle.resources = std::move(resources);
  bundle.digest = ComputeBundleDigest(archive);
  return bundle;
}

// The cheap checks come first, and the size limit bounds the work of hashing. The signature covers
// the archive alone, so the index's created text is trusted only after it equals the one in the
// signed manifest.
std::string FilterListBundleVerifier(std::string_view archive,
                                     std::string_view index_text,
                                     ListSigningKey public_key) {
  std::optional<base::Value::Dict> index = ReadStrictDict(index_text);
  if (!index)
    return "the index is not JSON";
  if (index->FindInt("format") != 1)
    return "unknown format";
  std::optional<int> size = index->FindInt("size");
  if (!size || *size < 0 || static_cast<size_t>(*size) > kMaxBundleSize ||
      archive.size() > kMaxBundleSize) {
    return "over 16 MB";
  }
  if (archive.size() != static_cast<size_t>(*size))
    return "size differs from the index";
  const std::string* sha256 = index->FindString("sha256");
  // An exact text comparison: the index has to give the hash in lower-case hexadecimal, as
  // ComputeBundleDigest() writes it.
  if (!sha256 || *sha256 != ComputeBundleDigest(archive))
    return "sha256 differs from the index";
  const std::string* sig = index->FindString("sig");
  std::optional<std::vector<uint8_t>> signature =
      sig ? base::Base64Decode(*sig) : std::nullopt;
  // The length test has to come before the span is built, because a fixed-size span over fewer
  // bytes is undefined behaviour.
  if (!signature || signature->size() != crypto::kEd25519SignatureLength ||
      !crypto::Ed25519Verify(
          AsBytes(archive),
          std::span<const uint8_t, crypto::kEd25519SignatureLength>(
              signature->data(), signature->size()),
          public_key)) {
    return "bad signature";
  }
  // Only the size limits come back with a text of their own. Any other parse failure leaves it
  // empty and ends below as a manifest that differs.
  std::string parse_refusal;
  std::optional<FilterListBundle> bundle =
      ParseFilterListBundle(archive, &parse_refusal);
  if (!parse_refusal.empty())
    return parse_refusal;
  const std::string* created = index->FindString("created");
  if (!bundle || !created || *created != bundle->created)
    return "manifest differs from the index";
  return std::string();
}

std::string VerifyListUpdate(std::string_view archive,
                             std::string_view index,
                             std::string_view current_created,
                             ListSigningKey public_key) {
  std::string refusal = FilterListBundleVerifier(archive, index, public_key);
  if (!refusal.empty())
    return refusal;
  // The verifier returns only a text, so the archive is unpacked a second time to get at its
  // created text and platform.
  std::optional<FilterListBundle> bundle = ParseFilterListBundle(archive);
  if (!bundle || !IsCreatedNewer(bundle->created, current_created))
    return "not newer than the current bundle";
  // A bundle that names no platform is accepted.
  if (!bundle->platform.empty() && bundle->platform != "desktop")
    return "built for another platform";
  return std::string();
}

bool IsValidListFileName(std::string_view name) {
  // The length is 6 + 8 + 4 characters. Testing it first keeps the iterators up to begin() + 14 in
  // range.
  if (name.size() != 18 || !name.starts_with("lists-") ||
      !name.ends_with(".zip"))
    return false;
  return std::all_of(name.begin() + 6, name.begin() + 14,
                     [](char c) { return c >= '0' && c <= '9'; });
}

std::string ReadBuiltInBundle(const base::FilePath& assets_dir) {
  std::string bytes;
  if (!base::ReadFileToStringWithMaxSize(
          assets_dir.AppendASCII("welm_adblock").AppendASCII("lists.zip"),
          &bytes, kMaxBundleSize)) {
    // A file over the limit leaves its first bytes in `bytes`, so a new empty string is returned
    // in place of a cut-off archive.
    return std::string();
  }
  return bytes;
}

}  // namespace welm_adblock
