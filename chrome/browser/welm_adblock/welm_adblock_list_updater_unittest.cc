/*
 * Tests the updater mostly end to end: a fixture serves an index and a bundle from a local HTTP
 * server, and the tests look at the requests made, the files written, the log and the count of
 * new-list calls. Time is mocked, so days of timer ticks pass at once, while WaitForChecksEnded
 * lets the real network traffic finish before time moves. A usual test sets the fixture's flags,
 * calls StartServer and MakeUpdater, starts a check and waits for a number of ended checks.
 * Table-driven tests give each case its own server and updater and reset the shared count.
 */
#include "chrome/browser/welm_adblock/welm_adblock_list_updater.h"

#include <algorithm>
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/base64.h"
#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "base/synchronization/waitable_event.h"
#include "base/task/thread_pool.h"
#include "base/test/scoped_log_capture.h"
#include "base/test/task_environment.h"
#include "chrome/browser/welm_adblock/filter_list_bundle.h"
#include "chrome/browser/welm_adblock/test_bundle.h"
#include "gtest/gtest.h"
#include "net/base/network_change_notifier.h"
#include "services/network/network_url_loader_factory.h"
#include "test/test_http_server.h"

namespace welm_adblock {
namespace {

using welm::test::TestHttpServer;

constexpr char kIndexPath[] = "/lists/desktop/v1/latest.json";
// ServeBundle writes its file under this same path, so the two must change together.
constexpr char kBundlePath[] = "/lists/desktop/v1/lists-20261219.zip";
// Dates of the lists in service and of the served bundle. kNewer is the later one, so with the
// fixture's defaults an update is due.
constexpr char kCurrent[] = "2026-12-01";
constexpr char kNewer[] = "2026-12-19";

TEST(WelmAdblockListUpdaterTest, ParsesLastCheck) {
  // Two guards share these cases. The leading space, the plus sign and the letters fail the test
  // of the first character; the trailing newline, the "x" among the digits and the number beyond
  // int64 (about 9.2e18) fail in StringToInt64. "0" converts, and is then taken as no check.
  const struct {
    const char* text;
    bool checked;
  } kCases[] = {
      {"1766102400", true},
      {"", false},
      {"0", false},
      {"abc", false},
      {"1766102400\n", false},
      {" 1766102400", false},
      {"+1766102400", false},
      {"17661024x0", false},
      {"99999999999999999999", false},
  };
  for (const auto& c : kCases) {
    const base::Time time = ParseLastCheck(c.text);
    EXPECT_EQ(!time.is_null(), c.checked) << c.text;
  }
  EXPECT_EQ(ParseLastCheck("1766102400"),
            base::Time::UnixEpoch() + base::Seconds(1766102400));
}

TEST(WelmAdblockListUpdaterTest, ListServerSetting) {
  const std::string kDefault = std::string(kDefaultListServer) + kListsPath;
  // A refused setting must give both the default URL and a reason. The case with port 8443 shows
  // that a bare "/" still counts as an origin and that the port is kept.
  const struct {
    const char* setting;
    const char* base_url;
    const char* refusal;
  } kCases[] = {
      {"", kDefault.c_str(), ""},
      {"https://lists.example.org",
       "https://lists.example.org/lists/desktop/v1/", ""},
      {"https://lists.example.org:8443/",
       "https://lists.example.org:8443/lists/desktop/v1/", ""},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080/lists/desktop/v1/", ""},
      {"http://lists.example.org", kDefault.c_str(),
       "plain http is only for loopback hosts"},
      {"ftp://lists.example.org", kDefault.c_str(), "not an http or https URL"},
      {"not a url", kDefault.c_str(), "not an http or https URL"},
      {"https://user:pw@lists.example.org", kDefault.c_str(), "not an origin"},
      {"https://lists.example.org/other/", kDefault.c_str(), "not an origin"},
      {"https://lists.example.org/?q=1", kDefault.c_str(), "not an origin"},
  };
  for (const auto& c : kCases) {
    std::string refusal;
    EXPECT_EQ(ListsBaseUrlFromSetting(c.setting, &refusal).spec(), c.base_url)
        << c.setting;
    EXPECT_EQ(refusal, c.refusal) << c.setting;
  }
}

// End to end over the loopback server, under mock time.
class WelmAdblockUpdaterTest : public testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    // The directory is named but not created, so tests can take its existence as proof that
    // something was written. The index is made from bundle_ and signed with key_, whose public
    // half is signing_key_; these must agree, or SaveLists refuses the update.
    data_dir_ = temp_dir_.GetPath().Append("WelmAdblock");
    bundle_ = test::MakeBundle(kNewer, {{"ads", "||ads.example^\n", 0}});
    index_ = test::MakeIndex(bundle_, kNewer, key_);
  }

  // Serves the index and the bundle, unless routes for them were given.
  void StartServer(std::vector<TestHttpServer::Route> routes = {}) {
    bool has_index = false;
    bool has_bundle = false;
    for (auto& route : routes) {
      has_index |= route.path == kIndexPath;
      has_bundle |= route.path == kBundlePath;
      server_.AddRoute(std::move(route));
    }
    if (!has_index) {
      server_.AddRoute({.path = kIndexPath, .body = index_});
    }
    if (!has_bundle) {
      ServeBundle(server_, bundle_);
    }
    ASSERT_TRUE(server_.Start());
  }

  // Binary bodies are served from files.
  void ServeBundle(TestHttpServer& server, const std::string& bundle) {
    // The list keeps each directory until the fixture is destroyed, which is after the server that
    // reads from it is gone. A local ScopedTempDir would delete the files on return.
    base::ScopedTempDir& root = served_roots_.emplace_back();
    ASSERT_TRUE(root.CreateUniqueTempDir());
    const base::FilePath dir = root.GetPath().Append("lists/desktop/v1");
    ASSERT_TRUE(base::CreateDirectory(dir));
    ASSERT_TRUE(base::WriteFile(dir.Append("lists-20261219.zip"), bundle));
    server.ServeFilesFrom(root.GetPath());
  }

  // The callbacks read the fixture's members through pointers, so a test can change blocks_ads_,
  // offline_ or created_ later and the next check sees it. StartServer comes first, as the base
  // URL is taken from server_ here.
  void MakeUpdater() {
    WelmAdblockUpdater::Config config;
    config.lists_base_url = server_.GetURL(kListsPath);
    config.url_loader_factory = factory_;
    config.signing_key = signing_key_;
    config.any_profile_blocks_ads = base::BindRepeating(
        [](const bool* blocks) { return *blocks; }, &blocks_ads_);
    config.is_offline = base::BindRepeating(
        [](const bool* offline) { return *offline; }, &offline_);
    updater_ = std::make_unique<WelmAdblockUpdater>(
        data_dir_,
        base::BindRepeating([](const std::string* created) { return *created; },
                            &created_),
        base::BindRepeating([](int* count) { ++*count; }, &new_lists_), config);
    updater_->SetCheckEndedCallback(base::BindRepeating(
        &WelmAdblockUpdaterTest::OnCheckEnded, base::Unretained(this)));
  }

  // An updater against `server` whose served lists are checked with
  // `signing_key`; new lists are counted in `new_lists`.
  std::unique_ptr<WelmAdblockUpdater> MakeUpdaterFor(
      const TestHttpServer& server,
      const ListSigningKeyBytes& signing_key,
      int* new_lists) {
    // is_offline stays null, which the updater takes as connected. data_dir_ and checks_ended_ are
    // shared with the fixture, so a table loop must set the count back to zero for each case.
    WelmAdblockUpdater::Config config;
    config.lists_base_url = server.GetURL(kListsPath);
    config.url_loader_factory = factory_;
    config.signing_key = signing_key;
    config.any_profile_blocks_ads = base::BindRepeating([] { return true; });
    auto updater = std::make_unique<WelmAdblockUpdater>(
        data_dir_, base::BindRepeating([] { return std::string(kCurrent); }),
        base::BindRepeating([](int* count) { ++*count; }, new_lists), config);
    updater->SetCheckEndedCallback(base::BindRepeating(
        &WelmAdblockUpdaterTest::OnCheckEnded, base::Unretained(this)));
    return updater;
  }

  // hold_ is still set only when a wait was cut short, and the signal then lets the blocked pool
  // task end. The factory and the command line are process-wide: a factory left behind could keep
  // a pointer to this fixture.
  void TearDown() override {
    if (hold_) {
      hold_->Signal();
    }
    WelmAdblockService::SetListUpdaterFactory(ListUpdaterFactory());
    base::CommandLine::Reset();
  }

  // The count is raised before the quit, so the loop in WaitForChecksEnded finds it up to date
  // when it wakes.
  void OnCheckEnded() {
    ++checks_ended_;
    task_environment_.QuitClosure().Run();
  }

  // Runs until `count` checks have ended, without moving mock time: a pool task
  // held until then keeps the environment from fast-forwarding while the
  // loopback server answers.
  void WaitForChecksEnded(int count) {
    if (checks_ended_ < count) {
      hold_ = std::make_shared<base::WaitableEvent>(
          base::WaitableEvent::ResetPolicy::MANUAL,
          base::WaitableEvent::InitialState::NOT_SIGNALED);
      base::ThreadPool::PostTask(
          FROM_HERE, {base::MayBlock()},
          base::BindOnce(
              [](std::shared_ptr<base::WaitableEvent> hold) { hold->Wait(); },
              hold_));
      // A check that ended during a fast-forward may have left a quit behind;
      // the count decides.
      while (checks_ended_ < count) {
        task_environment_.RunUntilQuit();
      }
      // The signal has to come before RunUntilIdle, which would otherwise wait without end for the
      // held pool task.
      hold_->Signal();
      hold_.reset();
    }
    // Lets the file tasks that end a check without a reply finish.
    task_environment_.RunUntilIdle();
  }

  std::vector<std::string> RequestedPaths() const {
    std::vector<std::string> paths;
    for (const auto& request : server_.GetRequests()) {
      paths.push_back(request.path);
    }
    return paths;
  }

  // A missing file reads as an empty string, so absence is tested with DataExists.
  std::string ReadData(const char* name) const {
    std::string text;
    base::ReadFileToString(data_dir_.Append(name), &text);
    return text;
  }
  bool DataExists(const char* name) const {
    return base::PathExists(data_dir_.Append(name));
  }
  void WriteLastCheck(base::Time time) {
    ASSERT_TRUE(base::CreateDirectory(data_dir_));
    ASSERT_TRUE(base::WriteFile(
        data_dir_.Append(kLastCheckFile),
        base::NumberToString((time - base::Time::UnixEpoch()).InSeconds())));
  }
  // Equals the stored text only while mock time stands still between the write and the comparison,
  // as it does in WaitForChecksEnded.
  std::string NowText() const {
    return base::NumberToString(
        (base::Time::Now() - base::Time::UnixEpoch()).InSeconds());
  }

  // Declared first and so destroyed last, since the members below may post tasks or own timers
  // until their own end.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::test::ScopedLogCapture log_;
  base::ScopedTempDir temp_dir_;
  base::FilePath data_dir_;
  std::list<base::ScopedTempDir> served_roots_;
  test::TestSigningKey key_;
  ListSigningKeyBytes signing_key_ = key_.public_key;
  std::string bundle_;
  std::string index_;
  TestHttpServer server_;
  scoped_refptr<network::NetworkURLLoaderFactory> factory_ =
      base::MakeRefCounted<network::NetworkURLLoaderFactory>();
  bool blocks_ads_ = true;
  bool offline_ = false;
  std::string created_ = kCurrent;
  int new_lists_ = 0;
  int checks_ended_ = 0;
  std::shared_ptr<base::WaitableEvent> hold_;
  // Declared last, so that it is destroyed before the members its callbacks point to.
  std::unique_ptr<WelmAdblockUpdater> updater_;
};

TEST_F(WelmAdblockUpdaterTest, DownloadsVerifiesAndSavesNewerLists) {
  StartServer();
  MakeUpdater();
  updater_->Start();
  WaitForChecksEnded(1);

  // The order is fixed, because the bundle's name is known only from the index.
  EXPECT_EQ(RequestedPaths(),
            (std::vector<std::string>{kIndexPath, kBundlePath}));
  EXPECT_EQ(ReadData("lists.zip"), bundle_);
  EXPECT_EQ(ReadData("lists.json"), index_);
  EXPECT_EQ(ReadData(kLastCheckFile), NowText());
  EXPECT_EQ(new_lists_, 1);
  EXPECT_TRUE(log_.Contains(logging::LOGGING_WARNING,
                            "welm adblock: new lists downloaded"));
  for (const auto& request : server_.GetRequests()) {
    EXPECT_EQ(request.method, "GET");
    EXPECT_FALSE(request.headers.contains("cookie"));
  }
}

// A completed check holds off the next for 24 hours; the 6-hour ticks between
// send nothing.
TEST_F(WelmAdblockUpdaterTest, ChecksAtMostOnceADay) {
  StartServer();
  MakeUpdater();
  updater_->Start();
  WaitForChecksEnded(1);
  created_ = kNewer;  // the service has loaded the new lists
  // The ticks at 6, 12 and 18 hours each start a check that ends after reading last_check, so the
  // count of ended checks rises to 4 while the requests stay at the first 2.
  for (int tick = 1; tick <= 3; ++tick) {
    task_environment_.FastForwardBy(kListCheckPeriod);
    WaitForChecksEnded(1 + tick);
    EXPECT_EQ(server_.GetRequests().size(), 2u) << tick;
  }
  // At 24 hours at least 86,400,000,000 microseconds have passed, more than the limit of
  // 86,399,999,999, so this tick asks the server.
  task_environment_.FastForwardBy(kListCheckPeriod);
  WaitForChecksEnded(5);
  // Not newer: only the index is fetched, and the time is written again.
  EXPECT_EQ(RequestedPaths(),
            (std::vector<std::string>{kIndexPath, kBundlePath, kIndexPath}));
  EXPECT_EQ(ReadData(kLastCheckFile), NowText());
  EXPECT_EQ(new_lists_, 1);
}

TEST_F(WelmAdblockUpdaterTest, RecentLastCheckWaitsForTheTickAfter24Hours) {
  StartServer();
  // 20 hours is within the limit, so the first check stops. The tick six hours later finds 26
  // hours and goes ahead.
  WriteLastCheck(base::Time::Now() - base::Hours(20));
  MakeUpdater();
  updater_->Start();
  WaitForChecksEnded(1);
  EXPECT_TRUE(server_.GetRequests().empty());
  task_environment_.FastForwardBy(kListCheckPeriod);
  WaitForChecksEnded(2);
  EXPECT_EQ(RequestedPaths(),
            (std::vector<std::string>{kIndexPath, kBundlePath}));
}

// Mended: a last check in the future (the clock was set back) no longer holds
// updates off until the clock catches up with it.
TEST_F(WelmAdblockUpdaterTest, LastCheckInTheFutureDoesNotBlockUpdates) {
  StartServer();
  // Without the updater's test that the last check is not after now, the difference would be
  // negative, count as recent and hold updates off for about three years.
  WriteLastCheck(base::Time::Now() + base::Days(3 * 365));
  MakeUpdater();
  updater_->Start();
  WaitForChecksEnded(1);
  EXPECT_EQ(RequestedPaths(),
            (std::vector<std::string>{kIndexPath, kBundlePath}));
  EXPECT_EQ(ReadData(kLastCheckFile), NowText());
}

TEST_F(WelmAdblockUpdaterTest, GatesSendNothing) {
  StartServer();
  MakeUpdater();
  // The profile gate returns before checking_ is set, so neither Start nor the eight ticks of the
  // two days count as ended checks.
  blocks_ads_ = false;
  updater_->Start();
  task_environment_.FastForwardBy(base::Days(2));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(checks_ended_, 0);

  blocks_ads_ = true;
  // The offline gate comes after last_check has been read, so this tick does count as an ended
  // check, yet it sends and writes nothing.
  offline_ = true;
  task_environment_.FastForwardBy(kListCheckPeriod);
  WaitForChecksEnded(1);
  EXPECT_TRUE(server_.GetRequests().empty());
  EXPECT_FALSE(base::PathExists(data_dir_));
}

TEST_F(WelmAdblockUpdaterTest, TickDuringACheckDoesNothing) {
  StartServer();
  MakeUpdater();
  // No task runs between the two calls, so the second finds checking_ already true and returns.
  updater_->MaybeCheck();
  updater_->MaybeCheck();
  WaitForChecksEnded(1);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(checks_ended_, 1);
  EXPECT_EQ(RequestedPaths(),
            (std::vector<std::string>{kIndexPath, kBundlePath}));
}

TEST_F(WelmAdblockUpdaterTest, EqualIndexWritesLastCheckOnly) {
  // With equal dates IsCreatedNewer is false, so the updater records the check and does not ask
  // for the bundle.
  created_ = kNewer;
  StartServer();
  MakeUpdater();
  updater_->Start();
  WaitForChecksEnded(1);
  EXPECT_EQ(RequestedPaths(), (std::vector<std::string>{kIndexPath}));
  EXPECT_EQ(ReadData(kLastCheckFile), NowText());
  EXPECT_FALSE(DataExists("lists.zip"));
}

// Each ends the check silently, writes nothing, and the next tick asks again.
TEST_F(WelmAdblockUpdaterTest, BadIndexEndsTheCheckSilently) {
  // The cases stop at three points. The loader gives no body for an error status, an oversized
  // response (65,537 bytes, one over the limit) or one cut short; ReadDict refuses broken JSON and
  // an array; the field checks refuse a name with seven digits or a path, and a date that is
  // missing or not a string.
  const struct {
    const char* name;
    TestHttpServer::Route route;
  } kCases[] = {
      {"error status", {.path = kIndexPath, .status = 500, .body = "{}"}},
      {"not found", {.path = kIndexPath, .status = 404}},
      {"not JSON", {.path = kIndexPath, .body = "{\"file\":"}},
      {"not an object", {.path = kIndexPath, .body = "[1]"}},
      {"over 64 KiB", {.path = kIndexPath, .body_size = kMaxIndexSize + 1}},
      {"truncated",
       {.path = kIndexPath, .body = "{}", .declared_length = 1000}},
      {"seven digits",
       {.path = kIndexPath,
        .body = R"({"file":"lists-2026121.zip","created":"2026-12-19"})"}},
      {"path in file",
       {.path = kIndexPath,
        .body = R"({"file":"../../x/1234.zip","created":"2026-12-19"})"}},
      {"no created",
       {.path = kIndexPath, .body = R"({"file":"lists-20261219.zip"})"}},
      {"created not a string",
       {.path = kIndexPath,
        .body = R"({"file":"lists-20261219.zip","created":20261219})"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TestHttpServer server;
    server.AddRoute(c.route);
    ASSERT_TRUE(server.Start());
    log_.Clear();
    checks_ended_ = 0;
    int new_lists = 0;
    auto updater = MakeUpdaterFor(server, signing_key_, &new_lists);
    updater->Start();
    WaitForChecksEnded(1);
    // The failed check left no last_check file, so the tick after six hours asks for the index
    // again instead of waiting out a day.
    task_environment_.FastForwardBy(kListCheckPeriod);
    WaitForChecksEnded(2);
    std::vector<std::string> paths;
    for (const auto& request : server.GetRequests()) {
      paths.push_back(request.path);
    }
    EXPECT_EQ(paths, (std::vector<std::string>{kIndexPath, kIndexPath}));
    EXPECT_FALSE(base::PathExists(data_dir_));
    EXPECT_FALSE(log_.Contains("welm adblock"));
  }
}

TEST_F(WelmAdblockUpdaterTest, FailedBundleDownloadEndsSilently) {
  // The index is good and names the bundle in each case, but the download fails, so OnZip gets no
  // bytes and ends the check before SaveLists is posted.
  const struct {
    const char* name;
    TestHttpServer::Route route;
  } kCases[] = {
      {"over 16 MiB", {.path = kBundlePath, .body_size = kMaxBundleSize + 1}},
      {"error status", {.path = kBundlePath, .status = 503}},
      {"truncated",
       {.path = kBundlePath, .body = "PK", .declared_length = 100000}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TestHttpServer server;
    server.AddRoute({.path = kIndexPath, .body = index_});
    server.AddRoute(c.route);
    ASSERT_TRUE(server.Start());
    log_.Clear();
    checks_ended_ = 0;
    int new_lists = 0;
    auto updater = MakeUpdaterFor(server, signing_key_, &new_lists);
    updater->MaybeCheck();
    WaitForChecksEnded(1);
    EXPECT_EQ(server.GetRequests().size(), 2u);
    EXPECT_FALSE(base::PathExists(data_dir_));
    EXPECT_FALSE(log_.Contains("welm adblock"));
  }
}

// Downloaded bytes are verified before anything is parsed for use or placed.
TEST_F(WelmAdblockUpdaterTest, RefusedUpdatesAreLoggedAndNotSaved) {
  // These bundles get indexes of their own, made from the same bytes with the test key, so that
  // signature and size agree and the refusal comes from the manifest inside.
  const std::string other_platform =
      test::MakeBundle(kNewer, {{"ads", "||ads.example^\n", 0}}, "mobile");
  const std::string older = test::MakeBundle("2026-11-01", {{"a", "x\n", 0}});
  // The first two cases serve the fixture's index: one is checked with a different key, the other
  // has one extra byte at the end of the bundle.
  const struct {
    const char* name;
    std::string index;
    std::string bundle;
    const char* refusal;
  } kCases[] = {
      {"signed with another key", index_, bundle_, "bad signature"},
      {"bundle differs from the index", index_, bundle_ + "x",
       "size differs from the index"},
      {"another platform", test::MakeIndex(other_platform, kNewer, key_),
       other_platform, "built for another platform"},
      // The index claims newer; the signed bundle inside is older.
      {"older manifest", test::MakeIndex(older, kNewer, key_), older,
       "manifest differs from the index"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TestHttpServer server;
    server.AddRoute({.path = kIndexPath, .body = c.index});
    ServeBundle(server, c.bundle);
    ASSERT_TRUE(server.Start());
    log_.Clear();
    checks_ended_ = 0;
    int new_lists = 0;
    // The first case is picked out by its refusal text and given the built-in key, which did not
    // sign the index. std::string makes this a comparison of text, not of pointers.
    auto updater = MakeUpdaterFor(server,
                                  c.refusal == std::string("bad signature")
                                      ? BuiltInListSigningKey()
                                      : signing_key_,
                                  &new_lists);
    updater->MaybeCheck();
    WaitForChecksEnded(1);
    EXPECT_TRUE(log_.Contains(
        logging::LOGGING_WARNING,
        std::string("welm adblock: list update refused: ") + c.refusal));
    EXPECT_FALSE(base::PathExists(data_dir_));
    EXPECT_EQ(new_lists, 0);
  }
}

TEST_F(WelmAdblockUpdaterTest, UnwritableDataDirectoryIsRefused) {
  // A plain file at the directory's path makes CreateDirectory fail after the update has passed
  // verification, so the refusal comes from the saving step of SaveLists.
  ASSERT_TRUE(base::WriteFile(data_dir_, "a file where the directory goes"));
  StartServer();
  MakeUpdater();
  updater_->MaybeCheck();
  WaitForChecksEnded(1);
  EXPECT_TRUE(log_.Contains(logging::LOGGING_WARNING,
                            "welm adblock: list update refused: could not "
                            "save it"));
  EXPECT_EQ(new_lists_, 0);
}

TEST_F(WelmAdblockUpdaterTest, DestroyingTheUpdaterCancelsItsCheck) {
  StartServer();
  MakeUpdater();
  updater_->Start();
  // Destroyed before the first reply has run: the weak pointer drops that reply and the timer goes
  // with the updater, so the day that follows brings no check.
  updater_.reset();
  task_environment_.FastForwardBy(base::Days(1));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(checks_ended_, 0);
  EXPECT_EQ(new_lists_, 0);
}

// The gate of SaveLists that the server cannot reach while the index is judged:
// the service took newer lists while the bundle downloaded.
TEST_F(WelmAdblockUpdaterTest, SaveListsRefusesWhatIsNoLongerNewer) {
  // Lists of the same date are not newer. The second call differs only in the current date, which
  // ties the refusal to that value alone.
  EXPECT_EQ(WelmAdblockUpdater::SaveLists(data_dir_, bundle_, index_, kNewer,
                                          signing_key_),
            "not newer than the current bundle");
  EXPECT_FALSE(base::PathExists(data_dir_));
  EXPECT_EQ(WelmAdblockUpdater::SaveLists(data_dir_, bundle_, index_, kCurrent,
                                          signing_key_),
            "");
  EXPECT_EQ(ReadData("lists.zip"), bundle_);
  EXPECT_EQ(ReadData("lists.json"), index_);
  EXPECT_EQ(ReadData(kLastCheckFile), NowText());
}

// Through the service's seam: the first load starts the updater, whose
// download the service then loads in place of the built-in lists.
TEST_F(WelmAdblockUpdaterTest, ServiceLoadsTheDownloadedLists) {
  // The command line is built anew so that the test's public key can be given by switch, which is
  // how GetListSigningKey in the factory below comes to return it.
  base::CommandLine::Reset();
  const char* argv[] = {"welm"};
  base::CommandLine::Init(1, argv);
  base::CommandLine::ForCurrentProcess()->AppendSwitchASCII(
      kListSigningKeySwitch, base::Base64Encode(key_.public_key));
  const base::FilePath assets = temp_dir_.GetPath().Append("assets");
  ASSERT_TRUE(base::CreateDirectory(assets.Append("welm_adblock")));
  // The built-in lists are dated kCurrent, so the served bundle is newer and can replace them.
  ASSERT_TRUE(base::WriteFile(
      assets.Append("welm_adblock").Append("lists.zip"),
      test::MakeBundle(kCurrent, {{"ads", "||old.example^\n", 0}})));
  StartServer();
  // Set before the service is created, because the service asks the factory for its updater after
  // the first load. It binds this fixture, and TearDown clears it again.
  WelmAdblockService::SetListUpdaterFactory(base::BindRepeating(
      [](WelmAdblockUpdaterTest* test, const base::FilePath& data_dir,
         base::RepeatingCallback<std::string()> created,
         base::RepeatingClosure on_new_lists)
          -> std::unique_ptr<WelmAdblockListUpdater> {
        WelmAdblockUpdater::Config config;
        config.lists_base_url = test->server_.GetURL(kListsPath);
        config.url_loader_factory = test->factory_;
        config.signing_key = GetListSigningKey();
        config.any_profile_blocks_ads =
            base::BindRepeating([] { return true; });
        auto updater = std::make_unique<WelmAdblockUpdater>(
            data_dir, std::move(created), std::move(on_new_lists), config);
        updater->SetCheckEndedCallback(base::BindRepeating(
            &WelmAdblockUpdaterTest::OnCheckEnded, base::Unretained(test)));
        return updater;
      },
      this));
  std::unique_ptr<WelmAdblockService> service =
      WelmAdblockService::CreateForTesting(data_dir_, assets);
  WaitForChecksEnded(1);
  // OnSaved runs on_new_lists_ after the check has ended, so reaching the count does not mean the
  // reload is done; running until idle lets it finish.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(service->active_created(), kNewer);
  // Read from the log: the loopback download can end, and be loaded, within
  // the first turn of the loop that loads the built-in lists.
  const std::vector<std::string> messages = log_.Messages();
  // Gives the position of the first message that contains the text, or messages.size() when none
  // does.
  const auto ready_with = [&](std::string_view lists) {
    return std::find_if(messages.begin(), messages.end(),
                        [&](const std::string& message) {
                          return message.find(lists) != std::string::npos;
                        }) -
           messages.begin();
  };
  const ptrdiff_t built_in = ready_with("lists from built-in (2026-12-01)");
  const ptrdiff_t downloaded = ready_with("lists from download (2026-12-19)");
  // Rules out the not-found value for the download. A smaller built-in position then shows that
  // both messages exist, and in which order.
  ASSERT_LT(downloaded, static_cast<ptrdiff_t>(messages.size()));
  EXPECT_LT(built_in, downloaded);
}

// The browser's updater stops for "no connection" only when the platform's
// notifier says so; without a notifier it cannot tell and goes ahead.
TEST(WelmAdblockListUpdaterTest, DefaultConfigFollowsTheNetworkChangeNotifier) {
  // The config is made before the mock notifier exists. is_offline calls the static function
  // afresh on each run, so the same config follows the notifier created further down.
  const WelmAdblockUpdater::Config config =
      MakeDefaultListUpdaterConfig(base::BindRepeating([] { return true; }));
  ASSERT_TRUE(config.is_offline);
  EXPECT_FALSE(config.is_offline.Run());

  struct Case {
    net::NetworkChangeNotifier::ConnectionType type;
    bool offline;
  };
  // An unknown connection counts as connected; of these types only CONNECTION_NONE holds a check
  // back.
  const Case kCases[] = {
      {net::NetworkChangeNotifier::CONNECTION_NONE, true},
      {net::NetworkChangeNotifier::CONNECTION_ETHERNET, false},
      {net::NetworkChangeNotifier::CONNECTION_UNKNOWN, false},
  };
  auto notifier = net::test::MockNetworkChangeNotifier::Create();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.type);
    notifier->SetConnectionType(c.type);
    EXPECT_EQ(config.is_offline.Run(), c.offline);
  }
}

}  // namespace
}  // namespace welm_adblock
