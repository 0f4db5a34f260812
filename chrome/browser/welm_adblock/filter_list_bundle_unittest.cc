/*
 * Checks the bundle parser, the signed-index verifier, the update gates, the list file name rule
 * and the reader of the built-in asset. Parser tests pass zip bytes straight in, while verifier
 * tests pair an archive with an index signed by a test key and then spoil one part. An empty
 * refusal text means acceptance, and the exact text otherwise shows which check stopped the
 * bundle. Most size limits come from the constants of the code under test, so the fixtures move
 * with them.
 */
#include "chrome/browser/welm_adblock/filter_list_bundle.h"

#include <tuple>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/values.h"
#include "chrome/browser/welm_adblock/test_bundle.h"
#include "gtest/gtest.h"

namespace welm_adblock {
namespace {

using test::MakeBundle;
using test::MakeIndex;
using test::MakeZip;

// An array and not a pointer, because the size arithmetic further down uses sizeof, which counts
// the closing NUL.
constexpr char kResources[] =
    R"([{"name":"a","kind":"template","content":""}])";

std::string Json(base::Value::Dict dict) {
  std::string json;
  base::JSONWriter::Write(base::Value(std::move(dict)), &json);
  return json;
}

// The result is dereferenced unchecked, so the text must parse to a JSON object, as MakeIndex's
// output does.
base::Value::Dict Dict(const std::string& json) {
  return *base::JSONReader::ReadDict(json);
}

TEST(ParseFilterListBundle, ReadsManifestListsAndResources) {
  // The manifest stands after the lists, so the parser cannot count on meeting it first. The
  // directory entry and the README must not get in the way.
  std::string archive = MakeZip({
      {"lists/", ""},
      {"README", "ignored"},
      {"lists/base.txt", "||ads.example^\n"},
      {"lists/extra/annoyances.txt", "##.popup\n"},
      {"manifest.json",
       test::Manifest("2026-12-19", {{"extra/annoyances", 257}, {"base", -1}},
                      "desktop")},
      {"resources.json", kResources},
  });
  std::optional<FilterListBundle> bundle = ParseFilterListBundle(archive);
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->created, "2026-12-19");
  EXPECT_EQ(bundle->platform, "desktop");
  EXPECT_EQ(bundle->resources, kResources);
  EXPECT_EQ(bundle->digest, ComputeBundleDigest(archive));
  ASSERT_EQ(bundle->lists.size(), 2u);
  // Lists follow the manifest's order, not the archive's: lists/base.txt is stored first but comes
  // out second.
  EXPECT_EQ(bundle->lists[0].name, "extra/annoyances");
  EXPECT_EQ(bundle->lists[0].permission, 1);  // low 8 bits of 257
  EXPECT_EQ(bundle->lists[0].text, "##.popup\n");
  // -1 is all ones in two's complement, so its low 8 bits are 255.
  EXPECT_EQ(bundle->lists[1].permission, 0xFF);
  EXPECT_EQ(bundle->lists[1].text, "||ads.example^\n");
}

TEST(ParseFilterListBundle, RefusalTable) {
  std::string manifest = test::Manifest("1", {{"base", 0}});
  // An empty resources.json is refused like an absent one, and so is a manifest that names no
  // lists. Format 1.0 is refused although it equals 1, as the JSON reader yields a double for it
  // and not an integer.
  struct Case {
    const char* name;
    std::string archive;
  } cases[] = {
      {"not a zip", "PK\x03\x04 nothing"},
      {"empty", ""},
      {"no resources.json",
       MakeZip({{"manifest.json", manifest}, {"lists/base.txt", "x"}})},
      {"empty resources.json", MakeZip({{"manifest.json", manifest},
                                        {"resources.json", ""},
                                        {"lists/base.txt", "x"}})},
      {"list missing",
       MakeZip({{"manifest.json", manifest}, {"resources.json", kResources}})},
      {"empty lists array",
       MakeZip({{"manifest.json", R"({"format":1,"created":"1","lists":[]})"},
                {"resources.json", kResources}})},
      {"format 2",
       MakeZip({{"manifest.json",
                 R"({"format":2,"created":"1","lists":[{"name":"b"}]})"},
                {"resources.json", kResources},
                {"lists/b.txt", ""}})},
      {"format 1.0",
       MakeZip({{"manifest.json",
                 R"({"format":1.0,"created":"1","lists":[{"name":"b"}]})"},
                {"resources.json", kResources},
                {"lists/b.txt", ""}})},
      {"manifest with a comment",
       MakeZip({{"manifest.json",
                 R"({"format":1,/*x*/"created":"1","lists":[{"name":"b"}]})"},
                {"resources.json", kResources},
                {"lists/b.txt", ""}})},
      {"created not a string",
       MakeZip({{"manifest.json",
                 R"({"format":1,"created":1,"lists":[{"name":"b"}]})"},
                {"resources.json", kResources},
                {"lists/b.txt", ""}})},
      {"list without a name",
       MakeZip({{"manifest.json",
                 R"({"format":1,"created":"1","lists":[{"nom":"b"}]})"},
                {"resources.json", kResources},
                {"lists/b.txt", ""}})},
  };
  for (const Case& c : cases)
    EXPECT_FALSE(ParseFilterListBundle(c.archive)) << c.name;
}

// A bundle padded with a stored entry to exactly `size` bytes.
std::string BundleOfSize(size_t size) {
  // Storing keeps the archive's growth equal to the padding's: if the archive takes 600 bytes with
  // no padding, a size of 1000 needs 400 bytes of it. The size asked for must be at least the
  // overhead, or the unsigned subtraction wraps.
  auto make = [](size_t pad) {
    return MakeZip({{"manifest.json", test::Manifest("1", {{"base", 0}})},
                    {"resources.json", kResources},
                    {"lists/base.txt", "||a^\n"},
                    {"pad", std::string(pad, 'p')}},
                   /*store=*/true);
  };
  size_t overhead = make(0).size();
  return make(size - overhead);
}

TEST(ParseFilterListBundle, ArchiveSizeCapIsInclusive) {
  std::string at_cap = BundleOfSize(kMaxBundleSize);
  // Checks the padding arithmetic first, so that a fixture of the wrong size is not taken for a
  // fault in the parser.
  ASSERT_EQ(at_cap.size(), kMaxBundleSize);
  EXPECT_TRUE(ParseFilterListBundle(at_cap));
  std::string over_cap = BundleOfSize(kMaxBundleSize + 1);
  ASSERT_EQ(over_cap.size(), kMaxBundleSize + 1);
  EXPECT_FALSE(ParseFilterListBundle(over_cap));
}

TEST(ParseFilterListBundle, UnusedEntriesCountAgainstTheEntryCap) {
  // No list refers to the README, yet it unpacks to one byte more than an entry may have. The run
  // of NULs deflates to a small fraction of that.
  std::string archive =
      MakeZip({{"manifest.json", test::Manifest("1", {{"base", 0}})},
               {"resources.json", kResources},
               {"lists/base.txt", "||a^\n"},
               {"README", std::string(kMaxBundleEntrySize + 1, '\0')}});
  EXPECT_FALSE(ParseFilterListBundle(archive));
}

// A few kilobytes of archive may unpack to gigabytes: every entry, and every
// list the manifest names again, counts against one total for the bundle, and
// the manifest, which costs many times its size once read, has a cap of its
// own.
TEST(ParseFilterListBundle, EntriesTogetherAreCapped) {
  const std::string manifest = test::Manifest("1", {{"base", 0}});
  const std::string list = "||a^\n";
  // What is left for the README once the other three entries are counted. The + 1 takes back the
  // closing NUL in sizeof: kResources has 45 characters and the list 5, so fill is the cap less
  // the manifest's size less 50.
  const size_t fill = kMaxBundleUnpackedSize - manifest.size() -
                      sizeof(kResources) + 1 - list.size();
  // Two of these make 80 MiB, or 83886080 bytes, which is past the bundle's total. Naming one list
  // twice reaches the same sum from a single entry.
  const std::string forty_mib(40 << 20, '\n');
  // The manifest padded with blanks, which JSON allows, to `size` bytes.
  auto manifest_of_size = [&](size_t size) {
    // The size must not be below the manifest's own, or the count of blanks wraps.
    return manifest + std::string(size - manifest.size(), ' ');
  };
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> entries;
    std::string refusal;  // empty when it parses
  } cases[] = {
      {"at the cap",
       {{"manifest.json", manifest},
        {"resources.json", kResources},
        {"lists/base.txt", list},
        {"README", std::string(fill, '\0')}},
       ""},
      {"one byte over, in an unused entry",
       {{"manifest.json", manifest},
        {"resources.json", kResources},
        {"lists/base.txt", list},
        {"README", std::string(fill + 1, '\0')}},
       kBundleTooLargeRefusal},
      {"two lists under the entry cap",
       {{"manifest.json", test::Manifest("1", {{"a", 0}, {"b", 0}})},
        {"resources.json", kResources},
        {"lists/a.txt", forty_mib},
        {"lists/b.txt", forty_mib}},
       kBundleTooLargeRefusal},
      {"one list named twice",
       {{"manifest.json", test::Manifest("1", {{"a", 0}, {"a", 1}})},
        {"resources.json", kResources},
        {"lists/a.txt", forty_mib}},
       kBundleTooLargeRefusal},
      {"manifest at its cap",
       {{"manifest.json", manifest_of_size(kMaxBundleManifestSize)},
        {"resources.json", kResources},
        {"lists/base.txt", list}},
       ""},
      {"manifest a byte over its cap",
       {{"manifest.json", manifest_of_size(kMaxBundleManifestSize + 1)},
        {"resources.json", kResources},
        {"lists/base.txt", list}},
       kManifestTooLargeRefusal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string refusal;
    std::optional<FilterListBundle> bundle =
        ParseFilterListBundle(MakeZip(c.entries), &refusal);
    // Checked both ways: an accepted bundle must leave the refusal empty, and a refused one must
    // name the cap it passed.
    EXPECT_EQ(bundle.has_value(), c.refusal.empty());
    EXPECT_EQ(refusal, c.refusal);
  }
}

// Holds one good archive and the key that signs it. Tests change the index, the key or the archive
// and look at the refusal that comes back.
class VerifierTest : public ::testing::Test {
 protected:
  VerifierTest()
      : archive_(MakeBundle("2026-12-19", {{"base", "||ads.example^\n", 0}})) {}

  // Reads archive_ at the time of the call, so a test that replaces the archive must build its
  // index afterwards.
  std::string Verify(const std::string& index) {
    return FilterListBundleVerifier(archive_, index, key_.public_key);
  }
  // Each call builds and signs a fresh index, so a change made for one case cannot leak into
  // another.
  base::Value::Dict GoodIndex() {
    return Dict(MakeIndex(archive_, "2026-12-19", key_));
  }

  test::TestSigningKey key_;
  std::string archive_;
};

TEST_F(VerifierTest, AcceptsAGoodBundle) {
  EXPECT_EQ(Verify(Json(GoodIndex())), "");
}

TEST_F(VerifierTest, RefusalTable) {
  // An array is valid JSON but gets the same refusal as broken text, since the index must be an
  // object. A missing, negative or non-integer size is reported as over the cap, as is 16777217,
  // one more than 16 * 1024 * 1024. Base64 carries 3 bytes in 4 characters, so 84 of them without
  // padding make 63 bytes, one short of an Ed25519 signature. A leading blank spoils even the
  // right signature, so decoding is strict.
  struct Case {
    const char* name;
    std::string index;
    const char* refusal;
  } cases[] = {
      {"not JSON", "nope", "the index is not JSON"},
      {"an array", "[1]", "the index is not JSON"},
      {"format 2", Json(GoodIndex().Set("format", 2)), "unknown format"},
      {"size missing",
       [&] {
         // Set on a temporary hands the dict on and can be chained; Remove does not, so the cases
         // that drop a field need a named copy.
         auto d = GoodIndex();
         d.Remove("size");
         return Json(std::move(d));
       }(),
       "over 16 MB"},
      {"size negative", Json(GoodIndex().Set("size", -1)), "over 16 MB"},
      {"size 1000.0", Json(GoodIndex().Set("size", 1000.0)), "over 16 MB"},
      {"size over the cap", Json(GoodIndex().Set("size", 16777217)),
       "over 16 MB"},
      {"size differs", Json(GoodIndex().Set("size", 3)),
       "size differs from the index"},
      {"sha256 upper case",
       [&] {
         // The same digest in capitals is refused, so the comparison is of the text and not of the
         // bytes it stands for.
         std::string upper = ComputeBundleDigest(archive_);
         for (char& c : upper)
           c = static_cast<char>(std::toupper(c));
         return Json(GoodIndex().Set("sha256", upper));
       }(),
       "sha256 differs from the index"},
      {"sha256 missing",
       [&] {
         auto d = GoodIndex();
         d.Remove("sha256");
         return Json(std::move(d));
       }(),
       "sha256 differs from the index"},
      {"sig of 63 bytes", Json(GoodIndex().Set("sig", std::string(84, 'A'))),
       "bad signature"},
      {"sig of 65 bytes", Json(GoodIndex().Set("sig", std::string(88, 'A'))),
       "bad signature"},
      {"sig not base64", Json(GoodIndex().Set("sig", "****")), "bad signature"},
      {"sig with whitespace",
       Json(GoodIndex().Set("sig", " " + *GoodIndex().FindString("sig"))),
       "bad signature"},
      {"sig of other bytes",
       Json(GoodIndex().Set("sig", key_.SignBase64("other"))), "bad signature"},
      {"created differs", Json(GoodIndex().Set("created", "2026-12-20")),
       "manifest differs from the index"},
      {"created missing",
       [&] {
         // The signature covers the archive alone, so it still verifies when this field is gone or
         // changed. That is why the refusal comes from the comparison with the manifest.
         auto d = GoodIndex();
         d.Remove("created");
         return Json(std::move(d));
       }(),
       "manifest differs from the index"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Verify(c.index), c.refusal) << c.name;
}

TEST_F(VerifierTest, SignatureUnderAnotherKeyIsRefused) {
  std::array<uint8_t, 32> other = key_.public_key;
  // One flipped bit is enough to make it another key. The array is a copy, so the index is still
  // signed with the fixture's own key.
  other[0] ^= 1;
  EXPECT_EQ(FilterListBundleVerifier(archive_, Json(GoodIndex()), other),
            "bad signature");
}

// A signed bundle that unpacks past the cap is refused for that, not as a
// manifest that differs.
TEST_F(VerifierTest, SignedBundleOverTheUnpackedCapSaysSo) {
  // The list alone fills the whole cap, so the manifest and the resources push the total over it.
  // The index is made from this new archive, so its size, digest and signature all match and the
  // unpacked size is what remains to refuse.
  archive_ =
      MakeZip({{"manifest.json", test::Manifest("2026-12-19", {{"base", 0}})},
               {"resources.json", kResources},
               {"lists/base.txt", std::string(kMaxBundleUnpackedSize, '\n')}});
  EXPECT_EQ(Verify(MakeIndex(archive_, "2026-12-19", key_)),
            kBundleTooLargeRefusal);
}

TEST_F(VerifierTest, SignedArchiveThatDoesNotParseIsRefused) {
  // The manifest names a list that the archive does not hold. Index and signature are right for
  // these bytes, so the verifier gets as far as parsing, and it reports this parse failure with
  // the text for a differing manifest.
  std::string broken =
      MakeZip({{"manifest.json", test::Manifest("1", {{"absent", 0}})},
               {"resources.json", kResources}});
  EXPECT_EQ(FilterListBundleVerifier(broken, MakeIndex(broken, "1", key_),
                                     key_.public_key),
            "manifest differs from the index");
}

TEST(VerifyListUpdate, NewerAndPlatformGates) {
  test::TestSigningKey key;
  // An equal date is not newer, while "2026-12-19a" is, because a string sorts after its own
  // prefix. For the accented letter the first byte is 0xC3, or 195, against 122 for "z"; read as a
  // signed char it would be -61 and sort below. A bundle that names no platform passes the
  // platform gate.
  struct Case {
    const char* created;
    const char* platform;
    const char* current;
    const char* refusal;
  } cases[] = {
      {"2026-12-19", "", "2026-12-19", "not newer than the current bundle"},
      {"2026-12-19a", "", "2026-12-19", ""},
      {"2026-12-20", "desktop", "2026-12-19", ""},
      {"2026-12-18", "", "2026-12-19", "not newer than the current bundle"},
      {"\xC3\xA9", "", "z", ""},  // bytes compare unsigned
      {"2026-12-20", "mobile", "2026-12-19", "built for another platform"},
  };
  for (const Case& c : cases) {
    // Index and manifest get the same created text, so the verifier passes and the two gates
    // decide the result.
    std::string archive = MakeBundle(c.created, {{"base", "x", 0}}, c.platform);
    EXPECT_EQ(VerifyListUpdate(archive, MakeIndex(archive, c.created, key),
                               c.current, key.public_key),
              c.refusal)
        << c.created << " over " << c.current;
  }
  // The verifier's refusal comes first.
  std::string archive = MakeBundle("9", {{"base", "x", 0}});
  EXPECT_EQ(VerifyListUpdate(archive, "{}", "1", key.public_key),
            "unknown format");
}

TEST(IsValidListFileName, Table) {
  // The name must be "lists-", exactly eight digits and ".zip", all in lower case. Seven digits,
  // nine digits and a letter in the last place each fail.
  struct Case {
    const char* name;
    bool valid;
  } cases[] = {
      {"lists-20261219.zip", true},
      {"lists-2026121a.zip", false},
      {"lists-202612190.zip", false},
      {"Lists-20261219.zip", false},
      {"lists-2026121.zip", false},
      {"lists-20261219.ZIP", false},
      {"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsValidListFileName(c.name), c.valid) << c.name;
}

TEST(ReadBuiltInBundle, ReadsTheAssetOrNothing) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  // A missing asset gives an empty string, not an error.
  EXPECT_EQ(ReadBuiltInBundle(dir.GetPath()), "");
  base::FilePath folder = dir.GetPath().AppendASCII("welm_adblock");
  ASSERT_TRUE(base::CreateDirectory(folder));
  ASSERT_TRUE(base::WriteFile(folder.AppendASCII("lists.zip"), "bundle"));
  // The content is no zip archive, yet it is returned as it stands: reading does not parse or
  // verify.
  EXPECT_EQ(ReadBuiltInBundle(dir.GetPath()), "bundle");
  ASSERT_TRUE(base::WriteFile(folder.AppendASCII("lists.zip"),
                              std::string(kMaxBundleSize + 1, 'x')));
  // A file one byte over the cap gives nothing at all, not its first part.
  EXPECT_EQ(ReadBuiltInBundle(dir.GetPath()), "");
}

}  // namespace
}  // namespace welm_adblock
