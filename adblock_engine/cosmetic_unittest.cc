/*
 * Checks how cosmetic filter lines are parsed and what an engine then returns for a page. The
 * parse tests call the parser directly; the fixture tests compile one shared list into an engine
 * and ask it by URL or by class and id names. Many expectations come from several filters acting
 * together, so a line added to that list can change the result of other tests. The expected script
 * text also depends on the templates in TestResources.
 */
#include <algorithm>

#include "adblock_engine/cosmetic_cache.h"
#include "adblock_engine/cosmetic_filter.h"
#include "adblock_engine/engine_test_util.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"

namespace adblock_core {
namespace {

using ::testing::UnorderedElementsAre;

// Rejected rows must still be recognised as cosmetic lines: ParseFilterList picks the parser by
// IsCosmeticLine, so a broken one is counted as a bad cosmetic filter and not tried as a network
// filter. Some bodies are valid only in context: "div:has-text(...)" parses with a site in front
// but is kUnsupported when generic, and an empty "+js()" is valid only as an exception.
TEST(CosmeticParse, StatusTable) {
  struct Case {
    const char* line;
    ParseStatus status;
    CosmeticKind kind;
  } cases[] = {
      {"##.ad", ParseStatus::kOk, CosmeticKind::kHide},
      {"a.com,~b.a.com##div[id^=\"ad\"]", ParseStatus::kOk,
       CosmeticKind::kHide},
      {"a.com#@#.ad", ParseStatus::kOk, CosmeticKind::kHide},
      {"a.com##+js(set-constant, x, 1)", ParseStatus::kOk,
       CosmeticKind::kScriptlet},
      {"a.com#@#+js()", ParseStatus::kOk, CosmeticKind::kScriptlet},
      {"a.com##+js()", ParseStatus::kInvalid, CosmeticKind::kScriptlet},
      {"a.com##+js(log, 'unterminated)", ParseStatus::kInvalid,
       CosmeticKind::kScriptlet},
      {"a.com#?#div:has-text(Sponsored)", ParseStatus::kOk,
       CosmeticKind::kProcedural},
      {"a.com##div:upward(2)", ParseStatus::kOk, CosmeticKind::kProcedural},
      {"a.com##.x:style(display: none !important)", ParseStatus::kOk,
       CosmeticKind::kProcedural},
      {"a.com##^script:has-text(ad)", ParseStatus::kOk,
       CosmeticKind::kProcedural},
      {"a.com#$#.x { display: none }", ParseStatus::kOk,
       CosmeticKind::kProcedural},
      {"##div:has-text(ad)", ParseStatus::kUnsupported,
       CosmeticKind::kProcedural},
      {"a.com#%#window.x = 1", ParseStatus::kUnsupported, CosmeticKind::kHide},
      {"a.com#$?#div:has(> .ad) { remove: true; }", ParseStatus::kOk,
       CosmeticKind::kProcedural},
      {"a.com#@$?#div:has(> .ad) { remove: true; }", ParseStatus::kOk,
       CosmeticKind::kProcedural},
      {"*##.ad", ParseStatus::kOk, CosmeticKind::kHide},
      {"a.com##", ParseStatus::kInvalid, CosmeticKind::kHide},
      {",##.ad", ParseStatus::kInvalid, CosmeticKind::kHide},
  };
  for (const Case& c : cases) {
    CosmeticFilter f;
    ASSERT_TRUE(IsCosmeticLine(c.line)) << c.line;
    EXPECT_EQ(ParseCosmeticFilter(c.line, f), c.status) << c.line;
    // The kind column has no effect in rows that are expected to fail.
    if (c.status == ParseStatus::kOk) {
      EXPECT_EQ(f.kind, c.kind) << c.line;
    }
  }
  // "*" has to leave both include lists empty, because IsGeneric looks at nothing else; kept as a
  // domain it would turn the filter into a specific one.
  CosmeticFilter star;
  ASSERT_EQ(ParseCosmeticFilter("*##.ad", star), ParseStatus::kOk);
  EXPECT_TRUE(star.IsGeneric());
  EXPECT_EQ(star.body, ".ad");
  // Here the "#" follows characters that cannot belong to a domain list, so both lines are left to
  // the network parser.
  EXPECT_FALSE(IsCosmeticLine("||example.com/#ad"));
  EXPECT_FALSE(IsCosmeticLine("/page/##x"));
}

// Only a comma outside quotes and without a backslash separates arguments, so the three commas
// that count give four parts. Quotes and escaping backslashes are removed, as is the blank before
// a separator: "c\,d " becomes "c,d".
TEST(CosmeticParse, ScriptletArguments) {
  CosmeticFilter f;
  ASSERT_EQ(ParseCosmeticFilter(
                R"(a.com##+js(set-constant.js, 'a, b', c\,d , "q\"t"))", f),
            ParseStatus::kOk);
  std::vector<std::string_view> parts = f.ScriptletParts();
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(parts[0],
            "set-constant");  // the ".js" suffix is not part of the name
  EXPECT_EQ(parts[1], "a, b");
  EXPECT_EQ(parts[2], "c,d");
  EXPECT_EQ(parts[3], "q\"t");
}

// Selectors are joined into one sheet; one that leaves its rule would restyle
// or break the page.
TEST(CosmeticParse, SelectorsThatCouldBreakTheSheetAreRefused) {
  // Each entry leaves its rule in a different way: by braces, ";", a comment opener, an open
  // quote, a stray or missing bracket, a final backslash that would escape whatever is joined
  // after it, or a control character.
  const char* unsafe[] = {
      ".ad{display:block}",
      ".ad } body { color: red",
      ".ad;x",
      ".ad /* c",
      "div[title=\"x]",
      ".ad)",
      "div[x",
      ".ad\\",
      "a\x01b",
  };
  for (const char* selector : unsafe) {
    EXPECT_FALSE(IsSafeSelector(selector)) << selector;
    CosmeticFilter f;
    // The parser has to apply the same check, or a refused selector could still enter a filter
    // set.
    EXPECT_EQ(ParseCosmeticFilter(std::string("##") + selector, f),
              ParseStatus::kInvalid)
        << selector;
  }
  // The same characters are harmless when quoted or escaped, so the check has to follow quotes and
  // backslashes instead of just searching for the characters.
  const char* safe[] = {
      "div[title=\"a;b{c}\"]", ".ad > .x", "a[href*='/*']", ".a\\{b",
      "div:not(.x)",
  };
  for (const char* selector : safe)
    EXPECT_TRUE(IsSafeSelector(selector)) << selector;
}

// Holds one list whose filters overlap on purpose: generic rules, site rules, exceptions to both
// and page-level exceptions. GoogleTest makes a new fixture object for each test, so the engine is
// compiled afresh every time.
class CosmeticResourcesTest : public ::testing::Test {
 protected:
  // An exception cancels the filter with the same whole body, which is why "#@#.one, .two" repeats
  // the full selector list.
  void SetUp() override {
    engine_ = test::MakeEngine({
        "##.banner-ad",
        "###top-ad",
        "##div[id^=\"sponsor\"]",
        "##.one, .two",
        "news.com,~sports.news.com##.news-ad",
        "news.com#@#.banner-ad",
        "news.com#@#div[id^=\"sponsor\"]",
        "shop.*##.shop-ad",
        "~quiet.org##.loud-ad",
        "#@#.one, .two",
        "news.com#?#div:has-text(Sponsored)",
        "news.com##+js(set-constant, ads.enabled, false)",
        "news.com##+js(log, </script>, it's, `x`)",
        "sports.news.com#@#+js(log, </script>, it's, 'x')",
        "quiet.org#@#+js()",
        "##+js(log, generic)",
        "@@||nogeneric.com^$generichide",
        "@@||nothing.com^$elemhide",
        "nothing.com##.x",
        "nogeneric.com##.specific",
        "~other.org##+js(log, exclusion-only)",
        "nogeneric.com,nothing.com,alloff.com##+js(log, specific)",
        "@@||alloff.com^$document",
        "alloff.com##.all-off",
        "*##.star-generic",
    });
  }
  UrlCosmetics For(const std::string& url) {
    return engine_->UrlCosmeticResources(url);
  }

  std::unique_ptr<Engine> engine_;
};

TEST_F(CosmeticResourcesTest, SpecificGenericAndExceptions) {
  UrlCosmetics c = For("https://www.news.com/article");
  // Generic filters led by one simple class or id, such as "###top-ad" and "*##.star-generic", are
  // missing here because they are handed out by HiddenClassIdSelectors. ".loud-ad" is listed
  // although it names no site to include, since it excludes one.
  EXPECT_THAT(c.hide_selectors, UnorderedElementsAre(".news-ad", ".loud-ad"));
  // Only the exceptions tied to the site are reported; the generic ".one, .two" exception is not
  // among them.
  EXPECT_THAT(c.exceptions,
              UnorderedElementsAre(".banner-ad", "div[id^=\"sponsor\"]"));
  EXPECT_THAT(
      c.procedural_actions,
      UnorderedElementsAre("{\"selector\":\"div:has-text(Sponsored)\"}"));
  EXPECT_FALSE(c.generichide);

  // The generic "#@#" exception removes ".one, .two" everywhere.
  c = For("https://sports.news.com/");
  // The subdomain is excluded from ".news-ad" but still inherits the exceptions of news.com, so
  // the sponsor selector stays away too.
  EXPECT_THAT(c.hide_selectors, UnorderedElementsAre(".loud-ad"));

  c = For("https://www.shop.co.uk/");
  EXPECT_THAT(c.hide_selectors, UnorderedElementsAre(".shop-ad", ".loud-ad",
                                                     "div[id^=\"sponsor\"]"));

  c = For("https://quiet.org/");
  EXPECT_THAT(c.hide_selectors, UnorderedElementsAre("div[id^=\"sponsor\"]"));
  // The empty "#@#+js()" removes every scriptlet on this site, the generic ones included.
  EXPECT_TRUE(c.injected_script.empty());
}

// Page-level exceptions switch off their own part: $generichide the generic
// selectors and scriptlets (also those that only exclude sites), $elemhide
// every hiding filter and the generic scriptlets, $document everything.
TEST_F(CosmeticResourcesTest, PageLevelExceptions) {
  // The scriptlet strings include the single quotes that the log.js template puts around an
  // argument, so a match means the argument was filled in. $elemhide and $document also report
  // generichide as true, and a scriptlet that names its site still runs under $elemhide.
  struct Case {
    const char* url;
    bool generichide;
    std::vector<std::string> hide_selectors;
    std::vector<std::string> scriptlets_in;
    std::vector<std::string> scriptlets_out;
  } cases[] = {
      {"https://www.news.com/",
       false,
       {".news-ad", ".loud-ad"},
       {"'generic'", "'exclusion-only'"},
       {"'specific'"}},
      {"https://nogeneric.com/",
       true,
       {".specific"},
       {"'specific'"},
       {"'generic'", "'exclusion-only'"}},
      {"https://nothing.com/",
       true,
       {},
       {"'specific'"},
       {"'generic'", "'exclusion-only'"}},
      {"https://alloff.com/",
       true,
       {},
       {},
       {"'specific'", "'generic'", "'exclusion-only'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    UrlCosmetics cosmetics = For(c.url);
    EXPECT_EQ(cosmetics.generichide, c.generichide);
    EXPECT_THAT(cosmetics.hide_selectors,
                ::testing::UnorderedElementsAreArray(c.hide_selectors));
    for (const std::string& s : c.scriptlets_in)
      EXPECT_NE(cosmetics.injected_script.find(s), std::string::npos) << s;
    for (const std::string& s : c.scriptlets_out)
      EXPECT_EQ(cosmetics.injected_script.find(s), std::string::npos) << s;
  }
  // With $document, UrlCosmeticResources returns before it asks the cosmetic cache, so only
  // generichide is filled in.
  UrlCosmetics all_off = For("https://alloff.com/");
  EXPECT_TRUE(all_off.exceptions.empty());
  EXPECT_TRUE(all_off.procedural_actions.empty());
}

// Follows scriptlets from filter line to page script: arguments fill the numbered placeholders,
// dependencies are put in front, and exceptions are compared by their parsed bodies.
TEST_F(CosmeticResourcesTest, ScriptletsAssembledEscapedAndExcepted) {
  UrlCosmetics c = For("https://news.com/");
  // The helper comes first, once; arguments are escaped for the template's
  // quotes.
  EXPECT_EQ(c.injected_script.find("function safeSelf() {}"), 0u);
  // The name is not counted as an argument, so "ads.enabled" fills {{1}} and "false" fills {{2}}.
  EXPECT_NE(c.injected_script.find("setConstant('ads.enabled', 'false');"),
            std::string::npos);
  // Angle brackets are escaped so that an argument cannot end an inline script element, and the
  // apostrophe so that it cannot end the string literal. The backquotes around x are argument
  // quotes and are dropped.
  EXPECT_NE(c.injected_script.find(
                "console.log('\\x3c/script\\x3e', 'it\\'s', 'x');"),
            std::string::npos);
  // Placeholders without an argument become empty strings: this filter gives one value to a
  // template with three.
  EXPECT_NE(c.injected_script.find("console.log('generic', '', '');"),
            std::string::npos);

  // The exception writes 'x' where the filter has `x`; they still match because quotes are removed
  // before bodies are compared. The other news.com scriptlet must survive.
  c = For("https://sports.news.com/");
  EXPECT_EQ(c.injected_script.find("it\\'s"), std::string::npos);
  EXPECT_NE(c.injected_script.find("ads.enabled"), std::string::npos);
}

TEST_F(CosmeticResourcesTest, UrlWithoutFiltersGetsOnlyGenericSelectors) {
  // A separate engine with a single network filter, so that nothing from the fixture's list can
  // appear.
  auto empty = test::MakeEngine({"||ads.example.com^"});
  UrlCosmetics c = empty->UrlCosmeticResources("https://example.org/");
  EXPECT_TRUE(c.hide_selectors.empty());
  EXPECT_TRUE(c.procedural_actions.empty());
  EXPECT_TRUE(c.exceptions.empty());
  EXPECT_TRUE(c.injected_script.empty());
  EXPECT_FALSE(c.generichide);
  // Not a URL at all: nothing concerns it.
  c = empty->UrlCosmeticResources("");
  EXPECT_TRUE(c.hide_selectors.empty());
}

TEST_F(CosmeticResourcesTest, HiddenClassIdSelectors) {
  // Takes the names found on a page and returns the generic selectors for them; a name without a
  // filter, such as "content", adds nothing.
  EXPECT_THAT(
      engine_->HiddenClassIdSelectors({"banner-ad", "content"}, {"top-ad"}, {}),
      UnorderedElementsAre(".banner-ad", "#top-ad"));
  // Names are passed bare but exceptions as whole selectors, the form in which
  // UrlCosmetics::exceptions gives them.
  EXPECT_THAT(engine_->HiddenClassIdSelectors({"banner-ad"}, {"top-ad"},
                                              {".banner-ad"}),
              UnorderedElementsAre("#top-ad"));
  EXPECT_TRUE(engine_->HiddenClassIdSelectors({}, {}, {}).empty());
  // A "*" filter is looked up like any other generic one.
  EXPECT_THAT(engine_->HiddenClassIdSelectors({"star-generic"}, {}, {}),
              UnorderedElementsAre(".star-generic"));
  // Ids and classes are separate namespaces.
  EXPECT_TRUE(
      engine_->HiddenClassIdSelectors({"top-ad"}, {"banner-ad"}, {}).empty());
}

// A key is given only if every match of the selector must carry that leading class or id. ".a, .b"
// has none, since an element with only class b matches too; "div.ad" starts with a tag, and an
// escaped name is not simple.
TEST(LeadingClassOrId, KeysOnlySimpleLeaders) {
  struct Case {
    const char* selector;
    const char* key;
    char kind;
  } cases[] = {
      {".ad > img", "ad", '.'}, {"#ad.x", "ad", '#'}, {".a, .b", "", 0},
      {"div.ad", "", 0},        {".a\\:b", "", 0},    {".", "", 0},
  };
  for (const Case& c : cases) {
    // Left unset on purpose: the function has to write 0 as well when it finds no key.
    char kind;
    EXPECT_EQ(LeadingClassOrId(c.selector, kind), c.key) << c.selector;
    EXPECT_EQ(kind, c.kind) << c.selector;
  }
}

}  // namespace
}  // namespace adblock_core
