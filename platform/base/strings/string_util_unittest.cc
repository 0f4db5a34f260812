/*
 * Checks the string helpers on small literal inputs, with most weight on the edges: nothing to
 * trim, all whitespace, empty patterns and empty lists. Both character widths are exercised where
 * their whitespace sets differ. The last test also covers splitting, formatting and Contains,
 * which come from neighbouring headers. The tests share no state, so their order does not matter.
 */
#include "base/strings/string_util.h"

#include "base/containers/contains.h"
#include "base/strings/string_split.h"
#include "base/strings/stringprintf.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(StringUtilTest, Trims) {
  std::string out;
  EXPECT_EQ(TRIM_ALL, TrimWhitespaceASCII("  a b \n", TRIM_ALL, &out));
  EXPECT_EQ("a b", out);
  // With nothing to cut the report is TRIM_NONE, yet out is still overwritten, here with "ab".
  EXPECT_EQ(TRIM_NONE, TrimWhitespaceASCII("ab", TRIM_ALL, &out));
  EXPECT_EQ("a ", TrimWhitespaceASCII(" a ", TRIM_LEADING));
  EXPECT_EQ("", TrimWhitespaceASCII(" \t ", TRIM_ALL));
  // All three trimmed characters lie outside ASCII, so this passes only with the Unicode set.
  EXPECT_EQ(u"x", TrimWhitespace(u"\u3000\u00A0x\u2029", TRIM_ALL));
  EXPECT_TRUE(TrimString("--a--", "-", &out));
  EXPECT_EQ("a", out);
  EXPECT_EQ("--a", TrimString("--a--", "-", TRIM_TRAILING));
}

TEST(StringUtilTest, CollapseWhitespace) {
  EXPECT_EQ("a b c", CollapseWhitespaceASCII("  a \t b  c ", false));
  // The line break makes the whole run vanish; the next case has a tab instead, so one space
  // remains.
  EXPECT_EQ("ab", CollapseWhitespaceASCII("a \n b", true));
  EXPECT_EQ("a b", CollapseWhitespaceASCII("a \t b", true));
  EXPECT_EQ(u"a b", CollapseWhitespace(u"\u00A0a\u2003\u2003b ", false));
}

TEST(StringUtilTest, CaseAndAffixes) {
  // The two bytes above 0x7F must come through unchanged.
  EXPECT_EQ("abc\xC3\x89", ToLowerASCII("AbC\xC3\x89"));
  EXPECT_EQ("ABC", ToUpperASCII("abc"));
  EXPECT_TRUE(EqualsCaseInsensitiveASCII("HeLLo", "hello"));
  EXPECT_FALSE(EqualsCaseInsensitiveASCII("hello", "hell"));
  EXPECT_TRUE(StartsWith("Foobar", "foo", CompareCase::INSENSITIVE_ASCII));
  EXPECT_FALSE(StartsWith("Foobar", "foo"));
  EXPECT_TRUE(EndsWith(u"file.TXT", u".txt", CompareCase::INSENSITIVE_ASCII));
  // The search text is longer than the string, which must give false and not an out-of-range
  // offset.
  EXPECT_FALSE(EndsWith("a", "ab"));
}

TEST(StringUtilTest, Replace) {
  std::string s = "aaa";
  ReplaceSubstringsAfterOffset(&s, 0, "a", "aa");
  EXPECT_EQ("aaaaaa", s);  // Replacements are not rescanned.
  s = "a.b.c";
  // Offset 2 lies behind the first dot, at index 1, so only the dot at index 3 is replaced.
  ReplaceSubstringsAfterOffset(&s, 2, ".", "::");
  EXPECT_EQ("a.b::c", s);
  s = "x-x-x";
  ReplaceFirstSubstringAfterOffset(&s, 1, "x", "y");
  EXPECT_EQ("x-y-x", s);
  ReplaceSubstringsAfterOffset(&s, 0, "", "z");
  EXPECT_EQ("x-y-x", s);
}

TEST(StringUtilTest, JoinSplitAndPrintf) {
  EXPECT_EQ("a, b", JoinString({"a", "b"}, ", "));
  EXPECT_EQ("", JoinString(std::vector<std::string>(), ","));
  EXPECT_EQ((std::vector<std::string>{"a", "", "b"}),
            SplitString("a,,b", ",", KEEP_WHITESPACE, SPLIT_WANT_ALL));
  // The middle piece is a lone space, which trimming empties and the filter then drops.
  EXPECT_EQ(
      (std::vector<std::string>{"a", "b"}),
      SplitString(" a ; ; b ", ";", TRIM_WHITESPACE, SPLIT_WANT_NONEMPTY));
  // One separator always makes two pieces under SPLIT_WANT_ALL, whereas the empty input below
  // makes none.
  EXPECT_EQ((std::vector<StringPiece>{"", ""}),
            SplitStringPiece(",", ",", KEEP_WHITESPACE, SPLIT_WANT_ALL));
  EXPECT_TRUE(SplitString("", ",", KEEP_WHITESPACE, SPLIT_WANT_ALL).empty());
  EXPECT_EQ(
      (std::vector<std::string>{"a", "b"}),
      SplitStringUsingSubstr("a::b", "::", KEEP_WHITESPACE, SPLIT_WANT_ALL));
  EXPECT_EQ("x=7 y=ab", StringPrintf("x=%d y=%s", 7, "ab"));
  // Long output must arrive complete, without being cut at some buffer size.
  EXPECT_EQ(std::string(5000, 'q'),
            StringPrintf("%s", std::string(5000, 'q').c_str()));
  // Contains looks for a substring in a string but for an element in a vector.
  EXPECT_TRUE(Contains(std::string("haystack"), "st"));
  EXPECT_TRUE(Contains(std::vector<int>{1, 2}, 2));
}

}  // namespace
}  // namespace base
