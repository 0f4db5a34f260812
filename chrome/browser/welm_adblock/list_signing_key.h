// The Ed25519 public key that filter-list bundles from the list server must be
// signed with: the built-in key unless the "welm-adblock-list-signing-key"
// switch names another.

#ifndef CHROME_BROWSER_WELM_ADBLOCK_LIST_SIGNING_KEY_H_
#define CHROME_BROWSER_WELM_ADBLOCK_LIST_SIGNING_KEY_H_

#include <array>
#include <cstdint>
#include <string_view>

#include "crypto/ed25519.h"

namespace welm_adblock {

inline constexpr char kListSigningKeySwitch[] = "welm-adblock-list-signing-key";

using ListSigningKeyBytes =
    std::array<uint8_t, crypto::kEd25519PublicKeyLength>;

// The built-in key.
const ListSigningKeyBytes& BuiltInListSigningKey();

// The key from the setting's text (standard base64 of 32 bytes); the built-in
// key when the text is empty, and, with a warning, when it is not such a key.
ListSigningKeyBytes ListSigningKeyFromSetting(std::string_view setting);

// The key from the current process's command line.
ListSigningKeyBytes GetListSigningKey();

}  // namespace welm_adblock

#endif  // CHROME_BROWSER_WELM_ADBLOCK_LIST_SIGNING_KEY_H_
