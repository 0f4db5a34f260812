/*
 * Checks which texts parse as a version, and how parsed versions compare and print.
 */
#include "base/version.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(VersionTest, ParsesOnlyDottedDecimals) {
  const struct {
    const char* text;
    bool valid;
  } kCases[] = {
      {"1", true},           {"1.2.3.4", true}, {"0.0.0.0", true},
      {"1.05", true},        {"", false},       {"1.", false},
      {".1", false},         {"1..2", false},   {"1.a", false},
      {"-1", false},         {" 1", false},     {"01.2", false},
      {"4294967296", false},
  };
  // The last row, 4294967296, is one more than a uint32_t can hold.
  for (const auto& c : kCases) {
    EXPECT_EQ(Version(c.text).IsValid(), c.valid) << c.text;
  }
}

TEST(VersionTest, ComparesWithMissingComponentsAsZero) {
  EXPECT_EQ(Version("1.2").CompareTo(Version("1.2.0")), 0);
  // Components compare as numbers: 2 is below 10, though as text "1.2" would sort after "1.10".
  EXPECT_EQ(Version("1.2").CompareTo(Version("1.10")), -1);
  EXPECT_EQ(Version("2").CompareTo(Version("1.99")), 1);
  EXPECT_EQ(Version("1.05").GetString(), "1.5");
  EXPECT_EQ(Version().GetString(), "invalid");
}

}  // namespace
}  // namespace base
