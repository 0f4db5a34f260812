/*
 * Pins the conversions down with tables of text and values, many of them at the limits of a type
 * or at a change of format. Integer rows check the value left by a failed read as well as the
 * result. The last test runs the shared fuzz body over seeds and edits of them, and asks only that
 * it returns true.
 */
#include "base/strings/string_number_conversions.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "base/strings/fuzz/string_number_conversions_fuzzer_body.h"
#include "gtest/gtest.h"
#include "test/fuzz_mutations.h"

namespace base {
namespace {

TEST(StringNumberConversionsTest, StringToIntIsStrict) {
  struct Case {
    const char* input;
    int output;
    bool success;
  } cases[] = {
      {"0", 0, true},
      {"-42", -42, true},
      {"+7", 7, true},
      {"2147483647", 2147483647, true},
      {"-2147483648", std::numeric_limits<int>::min(), true},
      {"2147483648", std::numeric_limits<int>::max(), false},
      {"-2147483649", std::numeric_limits<int>::min(), false},
      {"", 0, false},
      {"-", 0, false},
      {" 1", 0, false},
      {"1 ", 1, false},
      {"12a", 12, false},
      {"0x10", 0, false},
  };
  for (const Case& c : cases) {
    // No row expects -1, so a read that left the output untouched would show up.
    int output = -1;
    EXPECT_EQ(c.success, StringToInt(c.input, &output)) << c.input;
    EXPECT_EQ(c.output, output) << c.input;
  }
  uint64_t u = 0;
  EXPECT_TRUE(StringToUint64("18446744073709551615", &u));
  EXPECT_EQ(std::numeric_limits<uint64_t>::max(), u);
  EXPECT_FALSE(StringToUint64("-1", &u));
  size_t s = 0;
  // The text is 2^64, one more than the largest 64-bit value, so the read has to fail by overflow.
  EXPECT_FALSE(StringToSizeT("18446744073709551616", &s));
  int64_t i64 = 0;
  EXPECT_TRUE(StringToInt64(u"-9223372036854775808", &i64));
  EXPECT_EQ(std::numeric_limits<int64_t>::min(), i64);
}

TEST(StringNumberConversionsTest, StringToDouble) {
  double d = 0;
  EXPECT_TRUE(StringToDouble("1.5e3", &d));
  EXPECT_EQ(1500.0, d);
  EXPECT_TRUE(StringToDouble("-0.25", &d));
  EXPECT_EQ(-0.25, d);
  // These fail for different reasons: "inf" and "0x1p3" on their letters, "1e" because no exponent
  // follows the mark, and "1 " and "1,5" because reading stops before the end.
  for (const char* bad :
       {"", " 1", "1 ", "inf", "nan", "0x1p3", "1e", "--1", "1,5"}) {
    EXPECT_FALSE(StringToDouble(bad, &d)) << bad;
  }
  // The largest double is about 1.8e308, so this is out of range although well formed.
  EXPECT_FALSE(StringToDouble("1e400", &d));
}

TEST(StringNumberConversionsTest, NumberToStringIsShortestRoundTrip) {
  EXPECT_EQ("-123", NumberToString(-123));
  EXPECT_EQ("18446744073709551615",
            NumberToString(std::numeric_limits<uint64_t>::max()));
  // Some rows sit on both sides of a change of layout: 1e20 is written out in full and 1e21 takes
  // an exponent, as 0.000001 stays plain and 1e-7 does not.
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {1.0, "1"},
      {0.1, "0.1"},
      {-1.5, "-1.5"},
      {1e21, "1e+21"},
      {1e20, "100000000000000000000"},
      {1e-7, "1e-7"},
      {0.000001, "0.000001"},
      {1.2345e-10, "1.2345e-10"},
      {3e9, "3000000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.text, NumberToString(c.value));
    double back = 0;
    EXPECT_TRUE(StringToDouble(c.text, &back));
    // Exact equality is intended, because the shortest text must read back as the very same
    // double.
    EXPECT_EQ(c.value, back);
  }
  EXPECT_EQ("0.1", NumberToString(0.1f));
}

TEST(StringNumberConversionsTest, Hex) {
  const uint8_t bytes[] = {0x00, 0xAB, 0x7F};
  EXPECT_EQ("00AB7F", HexEncode(bytes));
  std::vector<uint8_t> decoded;
  EXPECT_TRUE(HexStringToBytes("00ab7F", &decoded));
  EXPECT_EQ(std::vector<uint8_t>(std::begin(bytes), std::end(bytes)), decoded);
  decoded.clear();
  // Three digits fail on the odd length; "zz" below has an even length and fails on its digits.
  EXPECT_FALSE(HexStringToBytes("abc", &decoded));
  EXPECT_FALSE(HexStringToBytes("zz", &decoded));
  uint8_t fixed[2];
  EXPECT_TRUE(HexStringToSpan("beef", fixed));
  EXPECT_EQ(0xBE, fixed[0]);
  // Six digits make three bytes, one more than the array holds.
  EXPECT_FALSE(HexStringToSpan("beefee", fixed));
  int value = 0;
  EXPECT_TRUE(HexStringToInt("0xff", &value));
  EXPECT_EQ(255, value);
}

// The fuzz target's body over numbers at and past each type's limits, doubles
// given as bytes, hex text, and reproducible edits of them all.
TEST(StringNumberConversionsTest, FuzzBodyHolds) {
  // Built with an explicit length because it carries raw bytes, not text: an ordinary fraction,
  // the negative double closest to zero and the largest finite double.
  std::string doubles(3 * sizeof(double), '\0');
  const double values[] = {0.1, -5e-324, 1.7976931348623157e308};
  std::memcpy(doubles.data(), values, sizeof values);
  const std::string seeds[] = {
      "2147483647",
      "-2147483648",
      "2147483648",
      "-9223372036854775808",
      "18446744073709551615",
      "18446744073709551616",
      "+42",
      "-0",
      "1.5e-7",
      "+.5",
      "0x1F",
      "00ff10AB",
      doubles,
      "",
  };
  for (const std::string& seed : seeds) {
    // The unedited seed goes first, so a failure that needs no edit is reported on the seed
    // itself.
    ASSERT_TRUE(StringNumberConversionsHold(seed)) << seed;
    for (const std::string& input : welm::test::MutationsOf(seed, 200, 31)) {
      ASSERT_TRUE(StringNumberConversionsHold(input)) << input;
    }
  }
}

}  // namespace
}  // namespace base
