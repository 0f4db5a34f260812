/*
 * Exercises the C interface end to end: lists go into a filter set, the set becomes an engine, and
 * requests or pages are then checked against it. Small helpers wrap strings as borrowed views and
 * turn returned lists into vectors. The tests pin down what is refused, what an out-of-range index
 * returns and who frees what. The resolver test changes process-wide state, so it allows for an
 * earlier installation; the last test checks the public suffix lookup directly.
 */
#include "adblock_engine/adblock_engine.h"

#include <string>
#include <utility>
#include <vector>

#include "adblock_engine/domain.h"
#include "adblock_engine/engine_test_util.h"
#include "gtest/gtest.h"

namespace {

// Borrows the string's buffer, so tests keep their texts in named variables; a view of a temporary
// would dangle once the statement ends.
adblock_str S(const std::string& s) {
  return {s.data(), s.size()};
}

// Keeps the filter texts so that tests can check which filter decided a match. The set is consumed
// here; the caller frees only the engine.
adblock_engine* EngineOf(const std::string& list, uint8_t permission = 0) {
  adblock_filter_set* set = adblock_filter_set_new(true);
  EXPECT_TRUE(adblock_filter_set_add_list(set, S(list), permission));
  return adblock_engine_from_filter_set(set);
}

// Copies the texts out before freeing the list, because the views point into it. The caller must
// not use `list` again.
std::vector<std::string> Items(adblock_string_list* list) {
  std::vector<std::string> out;
  for (size_t i = 0; i < adblock_string_list_size(list); ++i) {
    adblock_str s = adblock_string_list_get(list, i);
    out.emplace_back(s.data, s.size);
  }
  adblock_string_list_free(list);
  return out;
}

// Both strings must outlive the returned struct, which only points at them. Value initialisation
// leaves the alias and dependency arrays null with zero counts.
adblock_resource Template(const std::string& name, const std::string& base64) {
  adblock_resource r{};
  r.name = S(name);
  r.is_template = true;
  r.content_base64 = S(base64);
  return r;
}

TEST(AdblockEngineCApi, ListThatIsNotUtf8IsRefusedAndLeavesTheSetAsItWas) {
  adblock_filter_set* set = adblock_filter_set_new(false);
  std::string good = "||good.example^\n";
  // 0xC3 opens a two-byte sequence, but 0x28 is no continuation byte. The line before it is a
  // valid filter, so the test shows that the list is not taken up to the bad byte.
  std::string bad = "||bad.example^\n\xC3\x28\n";
  EXPECT_TRUE(adblock_filter_set_add_list(set, S(good), 0));
  EXPECT_FALSE(adblock_filter_set_add_list(set, S(bad), 0));
  std::string some_unparseable =
      "||x.example^\n$$$\n##\n||y.example^$nonsense\n";
  // Lines that fail to parse do not fail the call: it returns true and the x.example filter still
  // takes effect.
  EXPECT_TRUE(adblock_filter_set_add_list(set, S(some_unparseable), 0));
  adblock_engine* engine = adblock_engine_from_filter_set(set);
  auto matches = [&](const std::string& url) {
    std::string type = "script", method = "GET", empty;
    adblock_request request{S(url), S(empty), S(empty), S(type), 1, S(method)};
    // Needs no initialiser, since the match call writes all the fields.
    adblock_match match;
    adblock_engine_match(engine, &request, &match);
    // Read before the clear, which resets the flag to false.
    bool matched = match.matched;
    adblock_match_clear(&match);
    return matched;
  };
  EXPECT_TRUE(matches("https://good.example/"));
  EXPECT_TRUE(matches("https://x.example/"));
  EXPECT_FALSE(matches("https://bad.example/"));
  adblock_engine_free(engine);
}

// The set counts, over all its lists, the lines it left out and why.
TEST(AdblockEngineCApi, DroppedLinesAreCountedByReason) {
  adblock_filter_set* set = adblock_filter_set_new(false);
  std::string first =
      "! comment\n||ok.example^\n||a.example^$csp=script-src\n"
      "||b.example^$CSP=x\n||c.example^$removeparam=utm\n"
      "a.com#%#window.x=1\n##div:has-text(ad)\n||d.example^$domain=\n"
      "##.a{}\n0.0.0.0 ok.example bad/host\n";
  std::string second = "||e.example^$popup\n||f.example^$object-subrequest\n";
  EXPECT_TRUE(adblock_filter_set_add_list(set, S(first), 0));
  EXPECT_TRUE(adblock_filter_set_add_list(set, S(second), 0));
  std::vector<std::pair<std::string, size_t>> dropped;
  // The total includes both lists: eight lines are left out of the first and two of the second,
  // ten in nine reasons. The comment line and the ok.example filter are not among them.
  for (size_t i = 0; i < adblock_filter_set_dropped_reasons(set); ++i) {
    adblock_str reason = adblock_filter_set_dropped_reason(set, i);
    dropped.emplace_back(std::string(reason.data, reason.size),
                         adblock_filter_set_dropped_lines(set, i));
  }
  EXPECT_EQ(dropped, (std::vector<std::pair<std::string, size_t>>{
                         {"#%# rule", 1},
                         {"generic procedural or extended cosmetic filter", 1},
                         {"malformed hosts-file entry", 1},
                         {"malformed network filter", 1},
                         {"malformed or unsafe cosmetic filter", 1},
                         {"only obsolete types", 1},
                         {"option $csp", 2},
                         {"option $popup", 1},
                         {"option $removeparam", 1},
                     }));
  // The index equal to the number of reasons is the first one out of range.
  EXPECT_EQ(adblock_filter_set_dropped_lines(set, dropped.size()), 0u);
  adblock_filter_set_free(set);
}

TEST(AdblockEngineCApi, MatchFillsEveryField) {
  // A single filter both blocks the request and names the redirect, so one match can fill the
  // flags, the data URL and the filter text.
  adblock_engine* engine = EngineOf("||ads.example^$redirect=noop.txt\n");
  adblock_resources* resources = adblock_resources_new();
  adblock_resource noop{};
  std::string name = "noop.txt", mime = "text/plain", content = "";
  noop.name = S(name);
  noop.mime = S(mime);
  noop.content_base64 = S(content);
  ASSERT_TRUE(adblock_resources_add(resources, &noop));
  adblock_engine_use_resources(engine, resources);
  adblock_resources_free(resources);  // the engine keeps its own reference

  std::string url = "https://ads.example/x", type = "", method = "GET", empty;
  adblock_request request{S(url), S(empty), S(empty), S(type), -1, S(method)};
  adblock_match match;
  adblock_engine_match(engine, &request, &match);
  EXPECT_TRUE(match.matched);
  EXPECT_FALSE(match.important);
  EXPECT_FALSE(match.has_exception);
  EXPECT_TRUE(match.has_redirect);
  EXPECT_STREQ(match.redirect, "data:text/plain;base64,");
  EXPECT_STREQ(match.filter, "||ads.example^$redirect=noop.txt");
  EXPECT_STREQ(match.exception_filter, "");
  adblock_match_clear(&match);
  // The clear also nulls the pointers, so a stale one cannot be freed again.
  EXPECT_EQ(match.redirect, nullptr);
  adblock_engine_free(engine);
}

TEST(AdblockEngineCApi, ResourcesRefusedOneByOne) {
  adblock_resources* resources = adblock_resources_new();
  std::string ok = "YQ==", bad = "%%%", a_name = "a.js", b_name = "b.js";
  adblock_resource a = Template(a_name, ok);
  adblock_resource b = Template(b_name, bad);
  adblock_resource c = Template(a_name, ok);
  // The first is taken, the second has content that is not base64, and the third reuses the name
  // a.js. The count of 1 shows that the refusals stored nothing.
  EXPECT_TRUE(adblock_resources_add(resources, &a));
  EXPECT_FALSE(adblock_resources_add(resources, &b));
  EXPECT_FALSE(adblock_resources_add(resources, &c));
  EXPECT_EQ(adblock_resources_count(resources), 1u);
  adblock_resources_free(resources);
}

TEST(AdblockEngineCApi, SerializeAndDeserialize) {
  adblock_engine* engine = EngineOf("||ads.example^\n##.ad\n");
  uint8_t* data = nullptr;
  size_t size = 0;
  adblock_engine_serialize(engine, &data, &size);
  ASSERT_GT(size, 0u);
  adblock_engine* restored = adblock_engine_new();
  EXPECT_FALSE(adblock_engine_deserialize(restored, nullptr, 0));
  // One byte short is enough to be refused. The same engine then accepts the full data, so failed
  // attempts leave it usable.
  EXPECT_FALSE(adblock_engine_deserialize(restored, data, size - 1));
  EXPECT_TRUE(adblock_engine_deserialize(restored, data, size));
  adblock_bytes_free(data);
  adblock_engine_free(restored);
  adblock_engine_free(engine);
}

TEST(AdblockEngineCApi, CosmeticsAccessors) {
  adblock_engine* engine = EngineOf("a.com##.ad\na.com#@#.x\n");
  std::string url = "https://a.com/";
  adblock_cosmetics* c = adblock_engine_url_cosmetic_resources(engine, S(url));
  ASSERT_EQ(adblock_cosmetics_hide_selector_count(c), 1u);
  // Building a string from the bare pointer relies on the NUL after the text.
  EXPECT_EQ(std::string(adblock_cosmetics_hide_selector(c, 0).data), ".ad");
  EXPECT_EQ(adblock_cosmetics_hide_selector(c, 5).size,
            0u);  // out of range is empty
  // The exception is reported although no filter in the list hides .x.
  ASSERT_EQ(adblock_cosmetics_exception_count(c), 1u);
  EXPECT_EQ(adblock_cosmetics_procedural_count(c), 0u);
  EXPECT_EQ(adblock_cosmetics_injected_script(c).size, 0u);
  EXPECT_FALSE(adblock_cosmetics_generichide(c));
  adblock_cosmetics_free(c);
  adblock_engine_free(engine);
}

// Any text that is not UTF-8, in any of the three lists, empties the answer.
TEST(AdblockEngineCApi, HiddenClassIdSelectorsEmptyForAnyInvalidText) {
  adblock_engine* engine = EngineOf("##.ad\n###banner\n##.promo\n");
  // Classes and ids are bare names, while exceptions are whole selectors, hence the dot in
  // ".promo". The byte 0xFF never occurs in UTF-8.
  std::string ad = "ad", banner = "banner", promo = ".promo",
              invalid = "pro\xFFmo";
  struct Case {
    const char* name;
    std::vector<adblock_str> classes, ids, exceptions;
    std::vector<std::string> expected;
  } cases[] = {
      {"valid", {S(ad)}, {S(banner)}, {S(promo)}, {"#banner", ".ad"}},
      {"nothing", {}, {}, {}, {}},
      {"bad class", {S(ad), S(invalid)}, {S(banner)}, {}, {}},
      {"bad id", {S(ad)}, {S(invalid)}, {}, {}},
      {"bad exception", {S(ad)}, {S(banner)}, {S(invalid)}, {}},
  };
  // Each bad case also holds valid names that would yield a selector by themselves, so an empty
  // answer means the whole query was dropped.
  for (const Case& c : cases) {
    EXPECT_EQ(Items(adblock_engine_hidden_class_id_selectors(
                  engine, c.classes.data(), c.classes.size(), c.ids.data(),
                  c.ids.size(), c.exceptions.data(), c.exceptions.size())),
              c.expected)
        << c.name;
  }
  adblock_engine_free(engine);
}

adblock_domain_range PslResolver(const char* host, size_t len) {
  adblock_core::DomainRange r =
      adblock_core::PslDomainRange(std::string_view(host, len));
  return {r.start, r.end};
}

TEST(AdblockEngineCApi, DomainResolverInstallsOnce) {
  EXPECT_FALSE(adblock_set_domain_resolver(nullptr));
  // The result depends on test order, so it is not checked. After this call some resolver is
  // installed either way, and the next attempt must fail.
  bool first = adblock_set_domain_resolver(&PslResolver);
  EXPECT_FALSE(adblock_set_domain_resolver(&PslResolver));
  (void)first;  // another test of this binary may have installed it first
  EXPECT_EQ(adblock_core::RegistrableDomain("a.b.example.co.uk"),
            "example.co.uk");
}

TEST(PslDomainRange, Table) {
  struct Case {
    const char* host;
    uint32_t start;
    uint32_t end;
  } cases[] = {
      {"www.example.com", 4, 15},
      {"example.com", 0, 11},
      {"a.b.example.co.uk", 4, 17},
      {"192.168.1.10", 12, 12},
      {"[::1]", 5, 5},
      {"com", 3, 3},
      {"localhost", 9, 9},
      {"", 0, 0},
      {"foo.github.io", 0, 13},
  };
  for (const Case& c : cases) {
    adblock_core::DomainRange r = adblock_core::PslDomainRange(c.host);
    EXPECT_EQ(r.start, c.start) << c.host;
    EXPECT_EQ(r.end, c.end) << c.host;
  }
}

}  // namespace
