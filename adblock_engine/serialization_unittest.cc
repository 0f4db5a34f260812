/*
 * Checks that an engine restored from its serialised bytes gives the same answers as the compiled
 * one, and that altered bytes are refused. The tests compile an engine from filter texts, take its
 * bytes and edit them, either as a whole or in the payload alone. An edited payload is given a
 * matching size and checksum again, so that the checks on its content decide the outcome and not
 * the checksum. The last tests hand whole lists and random or mutated inputs to the fuzz bodies.
 */
#include "adblock_engine/serialization.h"

#include <cstring>
#include <random>

#include "adblock_engine/engine_test_util.h"
#include "adblock_engine/fuzz_body.h"
#include "gtest/gtest.h"

namespace adblock_core {
namespace {

// The first filter must stay first and keep its sites: ConsistentChecksumDoesNotExcuseBadContent
// edits the first record and the first details at fixed offsets, as this filter's.
const std::vector<std::string> kFilters = {
    "||ads.example.com^$script,third-party,domain=news.com|~x.news.com|shop.*",
    "@@||ads.example.com/ok^",
    "/track[0-9]+/$image,match-case",
    "||cdn.example.com/a.js$redirect=noop.js:3,method=get",
    "||important.example^$important",
    "@@||nocosmetic.com^$generichide",
    "news.com,~x.news.com##.ad",
    "##.banner",
    "news.com#@#.banner",
    "news.com#?#div:has-text(ad)",
    "news.com##+js(set-constant, a, 1)",
};

std::string Serialized() {
  return test::MakeEngine(kFilters)->Serialize();
}

// Decisions and cosmetic answers of the restored engine equal those of the
// compiled one.
TEST(Serialization, RoundTripKeepsEveryAnswer) {
  auto compiled = test::MakeEngine(kFilters);
  Engine restored;
  ASSERT_TRUE(restored.Deserialize(compiled->Serialize()));
  // Resources are handed to the restored engine before the redirects and injected scripts are
  // compared.
  restored.UseResources(test::TestResources());
  // Serialising the restored engine must give the same bytes again, so a restore neither drops nor
  // reorders stored data.
  EXPECT_EQ(restored.Serialize(), compiled->Serialize());

  // The first two rows differ only in the initiator, an included site's subdomain and an excluded
  // site. The third meets the exception filter, and the two track12 rows differ only in letter
  // case, for the match-case filter.
  struct Case {
    const char* url;
    const char* source;
    const char* type;
  } cases[] = {
      {"https://ads.example.com/x.js", "www.news.com", "script"},
      {"https://ads.example.com/x.js", "x.news.com", "script"},
      {"https://ads.example.com/ok/x.js", "news.com", "script"},
      {"https://s.net/track12/p.gif", "", "image"},
      {"https://s.net/TRACK12/p.gif", "", "image"},
      {"https://cdn.example.com/a.js", "", "script"},
      {"https://important.example/x", "", "xhr"},
  };
  // The two engines are compared with each other, not with expected values, so a new row needs
  // only a URL, a source and a type.
  for (const Case& c : cases) {
    BlockerResult a = test::Check(*compiled, c.url, c.source, c.type);
    BlockerResult b = test::Check(restored, c.url, c.source, c.type);
    EXPECT_EQ(a.matched, b.matched) << c.url;
    EXPECT_EQ(a.important, b.important) << c.url;
    EXPECT_EQ(a.has_exception, b.has_exception) << c.url;
    EXPECT_EQ(a.redirect, b.redirect) << c.url;
    EXPECT_EQ(a.filter, b.filter) << c.url;
  }
  // The pages are a site with its own rules, a subdomain excluded from one of them, and a site
  // with a generichide exception.
  for (const char* url : {"https://news.com/", "https://x.news.com/",
                          "https://nocosmetic.com/"}) {
    UrlCosmetics a = compiled->UrlCosmeticResources(url);
    UrlCosmetics b = restored.UrlCosmeticResources(url);
    EXPECT_EQ(a.hide_selectors, b.hide_selectors) << url;
    EXPECT_EQ(a.procedural_actions, b.procedural_actions) << url;
    EXPECT_EQ(a.exceptions, b.exceptions) << url;
    EXPECT_EQ(a.injected_script, b.injected_script) << url;
    EXPECT_EQ(a.generichide, b.generichide) << url;
  }
}

TEST(Serialization, EmptyAndTruncatedDataAreRefused) {
  std::string data = Serialized();
  Engine engine;
  EXPECT_FALSE(engine.Deserialize(""));
  // Every proper prefix is tried. Below 32 bytes the header is incomplete; from there on the
  // payload is shorter than the size the header states.
  for (size_t n = 0; n < data.size(); ++n)
    ASSERT_FALSE(engine.Deserialize(std::string_view(data).substr(0, n))) << n;
  // One byte too many is refused as well, since the stated size must equal the payload's size, not
  // merely fit in it.
  EXPECT_FALSE(engine.Deserialize(data + "x"));
}

TEST(Serialization, EveryFlippedByteIsRefused) {
  std::string data = Serialized();
  Engine engine;
  for (size_t i = 0; i < data.size(); ++i) {
    std::string flipped = data;
    // Flipping the lowest bit reaches each header field in turn: magic, version, reserved, size
    // and checksum. In the payload it leaves the header intact, so there only the checksum
    // comparison stands between the change and the parser.
    flipped[i] ^= 0x01;
    ASSERT_FALSE(engine.Deserialize(flipped)) << "byte " << i;
  }
}

TEST(Serialization, FailedDeserializeLeavesTheEngineUnchanged) {
  auto engine = test::MakeEngine({"||ads.example.com^"});
  std::string before = engine->Serialize();
  // Seven bytes are fewer than the header needs. DeserializeFilters reads into local objects and
  // moves them out only after the last check.
  EXPECT_FALSE(engine->Deserialize("garbage"));
  EXPECT_EQ(engine->Serialize(), before);
  EXPECT_TRUE(test::Check(*engine, "https://ads.example.com/").matched);
}

// A payload that passes the checksum still has every length, count and value
// checked.
TEST(Serialization, ConsistentChecksumDoesNotExcuseBadContent) {
  // Keeps the first 16 header bytes (magic, version, reserved) and appends the new payload's size
  // and checksum, low byte first, which makes up the 32-byte header.
  auto reseal = [](std::string payload) {
    std::string header = Serialized().substr(0, 16);
    for (uint64_t v :
         {static_cast<uint64_t>(payload.size()), Checksum(payload)}) {
      for (int i = 0; i < 8; ++i)
        header.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    return header + payload;
  };
  std::string payload = Serialized().substr(kSerializationHeaderSize);
  Engine engine;
  // The unedited payload must pass once resealed; otherwise the refusals below could come from the
  // resealing itself.
  ASSERT_TRUE(engine.Deserialize(reseal(payload)));
  // Filter count far beyond the bytes present.
  std::string huge = payload;
  // Byte 3 is the top byte of the little-endian record count, so the count becomes at least
  // 0x7f000000, over two billion records.
  huge[3] = '\x7f';
  EXPECT_FALSE(engine.Deserialize(reseal(huge)));
  // Here the size and checksum agree and all sections parse; the byte left over after the last
  // section is what causes the refusal.
  EXPECT_FALSE(engine.Deserialize(reseal(payload + std::string(1, '\0'))));

  // The network filters' sections: records (32 bytes), details (40 bytes),
  // texts, site hashes, each after its u32 count. The first filter names
  // sites, so it has the first details.
  auto u32 = [&](size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
      v |= static_cast<uint32_t>(static_cast<uint8_t>(payload[at + i]))
           << (8 * i);
    return v;
  };
  const size_t records = 4;
  // Skips the records and the next section's count. With six records, for example, the details
  // would start at 4 + 6 * 32 + 4 = 200. Each later offset is found the same way from the count
  // just before it.
  const size_t details = records + size_t{u32(0)} * 32 + 4;
  const size_t texts = details + size_t{u32(details - 4)} * 40 + 4;
  const size_t hashes = texts + u32(texts - 4) + 4;
  struct Case {
    const char* what;
    size_t offset;  // into the payload
    uint32_t value;
  } cases[] = {
      {"flags with bits the engine does not know", records, 0xff000000u},
      {"a type mask beyond the known types", records + 4, 1u << 20},
      {"no type at all", records + 4, 0},
      {"an unknown index token state", records + 12, 3u << 8},
      {"reserved bits set", records + 12, 1u << 16},
      {"a pattern past the end of the texts", records + 20, 0x7fffffff},
      {"a pattern longer than the texts", records + 24, 0x7fffffff},
      {"details past the end of the details", records + 28, 0x7fffffff},
      {"a redirect longer than the texts", details + 4, 0x7fffffff},
      {"sites past the end of the hashes", details + 20, 0x7fffffff},
      {"more included sites than hashes", details + 24, 0x7fffffff},
  };
  // Overwrites in place, low byte first, so the payload keeps its length and the offsets worked
  // out above stay valid.
  auto put = [](std::string& data, size_t at, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
      data[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh copy, so a refusal comes from that one edit.
    std::string bad = payload;
    put(bad, c.offset, c.value, 4);
    EXPECT_FALSE(engine.Deserialize(reseal(bad))) << c.what;
  }

  // The first filter's included and excluded sites taken as one included
  // list of two hashes, sorted, then led by the largest hash.
  std::string unsorted = payload;
  put(unsorted, details + 24, 2, 4);
  put(unsorted, details + 28, 0, 4);
  put(unsorted, hashes, 1, 8);
  put(unsorted, hashes + 8, 2, 8);
  ASSERT_TRUE(engine.Deserialize(reseal(unsorted)));  // still well-formed
  // The previous payload was accepted with hashes 1 and 2. Only the first value changes here, so
  // the refusal is due to the order alone.
  put(unsorted, hashes, UINT64_MAX, 8);
  EXPECT_FALSE(engine.Deserialize(reseal(unsorted)));
}

// The host hashes of plain host filters and the cosmetic indices are stored
// too: a restore checks their order and that each position names a filter of
// the kind its index holds.
TEST(Serialization, StoredHostsAndIndicesAreChecked) {
  // The list fills each section edited below: two plain hosts, one class selector, one selector
  // that is neither a class nor an id, one scriptlet for all sites and one exception for all
  // sites.
  auto compiled = test::MakeEngine(
      {"||a.example^", "||b.example^", "##.generic", "###gen-id", "##div > p",
       "##+js(set-constant, x, 1)", "~c.example##.not-there",
       "d.example##.specific", "#@#.excepted", "/path/$script"},
      0, /*keep_filter_text=*/false);
  const std::string data = compiled->Serialize();
  std::string payload = data.substr(kSerializationHeaderSize);
  auto reseal = [&](const std::string& p) {
    std::string out = data.substr(0, 16);
    for (uint64_t v : {static_cast<uint64_t>(p.size()), Checksum(p)}) {
      for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    return out + p;
  };
  Engine engine;
  ASSERT_TRUE(engine.Deserialize(reseal(payload)));

  // Each section: a u32 count, then that many elements of its size.
  const size_t sizes[] = {32, 40, 1, 8, 8,                // network
                          40, 1, 8, 4, 4, 4, 4,           // cosmetic
                          4,  4, 4, 4, 4, 4, 4, 4};       // hash indices
  // Positions in `sizes`: the network part takes 0 to 4 and the cosmetic part 5 to 11, so the hash
  // indices start at 12.
  enum Section {
    kBlockedHosts = 4,
    kCosmeticRecords = 5,
    kGenericExceptions = 8,
    kOtherGeneric = 9,
    kGenericScriptlets = 10,
    kClassKeys = 12,
    kClassIds = 13,
  };
  std::vector<size_t> at;  // where each section's elements start
  std::vector<uint32_t> count;
  size_t pos = 0;
  // Walks the payload from count to count. Two host hashes, for example, move `pos` on by 4 + 2 *
  // 8 = 20 bytes.
  for (size_t size : sizes) {
    uint32_t n;
    std::memcpy(&n, payload.data() + pos, 4);
    at.push_back(pos + 4);
    count.push_back(n);
    pos += 4 + size_t{n} * size;
  }
  // Ending exactly at the payload's end shows that the table of sizes still fits the layout;
  // otherwise the edits below would hit the wrong bytes.
  ASSERT_EQ(pos, payload.size());
  // The first case below copies the second host hash over the first, so it needs two. The others
  // copy or overwrite the first element of a section, which must exist.
  ASSERT_EQ(count[kBlockedHosts], 2u);
  ASSERT_EQ(count[kClassKeys], 1u);
  ASSERT_EQ(count[kOtherGeneric], 1u);
  ASSERT_EQ(count[kGenericScriptlets], 1u);
  ASSERT_EQ(count[kGenericExceptions], 1u);
  auto get32 = [&](size_t offset) {
    uint32_t v;
    std::memcpy(&v, payload.data() + offset, 4);
    return v;
  };
  // The first case makes two host hashes equal, so equal neighbours are refused as well as falling
  // ones. The bytes ff ff 00 00 are position 65535, far past the few records here. The remaining
  // cases use positions that exist but name a filter of the wrong kind.
  struct Case {
    const char* what;
    size_t offset;
    std::string bytes;
  } cases[] = {
      {"host hashes out of order", at[kBlockedHosts],
       payload.substr(at[kBlockedHosts] + 8, 8)},
      {"a class entry past the records", at[kClassIds],
       std::string("\xff\xff\0\0", 4)},
      {"a class entry naming a scriptlet", at[kClassIds],
       payload.substr(at[kGenericScriptlets], 4)},
      {"a scriptlet entry naming a selector", at[kGenericScriptlets],
       payload.substr(at[kOtherGeneric], 4)},
      {"an exception entry naming a selector", at[kGenericExceptions],
       payload.substr(at[kOtherGeneric], 4)},
  };
  for (const Case& c : cases) {
    std::string bad = payload;
    // The replacement is as long as what it replaces, so no section moves.
    bad.replace(c.offset, c.bytes.size(), c.bytes);
    EXPECT_FALSE(engine.Deserialize(reseal(bad))) << c.what;
  }
  // Keys and positions of one index differ in number.
  std::string uneven = payload;
  // The count lies in the four bytes before the elements. It goes from 1 to 2 without a key being
  // added, so the next section's count is read as the second key.
  const uint32_t keys = get32(at[kClassKeys] - 4) + 1;
  uneven.replace(at[kClassKeys] - 4, 4,
                 std::string(reinterpret_cast<const char*>(&keys), 4));
  EXPECT_FALSE(engine.Deserialize(reseal(uneven)));
  ASSERT_GT(count[kCosmeticRecords], 0u);

  // The restored engine answers as the compiled one.
  engine.UseResources(test::TestResources());
  EXPECT_TRUE(test::Check(engine, "https://sub.a.example/x").matched);
  // The name ends in the same letters as a.example but is not under it, so a match must begin at a
  // label boundary.
  EXPECT_FALSE(test::Check(engine, "https://aa.example/x").matched);
  // Class and id names are passed without their "." or "#"; the answers carry the full selectors.
  EXPECT_EQ(engine.HiddenClassIdSelectors({"generic"}, {"gen-id"}, {}),
            (std::vector<std::string>{"#gen-id", ".generic"}));
  EXPECT_EQ(engine.Serialize(), data);
}

TEST(Serialization, OtherVersionsAreRefused) {
  std::string data = Serialized();
  // Byte 8, just after the magic, is the version's lowest byte. The rest of the data stays valid,
  // so only the version is at odds.
  data[8] = static_cast<char>(kSerializationVersion + 1);
  Engine engine;
  EXPECT_FALSE(engine.Deserialize(data));
}

// Lists whose compiled engine once failed to restore; the fuzz body aborts
// unless the restore reproduces the same bytes.
TEST(Serialization, EveryCompiledListRestores) {
  // The first literal is split after \xA1 because a hex escape takes in every hex digit that
  // follows, and the "C" would become part of it.
  const std::string lists[] = {
      // A character led by the byte-order mark's first byte (base64
      // 76+hQypv): trimming that byte alone left invalid UTF-8 in the pattern.
      "\xEF\xAF\xA1" "C*o",
      "\xEF\xBB\xBF||bom.example^\n\xEF\xBB\xBF##.ad",
  };
  for (const std::string& list : lists) {
    FuzzListInput(reinterpret_cast<const uint8_t*>(list.data()), list.size());
    auto compiled = test::MakeEngine({list});
    Engine restored;
    EXPECT_TRUE(restored.Deserialize(compiled->Serialize())) << list;
  }
}

// The fuzz target's body over random and mutated inputs, a bounded number of
// times.
TEST(Fuzz, RandomAndMutatedInputsNeverCrash) {
  // The fixed seed gives the same sequence of inputs on every run, so a failure can be repeated.
  std::mt19937 rng(20261219);
  std::string serialized = Serialized();
  std::string list;
  for (const std::string& f : kFilters)
    list += f + "\n";
  const std::string seeds[] = {serialized, list, ""};
  for (int i = 0; i < 1500; ++i) {
    std::string input = seeds[i % 3];
    int kind = rng() % 4;
    // An empty input has no byte to overwrite, and a remainder by its size would divide by zero,
    // so it is filled with random bytes whatever the kind.
    if (kind == 0 || input.empty()) {
      input.resize(rng() % 256);
      for (char& c : input)
        c = static_cast<char>(rng());
    } else if (kind == 1) {
      for (int k = 0; k < 4; ++k)
        input[rng() % input.size()] = static_cast<char>(rng());
    } else if (kind == 2) {
      // The added one allows the full length too, so some inputs pass through uncut.
      input.resize(rng() % (input.size() + 1));
    } else {
      // Pieces of filter syntax lead the parser further than random bytes would. Inserted into
      // serialised data, they shift everything behind them.
      const char* pieces[] = {"||",  "^",       "*",         "$",         "##",
                              "#@#", "+js(",    ",",         "|",         "/",
                              "~",   "domain=", "redirect=", "badfilter", "\n",
                              "'",   "\\",      "{"};
      input.insert(rng() % (input.size() + 1),
                   pieces[rng() % std::size(pieces)]);
    }
    // There is no expectation to check: a failure shows as a crash or an abort inside the body.
    FuzzEngineInput(reinterpret_cast<const uint8_t*>(input.data()),
                    input.size());
  }
}

}  // namespace
}  // namespace adblock_core
