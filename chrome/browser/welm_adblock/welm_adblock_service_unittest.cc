/*
 * Drives a WelmAdblockService over a temporary directory that stands for both the data and the
 * assets directory. A test writes bundles with WriteBuiltIn and WriteDownload, sets switches, and
 * calls Start, which creates the service and runs the task environment until the load has ended.
 * What happened is then read from the log's ready line, from engine.dat and engine.key on disk,
 * and from the answers to queries. The command line and the sleep counters are process-wide, so
 * SetUp resets both before each test.
 */
#include "chrome/browser/welm_adblock/welm_adblock_service.h"

#include <atomic>

#include "adblock_bridge/adblock_bridge.h"
#include "base/base64.h"
#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/scoped_log_capture.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "chrome/browser/welm_adblock/filter_list_bundle.h"
#include "chrome/browser/welm_adblock/list_signing_key.h"
#include "chrome/browser/welm_adblock/test_bundle.h"
#include "gtest/gtest.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace welm_adblock {
namespace {

// Globals because EngineCore::SleepFunction is a plain function pointer and can carry no state;
// atomic because the sleep is spent on the engine's sequence while the test reads the values on
// its own.
std::atomic<int64_t> g_slept_us{0};
std::atomic<int> g_sleeps{0};

// Returns at once instead of waiting. The delay is overwritten and the calls are counted, so a
// test can tell one long sleep from several.
void RecordSleep(base::TimeDelta delay) {
  g_slept_us = delay.InMicroseconds();
  ++g_sleeps;
}

class WelmAdblockServiceTest : public ::testing::Test {
 protected:
  // Only the paths are set here. Neither directory exists until a helper or the service creates
  // it, which NoBundleAtAll depends on.
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    data_dir_ = dir_.GetPath().AppendASCII("WelmAdblock");
    assets_dir_ = dir_.GetPath().AppendASCII("assets");
    base::CommandLine::Reset();
    const char* argv[] = {"test"};
    base::CommandLine::Init(1, argv);
    // The switch takes text, so the 32 raw bytes of the public key are Base64-encoded. It belongs
    // to the same key_ that WriteDownload passes to MakeIndex; with another key the downloads in
    // these tests could not be accepted.
    std::string key(reinterpret_cast<const char*>(key_.public_key.data()), 32);
    base::CommandLine::ForCurrentProcess()->AppendSwitchASCII(
        kListSigningKeySwitch, base::Base64Encode(key));
    g_slept_us = 0;
    g_sleeps = 0;
  }
  void TearDown() override { base::CommandLine::Reset(); }

  // Replaces any earlier built-in bundle. The bundle holds the single list "base", which is why
  // the ready line then speaks of 1 lists.
  void WriteBuiltIn(const std::string& created, const std::string& list) {
    base::FilePath folder = assets_dir_.AppendASCII("welm_adblock");
    ASSERT_TRUE(base::CreateDirectory(folder));
    ASSERT_TRUE(
        base::WriteFile(folder.AppendASCII("lists.zip"),
                        test::MakeBundle(created, {{"base", list, 0}})));
  }
  // The index is made from the archive as written here, so changing lists.zip afterwards leaves
  // the two out of step. Without with_index no lists.json is written, but one left by an earlier
  // call is not removed either.
  void WriteDownload(const std::string& created,
                     const std::string& list,
                     bool with_index = true) {
    std::string archive = test::MakeBundle(created, {{"base", list, 0}});
    ASSERT_TRUE(base::CreateDirectory(data_dir_));
    ASSERT_TRUE(base::WriteFile(data_dir_.AppendASCII("lists.zip"), archive));
    if (with_index) {
      ASSERT_TRUE(base::WriteFile(data_dir_.AppendASCII("lists.json"),
                                  test::MakeIndex(archive, created, key_)));
    }
  }
  // A later value for the same switch replaces the earlier one, so a test can call this repeatedly
  // between starts.
  void Switch(const char* name, const std::string& value) {
    base::CommandLine::ForCurrentProcess()->AppendSwitchASCII(name, value);
  }

  // Runs a service's first load to its end and returns the service.
  std::unique_ptr<WelmAdblockService> Start() {
    auto service = WelmAdblockService::CreateForTesting(data_dir_, assets_dir_,
                                                        &RecordSleep);
    // The load hops to the engine's sequence and its result hops back; both have to run before
    // HasEngine or the ready line means anything.
    task_environment_.RunUntilIdle();
    return service;
  }
  // Gives the first ready line in the log without its prefix, or an empty string when no load
  // succeeded. A test that starts a second service must clear the log first, or it reads the
  // earlier line again.
  std::string ReadyLine() {
    for (const std::string& line : log_.Messages()) {
      if (line.find("welm adblock: ready, ") != std::string::npos)
        return line.substr(line.find("welm adblock: ready, "));
    }
    return "";
  }
  BlockDecision Check(WelmAdblockService& service,
                      const std::string& url,
                      const std::string& type = "script") {
    base::test::TestFuture<BlockDecision> future;
    service.ShouldBlock(GURL(url),
                        url::Origin::Create(GURL("https://page.org/")), type,
                        "GET", future.GetCallback());
    return future.Take();
  }

  // Services are locals of the tests and so are destroyed before this member, while the sequence
  // that tears down their engine can still run tasks.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::test::ScopedLogCapture log_;
  base::ScopedTempDir dir_;
  base::FilePath data_dir_;
  base::FilePath assets_dir_;
  test::TestSigningKey key_;
};

TEST_F(WelmAdblockServiceTest, BuiltInCompilesThenRestoresFromTheCache) {
  WriteBuiltIn("2026-12-19", "||ads.example^\n");
  auto service = Start();
  EXPECT_TRUE(service->HasEngine());
  EXPECT_TRUE(ReadyLine().starts_with(
      "welm adblock: ready, 1 lists from built-in (2026-12-19), "))
      << ReadyLine();
  EXPECT_TRUE(ReadyLine().ends_with(" ms")) << ReadyLine();
  EXPECT_TRUE(base::PathExists(data_dir_.AppendASCII("engine.dat")));
  std::string key;
  ASSERT_TRUE(
      base::ReadFileToString(data_dir_.AppendASCII("engine.key"), &key));
  // Two parts of 64 characters with the 21-character format tag between them and one separator on
  // each side: 64 + 1 + 21 + 1 + 64 = 151. A trailing newline would already fail this.
  EXPECT_EQ(key.size(),
            64 + 1 + std::string("welm-adblock-engine/1").size() + 1 + 64);
  EXPECT_TRUE(Check(*service, "https://ads.example/x.js").matched);
  EXPECT_EQ(service->active_created(), "2026-12-19");

  // The first service goes away before the second starts, so the second can have its engine only
  // from the files on disk. The rule must still match afterwards, which shows that the restored
  // engine holds the compiled rules.
  service.reset();
  log_.Clear();
  auto again = Start();
  EXPECT_NE(ReadyLine().find("from built-in, cache (2026-12-19)"),
            std::string::npos)
      << ReadyLine();
  EXPECT_TRUE(Check(*again, "https://ads.example/x.js").matched);
}

// A failed first load leaves no engine, and a query is still answered, with no match, instead of
// waiting for one.
TEST_F(WelmAdblockServiceTest, NoBundleAtAll) {
  auto service = Start();
  EXPECT_FALSE(service->HasEngine());
  EXPECT_TRUE(
      log_.Contains(logging::LOGGING_ERROR, "welm adblock: no list bundle"));
  EXPECT_FALSE(Check(*service, "https://ads.example/").matched);
}

TEST_F(WelmAdblockServiceTest, DownloadChoiceTable) {
  // Each row sets up one pair of bundles and names the one that must win. A download is taken only
  // with an index that fits it and a created value later than the built-in's: 2026-12-20 beats
  // 2026-12-19, while an equal value does not. With no built-in bundle there is nothing to be
  // later than, so even 2026-01-01 is taken.
  struct Case {
    const char* name;
    const char* built_in;  // nullptr: none
    const char* download;
    bool with_index;
    bool tamper;
    const char* source;
  } cases[] = {
      {"newer download", "2026-12-19", "2026-12-20", true, false, "download"},
      {"equal created keeps built-in", "2026-12-19", "2026-12-19", true, false,
       "built-in"},
      {"older download", "2026-12-19", "2026-12-18", true, false, "built-in"},
      {"no index", "2026-12-19", "2026-12-20", false, false, "built-in"},
      {"digest differs", "2026-12-19", "2026-12-20", true, true, "built-in"},
      {"download alone", nullptr, "2026-01-01", true, false, "download"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(
        base::DeletePathRecursively(dir_.GetPath().AppendASCII("assets")));
    // This also removes the engine cache of the previous row. The search below wants " (" directly
    // after the source, so a restore, which puts ", cache" there, would fail the row.
    ASSERT_TRUE(base::DeletePathRecursively(data_dir_));
    if (c.built_in)
      WriteBuiltIn(c.built_in, "||builtin.example^\n");
    WriteDownload(c.download, "||download.example^\n", c.with_index);
    if (c.tamper) {
      std::string archive;
      ASSERT_TRUE(
          base::ReadFileToString(data_dir_.AppendASCII("lists.zip"), &archive));
      // Flips one bit of the last byte after the index was made: the size stays the same and only
      // the digest can tell.
      archive.back() ^= 1;
      ASSERT_TRUE(base::WriteFile(data_dir_.AppendASCII("lists.zip"), archive));
    }
    log_.Clear();
    auto service = Start();
    EXPECT_NE(ReadyLine().find(std::string(" lists from ") + c.source + " ("),
              std::string::npos)
        << ReadyLine();
    // Files that were passed over stay where they are.
    EXPECT_TRUE(base::PathExists(data_dir_.AppendASCII("lists.zip")));
    EXPECT_EQ(base::PathExists(data_dir_.AppendASCII("lists.json")),
              c.with_index);
  }
}

// The cache key depends on the extra list's content and not on its path. The steps build on each
// other, each start finding the cache that the one before it left.
TEST_F(WelmAdblockServiceTest, ExtraListIsPartOfTheKey) {
  WriteBuiltIn("1", "||ads.example^\n");
  base::FilePath extra_a = dir_.GetPath().AppendASCII("extra-a.txt");
  base::FilePath extra_b = dir_.GetPath().AppendASCII("extra-b.txt");
  ASSERT_TRUE(base::WriteFile(extra_a, "||extra.example^\n"));
  ASSERT_TRUE(base::WriteFile(extra_b, "||extra.example^\n"));
  auto key = [&] {
    std::string text;
    base::ReadFileToString(data_dir_.AppendASCII("engine.key"), &text);
    return text;
  };

  // The returned service is a temporary and is gone after this statement; only the key file it
  // wrote is wanted.
  Start();
  const std::string without = key();

  Switch(kExtraListSwitch, extra_a.value());
  log_.Clear();
  auto service = Start();
  EXPECT_EQ(ReadyLine().find(", cache"),
            std::string::npos);  // a changed key compiles
  EXPECT_TRUE(Check(*service, "https://extra.example/").matched);
  const std::string with_a = key();
  EXPECT_NE(with_a, without);

  Switch(kExtraListSwitch, extra_b.value());  // same content, other path
  log_.Clear();
  Start();
  // extra-b.txt has the same bytes as extra-a.txt, so the key is unchanged and the engine is
  // restored even though the switch names another file.
  EXPECT_NE(ReadyLine().find(", cache"), std::string::npos);
  EXPECT_EQ(key(), with_a);

  // An empty file and a missing one both count as no extra list, so the key returns to the value
  // of the very first start.
  for (const char* name : {"empty.txt", "missing.txt"}) {
    base::FilePath path = dir_.GetPath().AppendASCII(name);
    if (std::string(name) == "empty.txt") {
      ASSERT_TRUE(base::WriteFile(path, ""));
    }
    Switch(kExtraListSwitch, path.value());
    Start();
    EXPECT_EQ(key(), without) << name;
  }
}

TEST_F(WelmAdblockServiceTest, CompileDelayTable) {
  // The switch's value is in seconds and the expected sleep in microseconds: "5" gives 5,000,000.
  // Zero and negative values must not call the sleep function at all. The largest 64-bit number of
  // seconds does not fit in microseconds and is clamped to TimeDelta::Max().
  struct Case {
    const char* value;
    int64_t slept_us;  // 0: no sleep
  } cases[] = {
      {"5", 5'000'000},
      {"0", 0},
      {"-3", 0},
      {"abc", 0},
      {"2x", 2'000'000},  // the best-effort value of a text that is not a clean
                          // integer
      {"9223372036854775807",
       base::TimeDelta::Max().InMicroseconds()},  // saturates
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Removes the cache of the previous row. Otherwise the unchanged bundle would be restored, and
    // the delay is spent only on a compile.
    ASSERT_TRUE(base::DeletePathRecursively(data_dir_));
    WriteBuiltIn("1", "||ads.example^\n");
    Switch(kDelayCompileSwitch, c.value);
    g_sleeps = 0;
    g_slept_us = 0;
    Start();
    EXPECT_EQ(g_sleeps.load(), c.slept_us ? 1 : 0);
    EXPECT_EQ(g_slept_us.load(), c.slept_us);
  }
  // A cache restore never waits.
  Switch(kDelayCompileSwitch, "5");
  g_sleeps = 0;
  // The data directory is left as the last row's compile wrote it, and the delay is not part of
  // the key, so this start restores despite the 5 seconds asked for.
  Start();
  EXPECT_EQ(g_sleeps.load(), 0);
}

TEST_F(WelmAdblockServiceTest, QueriesBeforeTheFirstLoadAreAnsweredAtOnce) {
  WriteBuiltIn("1", "||ads.example^\n");
  auto service = WelmAdblockService::CreateForTesting(data_dir_, assets_dir_,
                                                      &RecordSleep);
  // A raw pointer to this local may be bound because the reply has to run before ShouldBlock
  // returns. Nothing has pumped the task environment yet, so the load cannot have delivered an
  // engine.
  bool replied = false;
  service->ShouldBlock(GURL("https://ads.example/"), url::Origin(), "script",
                       "GET",
                       base::BindOnce(
                           [](bool* replied, BlockDecision decision) {
                             *replied = true;
                             EXPECT_FALSE(decision.matched);
                           },
                           &replied));
  EXPECT_TRUE(replied);  // synchronously
  base::test::TestFuture<base::Value::Dict> cosmetic;
  service->UrlCosmeticResources(GURL("https://a.com/"), cosmetic.GetCallback());
  // Checked without waiting: Get alone would run the loop and hide a reply that came late.
  EXPECT_TRUE(cosmetic.IsReady());
  EXPECT_TRUE(cosmetic.Get().empty());
  task_environment_.RunUntilIdle();
}

TEST_F(WelmAdblockServiceTest, NewListsDuringALoadStartExactlyOneMore) {
  WriteBuiltIn("1", "||ads.example^\n");
  auto service = WelmAdblockService::CreateForTesting(data_dir_, assets_dir_,
                                                      &RecordSleep);
  // The first load began when the service was created and is still running here. Both calls fold
  // into the one reload_pending_ flag, so the log ends with 2 ready lines: the first load and a
  // single reload, not 3.
  service->OnNewLists();
  service->OnNewLists();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(log_.Count("welm adblock: ready, "), 2u);
}

TEST_F(WelmAdblockServiceTest, FailedReloadKeepsThePreviousEngine) {
  WriteBuiltIn("1", "||ads.example^\n");
  auto service = Start();
  ASSERT_TRUE(service->HasEngine());
  // With the assets gone and no download present the reload finds no bundle. The engine files in
  // the data directory do not stand in for one, and the active engine is replaced only by a
  // successful load.
  ASSERT_TRUE(base::DeletePathRecursively(assets_dir_));
  service->OnNewLists();
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(log_.Contains("welm adblock: no list bundle"));
  EXPECT_TRUE(service->HasEngine());
  EXPECT_TRUE(Check(*service, "https://ads.example/").matched);
}

TEST_F(WelmAdblockServiceTest, AnswersNetworkAndCosmeticQueries) {
  base::FilePath folder = assets_dir_.AppendASCII("welm_adblock");
  ASSERT_TRUE(base::CreateDirectory(folder));
  // Two lists in one bundle show that network and cosmetic rules end up in the same engine. The
  // $redirect rule names a resource, so its match carries a data URL; the plain rule for
  // ads.example matches without one.
  ASSERT_TRUE(base::WriteFile(
      folder.AppendASCII("lists.zip"),
      test::MakeBundle(
          "1", {{"base",
                 "||ads.example^\n||stub.example/a.js$redirect=noop.js\n", 0},
                {"cosmetic", "page.org##.ad\n##.banner\n", 0}})));
  auto service = Start();
  EXPECT_TRUE(Check(*service, "https://ads.example/x").matched);
  EXPECT_FALSE(Check(*service, "https://ads.example/x").redirect);
  BlockDecision stub = Check(*service, "https://stub.example/a.js");
  EXPECT_TRUE(stub.matched);
  EXPECT_EQ(stub.redirect,
            "data:application/javascript;base64,KGZ1bmN0aW9uKCl7fSkoKTs=");
  EXPECT_FALSE(Check(*service, "https://clean.example/").matched);

  base::test::TestFuture<base::Value::Dict> cosmetic;
  service->UrlCosmeticResources(GURL("https://page.org/"),
                                cosmetic.GetCallback());
  // Get leaves the dictionary inside the future, so this pointer stays valid as long as `cosmetic`
  // lives.
  const base::Value::List* hide = cosmetic.Get().FindList("hide_selectors");
  ASSERT_TRUE(hide);
  // Only the rule bound to page.org is listed here. The generic ##.banner is left out and is found
  // through HiddenClassIdSelectors, once a page reports that class.
  ASSERT_EQ(hide->size(), 1u);
  EXPECT_EQ((*hide)[0].GetString(), ".ad");

  base::test::TestFuture<base::Value::List> selectors;
  // "x" has no rule, so of the two classes only "banner" yields a selector.
  service->HiddenClassIdSelectors({"banner", "x"}, {}, {},
                                  selectors.GetCallback());
  ASSERT_EQ(selectors.Get().size(), 1u);
  EXPECT_EQ(selectors.Get()[0].GetString(), ".banner");
}

// A list the engine refuses is named in a warning; the ready line counts the
// manifest's lists all the same, and never the extra list.
TEST_F(WelmAdblockServiceTest, RefusedListIsLoggedAndStillCounted) {
  base::FilePath folder = assets_dir_.AppendASCII("welm_adblock");
  ASSERT_TRUE(base::CreateDirectory(folder));
  // The byte \xFF is not valid UTF-8, which makes the engine refuse the list "broken". Three lists
  // are offered in all, yet the count has to be 2: both of the manifest's, without the extra one.
  ASSERT_TRUE(base::WriteFile(
      folder.AppendASCII("lists.zip"),
      test::MakeBundle("1", {{"good", "||a.example^\n", 0},
                             {"broken", "||b.example^\n\xFF\n", 0}})));
  base::FilePath extra = dir_.GetPath().AppendASCII("extra.txt");
  ASSERT_TRUE(base::WriteFile(extra, "||c.example^\n"));
  Switch(kExtraListSwitch, extra.value());
  auto service = Start();
  EXPECT_TRUE(
      log_.Contains(logging::LOGGING_WARNING, "welm adblock: list broken"));
  EXPECT_NE(ReadyLine().find("ready, 2 lists from built-in ("),
            std::string::npos)
      << ReadyLine();
  service.reset();
  log_.Clear();
  // A restore compiles no list, but must report the same 2 as the compile did.
  Start();
  EXPECT_NE(ReadyLine().find("ready, 2 lists from built-in, cache ("),
            std::string::npos)
      << ReadyLine();
}

// The key is removed before the engine is replaced; a failed engine write
// leaves no key behind, so the next start compiles instead of pairing the old
// key with other data.
TEST_F(WelmAdblockServiceTest, FailedEngineWriteLeavesNoKey) {
  WriteBuiltIn("1", "||ads.example^\n");
  Start();
  // Without a key at this point the final check would pass even if nothing had been removed.
  ASSERT_TRUE(base::PathExists(data_dir_.AppendASCII("engine.key")));
  // Another created value and another list change the key, so the next start has to compile and
  // write the cache anew.
  WriteBuiltIn("2", "||other.example^\n");
  // The file has to go first, since a directory cannot be created over it. With a directory in its
  // place the engine write fails.
  ASSERT_TRUE(base::DeleteFile(data_dir_.AppendASCII("engine.dat")));
  ASSERT_TRUE(base::CreateDirectory(
      data_dir_.AppendASCII("engine.dat")));  // unwritable
  Start();
  EXPECT_FALSE(base::PathExists(data_dir_.AppendASCII("engine.key")));
}

}  // namespace
}  // namespace welm_adblock
