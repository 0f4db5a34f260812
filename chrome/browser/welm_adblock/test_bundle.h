// Test support: zip archives written in memory, signed bundles and their index
// texts.

#ifndef CHROME_BROWSER_WELM_ADBLOCK_TEST_BUNDLE_H_
#define CHROME_BROWSER_WELM_ADBLOCK_TEST_BUNDLE_H_

#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace welm_adblock::test {

// Entries in order: (path, content); a path ending in "/" is a directory entry.
// `store` writes them uncompressed, so that the archive's size follows the
// contents' exactly.
std::string MakeZip(
    const std::vector<std::pair<std::string, std::string>>& entries,
    bool store = false);

// A throw-away Ed25519 key pair from a fixed seed.
struct TestSigningKey {
  TestSigningKey();
  std::array<uint8_t, 32> public_key;
  std::array<uint8_t, 64> private_key;
  std::string SignBase64(const std::string& message) const;
};

std::string Manifest(const std::string& created,
                     const std::vector<std::pair<std::string, int>>& lists,
                     const std::string& platform = "");

// A bundle with the given lists ("name", text, permission) and a small
// resources file.
std::string MakeBundle(
    const std::string& created,
    const std::vector<std::tuple<std::string, std::string, int>>& lists,
    const std::string& platform = "");

// The index for `archive`, signed with `key`.
std::string MakeIndex(const std::string& archive,
                      const std::string& created,
                      const TestSigningKey& key,
                      const std::string& file = "lists-20261219.zip");

}  // namespace welm_adblock::test

#endif  // CHROME_BROWSER_WELM_ADBLOCK_TEST_BUNDLE_H_
