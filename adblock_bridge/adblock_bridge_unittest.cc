/*
 * Runs the bridge against the real engine, from filter text to answers. Most tests follow one
 * path: Compile() turns lists into an engine, kResources may be loaded and attached, and a match
 * or cosmetic call is compared with the expected result. Further tests cover refused input, the
 * serialised form and the resource parser. The domain resolver is tested both as a plain function
 * and through a filter that depends on it.
 */
#include "adblock_bridge/adblock_bridge.h"

#include <string>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "nlohmann/json.hpp"

namespace adblock {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Copies byte for byte, so texts with invalid UTF-8 reach the bridge unchanged.
std::vector<uint8_t> Bytes(const std::string& s) {
  return std::vector<uint8_t>(s.begin(), s.end());
}

// Each list comes with its own permission mask, which decides what gated resources its filters may
// use. All lists must be accepted; the resulting engine keeps no filter texts.
std::unique_ptr<Engine> Compile(
    const std::vector<std::pair<std::string, uint8_t>>& lists) {
  auto set = new_filter_set();
  for (const auto& [text, permission] : lists)
    EXPECT_TRUE(
        add_filter_list_with_permissions(*set, Bytes(text), permission));
  return engine_from_filter_set(std::move(set));
}

// "noop.js" (a redirect), "hidden.gif" (permission 2), "log.js" (a template).
constexpr char kResources[] = R"([
  {"name": "noop.js", "aliases": ["noopjs"], "kind": {"mime": "application/javascript"},
   "content": "KGZ1bmN0aW9uKCl7fSkoKTs="},
  {"name": "hidden.gif", "kind": {"mime": "image/gif"}, "content": "R0lGODlh", "permission": 2},
  {"name": "log.js", "kind": "template", "content": "Y29uc29sZS5sb2coJ3t7MX19Jyk7"}
])";

TEST(AdblockBridge, AddListRefusesTextThatIsNotUtf8) {
  auto set = new_filter_set();
  // The first line is a valid filter, but the bad bytes after it refuse the list as a whole; the
  // a.com check below shows that nothing of it was kept.
  EXPECT_FALSE(
      add_filter_list_with_permissions(*set, Bytes("||a.com^\n\xFF\xFE\n"), 0));
  // The refusal leaves the set usable, and lines that make no filter do not refuse a list: the
  // b.com filter beside them still blocks.
  EXPECT_TRUE(add_filter_list_with_permissions(
      *set, Bytes("||b.com^\nnot a [filter\n$$\n"), 0));
  auto engine = engine_from_filter_set(std::move(set));
  EXPECT_FALSE(
      matches(*engine, "https://a.com/x", "a.com", "", "script", true, "GET")
          .matched);
  EXPECT_TRUE(
      matches(*engine, "https://b.com/x", "b.com", "", "script", true, "GET")
          .matched);
}

// Covers each kind of answer with one engine. An exception clears `matched` and sets
// `has_exception`, but an $important filter wins over its exception and reports none. The $method
// filter is written in lower case and still matches "POST".
TEST(AdblockBridge, MatchesTable) {
  auto engine =
      Compile({{"||ads.com^\n"
                "@@||ads.com/ok/\n"
                "||imp.com^$important\n"
                "@@||imp.com^\n"
                "||r.com/a.js$redirect=noop.js\n"
                "||r.com/b.gif$redirect=hidden.gif\n"
                "||tp.com^$third-party\n"
                "||post.com^$method=post\n",
                0}});
  auto storage = new_resource_storage(kResources);
  use_resource_storage(*engine, *storage);
  // Done before any match, so the redirect row would fail if the engine only borrowed the store.
  storage.reset();  // the engine keeps the store

  struct Case {
    std::string url;
    std::string type;
    bool third_party;
    std::string method;
    bool matched;
    bool important;
    bool has_exception;
    const char* redirect;
  } cases[] = {
      {"https://ads.com/x.js", "script", true, "GET", true, false, false,
       nullptr},
      {"https://ads.com/ok/x.js", "script", true, "GET", false, false, true,
       nullptr},
      {"https://imp.com/x", "image", true, "GET", true, true, false, nullptr},
      {"https://r.com/a.js", "script", true, "GET", true, false, false,
       "data:application/javascript;base64,KGZ1bmN0aW9uKCl7fSkoKTs="},
      // The list's permission 0 does not cover the resource's mask 2: blocked,
      // not redirected.
      {"https://r.com/b.gif", "image", true, "GET", true, false, false,
       nullptr},
      {"https://tp.com/x", "image", true, "GET", true, false, false, nullptr},
      {"https://tp.com/x", "image", false, "GET", false, false, false, nullptr},
      {"https://post.com/x", "xhr", true, "POST", true, false, false, nullptr},
      {"https://post.com/x", "xhr", true, "GET", false, false, false, nullptr},
      {"https://ads.com/x", "", true, "GET", true, false, false,
       nullptr},  // empty type
      {"https://clean.org/", "script", true, "GET", false, false, false,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url + " " + c.type + " " + c.method);
    std::string host = c.url.substr(8, c.url.find('/', 8) - 8);
    EngineMatch m = matches(*engine, c.url, host, "page.org", c.type,
                            c.third_party, c.method);
    EXPECT_EQ(m.matched, c.matched);
    EXPECT_EQ(m.important, c.important);
    EXPECT_EQ(m.has_exception, c.has_exception);
    EXPECT_EQ(m.redirect.has_value, c.redirect != nullptr);
    // With no redirect the value must be empty too, not merely flagged as absent.
    EXPECT_EQ(m.redirect.value, c.redirect ? c.redirect : "");
    EXPECT_FALSE(m.extra.has_value);
  }
}

TEST(AdblockBridge, KeptFilterTextsNameTheDecidingFilters) {
  const std::string list = "||ads.com^\n@@||ads.com/ok^\n";
  auto kept = new_filter_set_keeping_filter_texts();
  ASSERT_TRUE(add_filter_list_with_permissions(*kept, Bytes(list), 0));
  auto engine = engine_from_filter_set(std::move(kept));
  // The host, type and party are given here and the method is left empty; neither filter depends
  // on it.
  EngineMatch blocked =
      matches(*engine, "https://ads.com/x", "ads.com", "", "script", true, "");
  EXPECT_TRUE(blocked.matched);
  EXPECT_EQ(blocked.filter, "||ads.com^");
  EXPECT_EQ(blocked.exception_filter, "");
  // The URL ends right after "ok", where the filter's ^ also matches the end of the address.
  EngineMatch excepted =
      matches(*engine, "https://ads.com/ok", "ads.com", "", "script", true, "");
  EXPECT_FALSE(excepted.matched);
  EXPECT_TRUE(excepted.has_exception);
  EXPECT_EQ(excepted.exception_filter, "@@||ads.com/ok^");

  // The browser's engine keeps no texts.
  EngineMatch plain = matches(*Compile({{list, 0}}), "https://ads.com/x",
                              "ads.com", "", "script", true, "");
  EXPECT_TRUE(plain.matched);
  EXPECT_EQ(plain.filter, "");
}

// The counterpart of the b.gif row in MatchesTable: the same filter and resource, but a list
// permission of 2 covers the resource's mask of 2. The data URL joins the resource's media type
// with its base64 content.
TEST(AdblockBridge, PermittedListGetsTheGatedRedirect) {
  auto engine = Compile({{"||r.com/b.gif$redirect=hidden.gif\n", 2}});
  auto storage = new_resource_storage(kResources);
  use_resource_storage(*engine, *storage);
  EngineMatch m = matches(*engine, "https://r.com/b.gif", "r.com", "", "image",
                          true, "GET");
  EXPECT_TRUE(m.matched);
  EXPECT_EQ(m.redirect.value, "data:image/gif;base64,R0lGODlh");
}

TEST(AdblockBridge, MatchesTakesAnInvalidArgumentAsEmpty) {
  // The first filter needs the right source host and the second has no conditions, so emptied
  // arguments show in opposite ways: one stops matching, the other still does. In the literals
  // below, the letter after \xFF must not be a hex digit, or it would become part of the escape.
  auto engine = Compile({{"||ads.com^$domain=page.org\n||any.com^\n", 0}});
  // An invalid source host becomes empty, so the domain= filter no longer
  // applies.
  EXPECT_FALSE(matches(*engine, "https://ads.com/", "ads.com", "page\xFF.org",
                       "script", true, "GET")
                   .matched);
  // An invalid request type becomes the empty type; the check still runs.
  EXPECT_TRUE(matches(*engine, "https://any.com/", "any.com", "", "scr\xFFipt",
                      true, "GET")
                  .matched);
}

TEST(AdblockBridge, SerializeDeserialize) {
  auto engine = Compile({{"||ads.com^\n##.ad\n", 0}});
  std::vector<uint8_t> data = serialize(*engine);
  // Must stop the test when it fails, since the truncated case below steps back from data.end().
  ASSERT_FALSE(data.empty());

  auto restored = new_engine();
  ASSERT_TRUE(deserialize(*restored, data));
  EXPECT_TRUE(matches(*restored, "https://ads.com/", "ads.com", "", "script",
                      true, "GET")
                  .matched);

  // Damaged forms that must be refused: nothing at all, foreign bytes, and a valid form that lacks
  // just its last byte.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"random", Bytes("\x13\x37 random bytes that are not an engine")},
      {"truncated", std::vector<uint8_t>(data.begin(), data.end() - 1)},
  };
  for (const Case& c : cases) {
    // A new engine for each case keeps one refused input from influencing the next.
    auto fresh = new_engine();
    EXPECT_FALSE(deserialize(*fresh, c.bytes)) << c.name;
  }
}

// Separates two kinds of failure. A malformed element empties the whole list, even after a good
// one, so the count is 0. A well-formed resource that the store refuses, here for content that is
// not base64, costs only itself, so its neighbour gives a count of 1.
TEST(AdblockBridge, ResourceStorageTable) {
  struct Case {
    const char* name;
    std::string text;
    size_t size;
  } cases[] = {
      {"the list", kResources, 3},
      {"empty text", "", 0},
      {"not JSON", "{nope", 0},
      {"not an array", R"({"name": "a"})", 0},
      {"empty array", "[]", 0},
      {"second element lacks content",
       R"([{"name": "a", "kind": "template", "content": ""}, {"name": "b", "kind": "template"}])",
       0},
      {"wrong kind", R"([{"name": "a", "kind": "mime", "content": ""}])", 0},
      {"permission out of range",
       R"([{"name": "a", "kind": "template", "content": "", "permission": 256}])",
       0},
      {"refused resource skipped",
       R"([{"name": "a", "kind": "template", "content": "!!"},
           {"name": "b", "kind": "template", "content": ""}])",
       1},
      {"not UTF-8",
       std::string(
           "[{\"name\": \"\xFF\", \"kind\": \"template\", \"content\": \"\"}]"),
       0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(new_resource_storage(c.text)->size(), c.size) << c.name;
}

TEST(AdblockBridge, UrlCosmeticResourcesJson) {
  auto empty = Compile({{"||ads.com^\n", 0}});
  // Compared as exact text: with no rules the keys are still all present, and the arrays are empty
  // rather than missing.
  EXPECT_EQ(url_cosmetic_resources(*empty, "https://example.org/"),
            R"({"hide_selectors":[],"procedural_actions":[],"exceptions":[],)"
            R"("injected_script":"","generichide":false})");
  // An invalid URL is taken as empty, so both calls must give the same answer.
  EXPECT_EQ(url_cosmetic_resources(*empty, "https://exa\xFFmple.org/"),
            url_cosmetic_resources(*empty, ""));

  // One filter for each key of the answer. The selector holds quotes and a backslash to test the
  // JSON escaping.
  auto engine =
      Compile({{"a.com##div[title=\"x\\\"y\"]\n"
                "a.com#@#.keep\n"
                "a.com#?#div:has-text(ad)\n"
                "a.com##+js(log, hi)\n"
                "@@||a.com^$generichide\n",
                0}});
  auto storage = new_resource_storage(kResources);
  use_resource_storage(*engine, *storage);
  // The raw text is kept beside the parsed form because nlohmann::json sorts its keys; spacing and
  // key order can be checked only on the text.
  std::string text = url_cosmetic_resources(*engine, "https://a.com/page");
  // The first blank must be the one after "try", three characters into "try {". Line breaks in the
  // script are escaped in JSON and do not count. Filters added above must bring no blanks into the
  // earlier arrays, or this fails.
  EXPECT_EQ(text.find_first_of(" \n"),
            text.find("try {") + 3);  // compact outside the script
  nlohmann::json json = nlohmann::json::parse(text);
  std::vector<std::string> keys;
  for (auto it = json.begin(); it != json.end(); ++it)
    keys.push_back(it.key());
  EXPECT_THAT(json["hide_selectors"], ElementsAre("div[title=\"x\\\"y\"]"));
  EXPECT_THAT(json["exceptions"], ElementsAre(".keep"));
  // A procedural action is itself JSON, carried as a string within the array, so a reader has to
  // parse it a second time.
  EXPECT_THAT(json["procedural_actions"],
              ElementsAre("{\"selector\":\"div:has-text(ad)\"}"));
  // The filter names "log" and the store holds "log.js"; the argument "hi" lands in the template,
  // and the result is wrapped in try and catch.
  EXPECT_EQ(json["injected_script"],
            "try {\nconsole.log('hi');\n} catch ( e ) { }\n");
  EXPECT_EQ(json["generichide"], true);
  // The keys are written in their fixed order.
  EXPECT_LT(text.find("\"hide_selectors\""),
            text.find("\"procedural_actions\""));
  EXPECT_LT(text.find("\"procedural_actions\""), text.find("\"exceptions\""));
  EXPECT_LT(text.find("\"exceptions\""), text.find("\"injected_script\""));
  EXPECT_LT(text.find("\"injected_script\""), text.find("\"generichide\""));
}

TEST(AdblockBridge, HiddenClassIdSelectors) {
  auto engine = Compile({{"##.ad\n###banner\n##.promo\n", 0}});
  EXPECT_TRUE(hidden_class_id_selectors(*engine, {}, {}, {}).empty());
  // Classes and ids go in as bare names, while exceptions and results are full selectors: "promo"
  // is dropped because ".promo" is excepted. The filter ###banner is the ## marker followed by
  // #banner.
  EXPECT_THAT(hidden_class_id_selectors(*engine, {"ad", "promo"}, {"banner"},
                                        {".promo"}),
              UnorderedElementsAre(".ad", "#banner"));
  // Any invalid text makes the answer empty, whatever the other names.
  EXPECT_TRUE(hidden_class_id_selectors(*engine, {"ad"}, {"banner"}, {"\xC0"})
                  .empty());
  EXPECT_TRUE(
      hidden_class_id_selectors(*engine, {"ad", "pro\xFFmo"}, {"banner"}, {})
          .empty());
}

// Ranges are byte offsets with an exclusive end. In "a.b.example.co.uk" the suffix is co.uk, so
// the domain takes 13 of the 17 bytes and starts at 4. An address, a bare suffix, a single label
// and the empty host have no registrable domain and give the empty range at their length.
TEST(RegistrableDomainResolver, Table) {
  struct Case {
    std::string host;
    uint32_t start;
    uint32_t end;
  } cases[] = {
      {"www.example.com", 4, 15},
      {"example.com", 0, 11},
      {"a.b.example.co.uk", 4, 17},
      {"user.github.io", 0, 14},  // private registries included
      {"192.168.10.1", 12, 12},
      {"com", 3, 3},
      {"localhost", 9, 9},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    DomainRange range = RegistrableDomainResolver(c.host);
    EXPECT_EQ(range.start, c.start) << c.host;
    EXPECT_EQ(range.end, c.end) << c.host;
  }
}

TEST(AdblockBridge, DomainResolverInstallsOnceAndIsUsed) {
  // The result is ignored because the resolver is not tied to an engine and an earlier call in the
  // same process may have installed it. After this line one is in place, so the second call must
  // fail.
  set_domain_resolver();
  EXPECT_FALSE(set_domain_resolver());
  // Entity filters strip the public suffix that the resolver finds.
  auto engine = Compile({{"/ad.js$domain=shop.*\n", 0}});
  EXPECT_TRUE(matches(*engine, "https://cdn.net/ad.js", "cdn.net",
                      "www.shop.co.uk", "script", true, "GET")
                  .matched);
  EXPECT_FALSE(matches(*engine, "https://cdn.net/ad.js", "cdn.net",
                       "shop.example.com", "script", true, "GET")
                   .matched);
}

}  // namespace
}  // namespace adblock
