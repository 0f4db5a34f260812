/*
 * Checks that empty text gives the built-in key, a well-formed setting replaces it, and unusable
 * text falls back to it with a logged warning.
 */
#include "chrome/browser/welm_adblock/list_signing_key.h"

#include "base/base64.h"
#include "base/test/scoped_log_capture.h"
#include "gtest/gtest.h"

namespace welm_adblock {
namespace {

TEST(ListSigningKey, SettingDefaultsToTheBuiltInKey) {
  EXPECT_EQ(ListSigningKeyFromSetting(""), BuiltInListSigningKey());

  ListSigningKeyBytes other{};
  other[0] = 9;
  std::string encoded = base::Base64Encode(
      std::string_view(reinterpret_cast<const char*>(other.data()), 32));
  EXPECT_EQ(ListSigningKeyFromSetting(encoded), other);

  for (const char* bad : {"not base64", "AAAA", " "}) {
    // A new capture for each text, so an earlier warning cannot satisfy a later check. "AAAA" is
    // valid base64 but decodes to 3 bytes.
    base::test::ScopedLogCapture log;
    EXPECT_EQ(ListSigningKeyFromSetting(bad), BuiltInListSigningKey()) << bad;
    EXPECT_TRUE(
        log.Contains("welm adblock: the list-signing key setting is not"))
        << bad;
  }
}

}  // namespace
}  // namespace welm_adblock
