/*
 * Chooses the public key for checking list bundles. The command line's switch text goes through
 * the setting decoder, which falls back to the compiled-in key for text it cannot use, so a caller
 * gets a key of full length on each path and has no error to handle.
 */
#include "chrome/browser/welm_adblock/list_signing_key.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/base64.h"
#include "base/command_line.h"
#include "base/logging.h"

namespace welm_adblock {

const ListSigningKeyBytes& BuiltInListSigningKey() {
  // Placeholder until the list server's real key is provisioned: a valid curve
  // point whose private half was discarded, so that no download verifies under
  // it.
  static constexpr ListSigningKeyBytes kKey = {
      0x44, 0x42, 0x56, 0x9f, 0x1d, 0x9a, 0x9e, 0xa8, 0x96, 0xcc, 0x21,
      0xb0, 0xc5, 0x24, 0x4a, 0xcc, 0xcb, 0xa7, 0xcc, 0x4d, 0x29, 0x4e,
      0xd1, 0x05, 0x83, 0xa8, 0x7c, 0x60, 0x74, 0x52, 0x97, 0xe7,
  };
  return kKey;
}

ListSigningKeyBytes ListSigningKeyFromSetting(std::string_view setting) {
  if (setting.empty())
    return BuiltInListSigningKey();
  std::optional<std::vector<uint8_t>> bytes = base::Base64Decode(setting);
  // The length must be checked before the copy below, which writes all decoded bytes into a fixed
  // array.
  if (!bytes || bytes->size() != crypto::kEd25519PublicKeyLength) {
    LOG(WARNING) << "welm adblock: the list-signing key setting is not a "
                    "base64 Ed25519 public "
                    "key; the built-in key is used";
    return BuiltInListSigningKey();
  }
  ListSigningKeyBytes key;
  std::copy(bytes->begin(), bytes->end(), key.begin());
  return key;
}

ListSigningKeyBytes GetListSigningKey() {
  // ForCurrentProcess needs an initialized command line. An absent switch reads as empty text,
  // which selects the built-in key without a warning.
  if (!base::CommandLine::InitializedForCurrentProcess())
    return BuiltInListSigningKey();
  return ListSigningKeyFromSetting(
      base::CommandLine::ForCurrentProcess()->GetSwitchValueASCII(
          kListSigningKeySwitch));
}

}  // namespace welm_adblock
