/*
 * Exercises the base64 and base64url functions on fixed strings, covering encoding, the decoding
 * policies and the rule that a failed decode leaves the output alone.
 */
#include "base/base64.h"

#include "base/base64url.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// The inputs grow from zero to six bytes, so each remainder modulo three occurs, and each pair is
// checked in both directions.
TEST(Base64Test, RFC4648Vectors) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(encoded, Base64Encode(plain));
    std::string decoded;
    EXPECT_TRUE(Base64Decode(encoded, &decoded));
    EXPECT_EQ(plain, decoded);
  }
}

TEST(Base64Test, StrictAndForgivingDecode) {
  std::string out = "untouched";
  // These fail for different reasons: length not a multiple of four, too much padding, nonzero
  // leftover bits in "Zh==", a foreign character, and '=' inside the data.
  for (const char* bad :
       {"Zg", "Zg=", "Z===", "Zm9v\n", "Zh==", "Zm9v!A==", "Zm=v"}) {
    EXPECT_FALSE(Base64Decode(bad, &out)) << bad;
    EXPECT_EQ("untouched", out);
  }
  // Without whitespace this is "Zm9vYg", six characters, which the forgiving policy accepts
  // unpadded.
  EXPECT_TRUE(
      Base64Decode(" Zm 9v\nYg ", &out, Base64DecodePolicy::kForgiving));
  EXPECT_EQ("foob", out);
  EXPECT_FALSE(Base64Decode("Z", &out, Base64DecodePolicy::kForgiving));
  EXPECT_EQ(std::nullopt, Base64Decode("@@@@"));
}

TEST(Base64UrlTest, PaddingPolicies) {
  const std::string data = "\xFB\xFF";  // Standard alphabet: "+/8=".
  std::string encoded;
  Base64UrlEncode(data, Base64UrlEncodePolicy::INCLUDE_PADDING, &encoded);
  EXPECT_EQ("-_8=", encoded);
  Base64UrlEncode(data, Base64UrlEncodePolicy::OMIT_PADDING, &encoded);
  EXPECT_EQ("-_8", encoded);

  // "-_8==" fails because its five characters go to the strict decoder unchanged, and "A" because
  // padding it to "A===" still leaves no full byte.
  struct Case {
    const char* input;
    Base64UrlDecodePolicy policy;
    bool success;
  } cases[] = {
      {"-_8=", Base64UrlDecodePolicy::REQUIRE_PADDING, true},
      {"-_8", Base64UrlDecodePolicy::REQUIRE_PADDING, false},
      {"-_8", Base64UrlDecodePolicy::IGNORE_PADDING, true},
      {"-_8=", Base64UrlDecodePolicy::IGNORE_PADDING, true},
      {"-_8", Base64UrlDecodePolicy::DISALLOW_PADDING, true},
      {"-_8=", Base64UrlDecodePolicy::DISALLOW_PADDING, false},
      {"+/8=", Base64UrlDecodePolicy::IGNORE_PADDING,
       false},  // Standard alphabet refused.
      {"-_8==", Base64UrlDecodePolicy::IGNORE_PADDING, false},
      {"A", Base64UrlDecodePolicy::IGNORE_PADDING, false},
  };
  for (const Case& c : cases) {
    std::string decoded;
    EXPECT_EQ(c.success, Base64UrlDecode(c.input, c.policy, &decoded))
        << c.input;
    if (c.success) {
      EXPECT_EQ(data, decoded) << c.input;
    }
  }
}

}  // namespace
}  // namespace base
