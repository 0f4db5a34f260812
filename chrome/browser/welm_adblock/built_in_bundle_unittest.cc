// The service and the verifier over the bundles the build writes: the built-in
// bundle and a newer download signed with a key made at build time.

#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/callback.h"
#include "base/strings/string_util.h"
#include "base/test/scoped_log_capture.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "chrome/browser/welm_adblock/filter_list_bundle.h"
#include "chrome/browser/welm_adblock/list_signing_key.h"
#include "chrome/browser/welm_adblock/welm_adblock_service.h"
#include "gtest/gtest.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace welm_adblock {
namespace {

// Prefixes of the line the service logs once it is ready. They fix the number of lists, their
// source and the created text; what follows the last comma is left open, so the tests compare with
// StartsWith.
constexpr char kBuiltInReady[] =
    "welm adblock: ready, 2 lists from built-in (20261201), ";
constexpr char kCachedReady[] =
    "welm adblock: ready, 2 lists from built-in, cache (20261201), ";
constexpr char kDownloadReady[] =
    "welm adblock: ready, 3 lists from download (20261219), ";

base::FilePath Fixture(const std::string& relative) {
  return base::FilePath(WELM_ADBLOCK_FIXTURE_DIR).Append(relative);
}

// A missing file fails the test but does not stop it: ASSERT_TRUE cannot be used in a function
// that returns a value, so the caller goes on with whatever was read.
std::string ReadFixture(const std::string& relative) {
  std::string text;
  EXPECT_TRUE(base::ReadFileToString(Fixture(relative), &text)) << relative;
  return text;
}

ListSigningKeyBytes FixtureKey() {
  return ListSigningKeyFromSetting(ReadFixture("list_signing_key.txt"));
}

// Gives each test a fresh data directory and command line. A test prepares the key switch and the
// download first, then calls Start(), and only then Check(), which asks the service that Start()
// made.
class BuiltInBundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    // The directory is only named here, not created; WriteDownload() creates it when a test needs
    // files there before the service starts.
    data_dir_ = dir_.GetPath().AppendASCII("WelmAdblock");
    // Init() leaves an existing command line as it is, so Reset() has to come first, or the
    // switches given to the test binary would remain.
    base::CommandLine::Reset();
    const char* argv[] = {"test"};
    base::CommandLine::Init(1, argv);
  }
  void TearDown() override { base::CommandLine::Reset(); }

  void SelectFixtureKey() {
    base::CommandLine::ForCurrentProcess()->AppendSwitchASCII(
        kListSigningKeySwitch, ReadFixture("list_signing_key.txt"));
  }
  void WriteDownload(const std::string& archive, const std::string& index) {
    ASSERT_TRUE(base::CreateDirectory(data_dir_));
    ASSERT_TRUE(base::WriteFile(data_dir_.AppendASCII("lists.zip"), archive));
    if (!index.empty()) {
      ASSERT_TRUE(base::WriteFile(data_dir_.AppendASCII("lists.json"), index));
    }
  }

  // Runs a service's first load to its end and returns its ready line.
  std::string Start() {
    // The old service goes first and its remaining tasks run before the old capture is dropped, so
    // nothing it logs can pass for the new service's ready line. The explicit log_.reset() ends
    // the old capture before the new one is constructed; the assignment alone would do this in the
    // opposite order.
    service_.reset();
    task_environment_.RunUntilIdle();
    log_.reset();
    log_ = std::make_unique<base::test::ScopedLogCapture>();
    service_ = WelmAdblockService::CreateForTesting(
        data_dir_, Fixture("assets"), [](base::TimeDelta) {});
    task_environment_.RunUntilIdle();
    // Cutting the line at the fixed text drops whatever logging puts before it. Without a ready
    // line the result is empty, which fails every StartsWith check.
    for (const std::string& line : log_->Messages()) {
      size_t at = line.find("welm adblock: ready, ");
      if (at != std::string::npos)
        return line.substr(at);
    }
    return "";
  }
  BlockDecision Check(const std::string& url, const std::string& type) {
    base::test::TestFuture<BlockDecision> future;
    service_->ShouldBlock(GURL(url),
                          url::Origin::Create(GURL("https://news.example/")),
                          type, "GET", future.GetCallback());
    return future.Take();
  }

  // With mock time, RunUntilIdle() runs the tasks that are due but does not move the clock, so
  // delayed tasks stay pending during Start().
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  std::unique_ptr<base::test::ScopedLogCapture> log_;
  base::ScopedTempDir dir_;
  base::FilePath data_dir_;
  // Declared last and so destroyed first, while the directory, the log capture and the task
  // environment still exist.
  std::unique_ptr<WelmAdblockService> service_;
};

TEST_F(BuiltInBundleTest, LoadsThenRestoresFromTheCache) {
  EXPECT_TRUE(base::StartsWith(Start(), kBuiltInReady));
  EXPECT_TRUE(base::PathExists(data_dir_.AppendASCII("engine.dat")));
  EXPECT_TRUE(base::PathExists(data_dir_.AppendASCII("engine.key")));

  // The first pass checks the engine of the first start, the second the one restored from its
  // files. The expectations are the same, so a restore that loses rules or resources shows up.
  for (bool restored : {false, true}) {
    SCOPED_TRACE(restored);
    if (restored) {
      EXPECT_TRUE(base::StartsWith(Start(), kCachedReady));
    }
    EXPECT_TRUE(Check("https://ads.example/banner.js", "script").matched);
    EXPECT_FALSE(Check("https://ads.example/allowed/a.png", "image").matched);
    EXPECT_FALSE(Check("https://newad.example/a.js", "script").matched);
    // The permission-1 list is loaded too.
    EXPECT_TRUE(Check("https://metrics.example/m", "xhr").matched);
    // Resources come back after a restore as well.
    BlockDecision redirect = Check("https://cdn.example/ad.js", "script");
    EXPECT_TRUE(redirect.matched);
    ASSERT_TRUE(redirect.redirect.has_value());
    EXPECT_TRUE(base::StartsWith(*redirect.redirect,
                                 "data:application/javascript;base64,"));
  }
}

TEST_F(BuiltInBundleTest, VerifiedNewerDownloadReplacesTheBuiltInBundle) {
  SelectFixtureKey();
  WriteDownload(ReadFixture("download/lists.zip"),
                ReadFixture("download/lists.json"));
  EXPECT_TRUE(base::StartsWith(Start(), kDownloadReady));
  EXPECT_TRUE(Check("https://newad.example/a.js", "script").matched);
  EXPECT_TRUE(Check("https://ads.example/banner.js", "script").matched);
}

TEST_F(BuiltInBundleTest, RefusedDownloadFallsBackToTheBuiltInBundle) {
  const std::string archive = ReadFixture("download/lists.zip");
  const std::string index = ReadFixture("download/lists.json");
  std::string flipped = archive;
  // Flipping one bit in the middle keeps the size, so the archive gets past the verifier's size
  // check and fails on its hash.
  flipped[flipped.size() / 2] ^= 0x01;
  struct Case {
    const char* name;
    bool fixture_key;
    std::string archive;
    std::string index;  // empty: no "lists.json"
  } cases[] = {
      {"signed under another key than the setting's", false, archive, index},
      {"a flipped byte", true, flipped, index},
      {"no index", true, archive, ""},
      {"the built-in bundle under the download's index", true,
       ReadFixture("assets/welm_adblock/lists.zip"), index},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one command line and one directory. The previous case's switch has to go and
    // the directory has to be emptied, or a leftover engine cache or index could decide the
    // result.
    base::CommandLine::ForCurrentProcess()->RemoveSwitch(kListSigningKeySwitch);
    if (c.fixture_key)
      SelectFixtureKey();
    ASSERT_TRUE(base::DeletePathRecursively(data_dir_));
    WriteDownload(c.archive, c.index);
    EXPECT_TRUE(base::StartsWith(Start(), kBuiltInReady));
    EXPECT_FALSE(Check("https://newad.example/a.js", "script").matched);
    // Nothing is deleted.
    EXPECT_TRUE(base::PathExists(data_dir_.AppendASCII("lists.zip")));
    EXPECT_EQ(base::PathExists(data_dir_.AppendASCII("lists.json")),
              !c.index.empty());
  }
}

TEST(BuiltInBundleVerifierTest, RefusalsOverTheBuildBundles) {
  const std::string archive = ReadFixture("download/lists.zip");
  const std::string index = ReadFixture("download/lists.json");
  const std::string built_in = ReadFixture("assets/welm_adblock/lists.zip");
  std::string flipped = archive;
  flipped[flipped.size() / 2] ^= 0x01;
  std::string other_created = index;
  const size_t at = other_created.find("\"created\": \"20261219\"");
  ASSERT_NE(at, std::string::npos);
  // Both texts are 21 characters long. The signature covers the archive and not the index, so the
  // edited index passes the size, hash and signature checks and is caught only when its created
  // text is compared with the manifest's.
  other_created.replace(at, 21, "\"created\": \"20261220\"");

  const ListSigningKeyBytes key = FixtureKey();
  struct Case {
    const char* name;
    std::string archive;
    std::string index;
    ListSigningKeyBytes key;
    const char* refusal;
  } cases[] = {
      {"good", archive, index, key, ""},
      {"the built-in key", archive, index, BuiltInListSigningKey(),
       "bad signature"},
      {"a flipped byte", flipped, index, key, "sha256 differs from the index"},
      {"one byte short", archive.substr(0, archive.size() - 1), index, key,
       "size differs from the index"},
      {"another archive", built_in, index, key, "size differs from the index"},
      {"the index names another created text", archive, other_created, key,
       "manifest differs from the index"},
      {"the archive as its own index", archive, archive, key,
       "the index is not JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FilterListBundleVerifier(c.archive, c.index, c.key), c.refusal);
  }
  // Only a strictly newer created text passes. Against the first current text the seventh
  // character decides, 1 over 0; the second one is equal and therefore refused.
  EXPECT_EQ(VerifyListUpdate(archive, index, "20261201", key), "");
  EXPECT_EQ(VerifyListUpdate(archive, index, "20261219", key),
            "not newer than the current bundle");
}

}  // namespace
}  // namespace welm_adblock
