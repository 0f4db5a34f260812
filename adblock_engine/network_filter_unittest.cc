#include "adblock_engine/network_filter.h"

#include <algorithm>

#include "gtest/gtest.h"

namespace adblock_core {
namespace {

TEST(NetworkFilterParse, StatusTable) {
  struct Case {
    const char* line;
    ParseStatus status;
    const char* reason = "";  // for unsupported filters
  } cases[] = {
      {"||ads.example.com^", ParseStatus::kOk},
      {"@@||ads.example.com^$script,~image,3p", ParseStatus::kOk},
      {"/ads/*$domain=a.com|~b.com|c.*,method=get|~post", ParseStatus::kOk},
      {"/re[gx]+$/$image", ParseStatus::kOk},
      {"||a.com^$redirect=noop.js:5", ParseStatus::kOk},
      {"@@||a.com^$generichide", ParseStatus::kOk},
      {"@@||a.com^$elemhide", ParseStatus::kOk},
      {"@@||a.com^$genericblock", ParseStatus::kOk},
      {"@@||a.com^$document", ParseStatus::kOk},
      {"@@||a.com^$important", ParseStatus::kOk},
      {"@@||a.com^$redirect-rule", ParseStatus::kOk},
      {"@@||a.com^$redirect=none", ParseStatus::kOk},
      {"||a.com^$all", ParseStatus::kOk},
      {"||a.com^$SCRIPT,Domain=A.com,THIRD-PARTY", ParseStatus::kOk},
      {"||a.com^$~object-subrequest", ParseStatus::kOk},
      {"||a.com^$object-subrequest,image", ParseStatus::kOk},
      {"||a.com^$object-subrequest", ParseStatus::kUnsupported,
       "only obsolete types"},
      {"||a.com^$generichide", ParseStatus::kUnsupported,
       "$generichide/$elemhide without @@"},
      {"||a.com^$genericblock", ParseStatus::kUnsupported,
       "$genericblock without @@"},
      {"||a.com^$popup", ParseStatus::kUnsupported, "option $popup"},
      {"||a.com^$Popup", ParseStatus::kUnsupported, "option $popup"},
      {"||a.com^$~important", ParseStatus::kUnsupported, "option $~important"},
      {"||a.com^$csp=default-src", ParseStatus::kUnsupported, "option $csp"},
      {"||a.com^$removeparam=utm", ParseStatus::kUnsupported,
       "option $removeparam"},
      {"||a.com^$redirect-rule", ParseStatus::kUnsupported,
       "option $redirect-rule"},  // without a value only as an exception
      {"||a.com^$domain=", ParseStatus::kInvalid},
      {"||a.com^$domain=a.com||b.com", ParseStatus::kInvalid},
      {"||a.com^$method=fetch", ParseStatus::kInvalid},
      {"||a.com^$redirect=", ParseStatus::kInvalid},
      {"||a.com^$redirect=a.js:high", ParseStatus::kInvalid},
      {"||a.com^$redirect=a.js,redirect-rule=b.js", ParseStatus::kInvalid},
      {"||a.com^$third-party,first-party", ParseStatus::kInvalid},
      {"||a.com^$script,~script", ParseStatus::kInvalid},
      {"||a.com^$script,,image", ParseStatus::kInvalid},
      {"||a.com^$~domain=a.com", ParseStatus::kInvalid},
      {"a b", ParseStatus::kInvalid},
      {"*", ParseStatus::kInvalid},
      {"*$all", ParseStatus::kInvalid},
      {"@@", ParseStatus::kInvalid},
      {"$script", ParseStatus::kOk},
  };
  for (const Case& c : cases) {
    NetworkFilter filter;
    std::string reason;
    EXPECT_EQ(ParseNetworkFilter(c.line, filter, &reason), c.status) << c.line;
    EXPECT_EQ(reason, c.reason) << c.line;
  }
}

// What page-level and redirect-lifting options make of a filter.
TEST(NetworkFilterParse, PageLevelAndRedirectOptions) {
  struct Case {
    const char* line;
    uint32_t flags_set;
    uint32_t flags_clear;
    const char* redirect;
  } cases[] = {
      {"@@||a.com^$document", kFlagDocument | kFlagException, 0, ""},
      {"@@||a.com^$document,subdocument", kFlagDocument, 0, ""},
      {"@@||a.com^$script", 0, kFlagDocument, ""},
      {"||a.com^$document", 0, kFlagDocument, ""},  // blocks the page itself
      {"@@||a.com^$genericblock", kFlagGenericBlock, 0, ""},
      {"@@||a.com^$redirect-rule", kFlagRedirectRule, 0, "none"},
      {"@@||a.com^$redirect=none", kFlagRedirect, 0, "none"},
      {"||a.com^$redirect=none", 0, kFlagRedirect, ""},
      {"@@||a.com^$important", kFlagImportant | kFlagException, 0, ""},
  };
  for (const Case& c : cases) {
    NetworkFilter f;
    ASSERT_EQ(ParseNetworkFilter(c.line, f), ParseStatus::kOk) << c.line;
    EXPECT_EQ(f.flags & c.flags_set, c.flags_set) << c.line;
    EXPECT_EQ(f.flags & c.flags_clear, 0u) << c.line;
    EXPECT_EQ(f.redirect, c.redirect) << c.line;
  }
  NetworkFilter all;
  ASSERT_EQ(ParseNetworkFilter("||a.com^$all", all), ParseStatus::kOk);
  EXPECT_EQ(all.types, static_cast<uint32_t>(kAllTypes));
  NetworkFilter mixed;
  ASSERT_EQ(ParseNetworkFilter("||a.com^$object-subrequest,image", mixed),
            ParseStatus::kOk);
  EXPECT_EQ(mixed.types, static_cast<uint32_t>(kTypeImage));
}

TEST(NetworkFilterParse, PatternShapes) {
  NetworkFilter f;
  ASSERT_EQ(ParseNetworkFilter("||Ads.Example.com^", f), ParseStatus::kOk);
  EXPECT_TRUE(f.Has(kFlagHostnameOnly));
  EXPECT_EQ(f.pattern, "ads.example.com");

  ASSERT_EQ(ParseNetworkFilter("**/banner/**", f), ParseStatus::kOk);
  EXPECT_TRUE(f.Has(kFlagPlain));
  EXPECT_EQ(f.pattern, "/banner/");

  ASSERT_EQ(ParseNetworkFilter("|http://x.com/a|", f), ParseStatus::kOk);
  EXPECT_TRUE(f.Has(kFlagLeftAnchor));
  EXPECT_TRUE(f.Has(kFlagRightAnchor));
  EXPECT_EQ(f.pattern, "http://x.com/a");

  ASSERT_EQ(ParseNetworkFilter("/Path$match-case", f), ParseStatus::kOk);
  EXPECT_EQ(f.pattern, "/Path");

  // Without special characters "/.../" means its inside as a plain pattern.
  ASSERT_EQ(ParseNetworkFilter("/banner-ad/", f), ParseStatus::kOk);
  EXPECT_FALSE(f.Has(kFlagRegex));
  EXPECT_TRUE(f.Has(kFlagPlain));
  EXPECT_EQ(f.pattern, "banner-ad");

  // A "$" inside a regular expression is not the options separator.
  ASSERT_EQ(ParseNetworkFilter("/ads?$/", f), ParseStatus::kOk);
  EXPECT_TRUE(f.Has(kFlagRegex));
  EXPECT_EQ(f.pattern, "ads?$");
}

TEST(NetworkFilterTokens, OnlyTokensBoundedOnBothSides) {
  struct Case {
    const char* line;
    std::vector<std::string> tokens;
  } cases[] = {
      {"||ads.example.com^", {"ads", "example", "com"}},
      {"/banner/ad",
       {"banner"}},             // "ad" may be the start of a longer URL token
      {"banner/ad|", {"ad"}},   // "banner" may end a longer URL token
      {"/ad*banner*.gif", {}},  // every run touches a wildcard
      {"|https://t.", {"https"}},
      {"/a/", {}},      // too short
      {"/ads?$/", {}},  // "s" is optional
      {"/\\/ads\\/[0-9]+\\.js/",
       {"ads"}},  // escaped separators bound a literal run
      {"/^https?:\\/\\/track\\./", {"track"}},
      {"/\\/(ads|promo)\\//", {}},  // inside a group
      {"/\\/ads\\/|\\/x\\//", {}},  // alternation
      {"/\\/ad\\dx\\//", {}},       // "\\d" is not literal
  };
  for (const Case& c : cases) {
    NetworkFilter f;
    ASSERT_EQ(ParseNetworkFilter(c.line, f), ParseStatus::kOk) << c.line;
    std::vector<uint32_t> expected;
    for (const std::string& t : c.tokens)
      expected.push_back(TokenHash(t));
    EXPECT_EQ(f.CandidateTokens(), expected) << c.line;
  }
}

// What a URL must contain before a regular expression is run: a literal run
// that the scan gets wrong rules out URLs the expression matches.
TEST(RegexRequiredLiterals, OnlyRunsEveryMatchContains) {
  struct Case {
    std::string re;
    bool case_sensitive;
    std::vector<std::string> literals;
  } cases[] = {
      {"^https?:\\/\\/ads\\.x\\.com\\/", false, {"://ads.x.com/", "http"}},
      {"\\/Track\\d+\\.js", false, {"/track", ".js"}},
      {"\\/Track\\d+\\.js", true, {"/Track", ".js"}},
      // Optional and repeated atoms break runs.
      {"abc?de", false, {"ab", "de"}},
      {"ab+cd", false, {"ab", "cd"}},
      {"ab{0,2}cd", false, {"cd"}},
      {"x(?:yz)?ab", false, {"ab"}},
      // Groups: what every branch needs, and only unquantified or required.
      {"\\.(?:com|net)\\/tag\\.js$", false, {"/tag.js"}},
      {"(ad){2}xyz", false, {"xyz", "ad"}},
      {"pre(?P<n>fix)", false, {"pre", "fix"}},
      // Alternation at the top, classes and dots leave nothing required.
      {"ads|promo", false, {}},
      {"[ab]c.d", false, {}},
      // Inline flags, lookarounds and escapes the scan does not decode.
      {"(?i)abcd", true, {}},
      {"ab(?=cd)", false, {}},
      {"\\x41bcd", false, {}},
      {"\\Qa.b\\E", false, {}},
      {"abc\\1", false, {}},
      {"a{", false, {}},
      // Deep nesting is not followed (the scan recurses).
      {std::string(100000, '(') + "abc" + std::string(100000, ')'), false, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RegexRequiredLiterals(c.re, c.case_sensitive), c.literals)
        << c.re;
  }
}

TEST(GlobMatch, SeparatorsWildcardsAndEnds) {
  struct Case {
    const char* pattern;
    const char* text;
    bool anchored_end;
    bool match;
  } cases[] = {
      {"a^", "a", true, true},  // "^" matches the end
      {"a^", "a/", true, true},
      {"a^", "a.", false, false},  // "." is not a separator
      {"a*b", "axxb", true, true},
      {"a*b", "axxbc", true, false},
      {"a*b", "axxbc", false, true},
      {"a*b^c", "a-b-b/c", true, true},  // backtracks past the first "b"
      {"*", "", true, true},
      {"a", "", false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GlobMatchAt(c.pattern, c.text, 0, c.anchored_end), c.match)
        << c.pattern << " / " << c.text;
  EXPECT_FALSE(
      GlobMatchAt("a", "a", 5, false));  // a start past the end never matches
}

TEST(NetworkFilterKey, IgnoresBadfilterPermissionAndText) {
  NetworkFilter a, b, c;
  ASSERT_EQ(ParseNetworkFilter("||a.com^$script,domain=x.com|y.com", a),
            ParseStatus::kOk);
  ASSERT_EQ(
      ParseNetworkFilter("||a.com^$domain=y.com|x.com,script,badfilter", b),
      ParseStatus::kOk);
  ASSERT_EQ(ParseNetworkFilter("||a.com^$script", c), ParseStatus::kOk);
  b.permission = 7;
  EXPECT_EQ(a.Key(), b.Key());
  EXPECT_NE(a.Key(), c.Key());
}

}  // namespace
}  // namespace adblock_core
