/*
 * Drives CaptionModelStore against a temporary directory and a local HTTP server, using two small
 * made-up packs in place of the built-in manifest. A test places files or sets up server routes,
 * calls CreateStore() to build a store and wait for its start-up scan, then asks for downloads,
 * cancels or removals. Tests that download start the server first, because CreateStore() hands its
 * base URL to the store. Recorder observes the store, keeps a snapshot at each change and runs the
 * loop until a pack reaches a state. A second CreateStore() over the same directory plays the part
 * of a browser restart.
 */
#include "chrome/browser/welm_captions/caption_model_store.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/scoped_observation.h"
#include "base/test/scoped_log_capture.h"
#include "base/test/task_environment.h"
#include "chrome/browser/welm_captions/captions_test_support.h"
#include "gtest/gtest.h"
#include "test/test_http_server.h"

namespace welm_captions {
namespace {

using TestFile = test::TestModelFile;

constexpr char kBasePath[] = "/models/captions/v1/";

// Repeats the seed followed by the current length, then cuts to `size`: Contents("y", 10) is
// "y0y2y4y6y8" and Contents("a", 3) is "a0a". The embedded offsets make the text vary along its
// length, so a lost or repeated chunk changes it.
std::string Contents(const std::string& seed, size_t size) {
  std::string text;
  while (text.size() < size) {
    text += seed + std::to_string(text.size());
  }
  text.resize(size);
  return text;
}

// Two packs like the real ones: "captions" at the top level, "to_english" in a
// subdirectory, its first file large enough for progress to cross two
// megabytes.
std::vector<std::vector<TestFile>> TestPacks() {
  // Pack 0 totals 2,501,234 bytes, so its progress in whole megabytes takes the values 0, 1 and 2.
  // Pack 1 totals 3,010 bytes and stays at 0.
  return {
      {{"a.bin", Contents("a", 2500000)}, {"b.json", Contents("b", 1234)}},
      {{"it2_indic_en/x.bin", Contents("x", 3000)},
       {"it2_indic_en/y.bin", Contents("y", 10)}},
  };
}

// Holds a plain pointer to the store, and its observation unregisters on destruction, so a
// Recorder must be destroyed before the store it watches.
class Recorder : public CaptionModelStore::Observer {
 public:
  explicit Recorder(CaptionModelStore* store) : store_(store) {
    observation_.Observe(store);
  }
  // Reads state and byte count at the moment of the call, so later changes do not alter an entry.
  // A change of one pack also rechecks the awaited pack, and moving `quit_` out leaves it null, so
  // it runs once per wait.
  void OnModelPackChanged(int32_t pack_id) override {
    changes.emplace_back(pack_id, store_->GetState(pack_id),
                         store_->ReceivedBytes(pack_id));
    if (quit_ && store_->GetState(wait_pack_) == wait_state_) {
      std::move(quit_).Run();
    }
  }
  // Runs until `pack` reaches `state` (returns at once when it is there
  // already).
  void WaitFor(int32_t pack, int32_t state) {
    // Without this check the loop could wait for a change that has already been told.
    if (store_->GetState(pack) == state) {
      return;
    }
    // The wait fields are set before the loop runs, since the observer compares against them.
    // Reaching some other final state, such as failed instead of ready, does not quit this loop.
    base::RunLoop loop;
    wait_pack_ = pack;
    wait_state_ = state;
    quit_ = loop.QuitClosure();
    loop.Run();
  }

  struct Change {
    Change(int32_t p, int32_t s, int64_t r) : pack(p), state(s), received(r) {}
    int32_t pack;
    int32_t state;
    int64_t received;
  };
  // Grows until a test clears it; tests that count changes clear it just before the step they look
  // at.
  std::vector<Change> changes;

 private:
  CaptionModelStore* const store_;
  base::ScopedObservation<CaptionModelStore, CaptionModelStore::Observer>
      observation_{this};
  int32_t wait_pack_ = 0;
  int32_t wait_state_ = 0;
  base::OnceClosure quit_;
};

// Member order matters here: `manifest_` is computed from `packs_`, and `task_environment_` comes
// first so that it outlives the members that post tasks.
class CaptionModelStoreTest : public testing::Test {
 protected:
  CaptionModelStoreTest()
      : packs_(TestPacks()), manifest_(test::ManifestOf(packs_)) {
    EXPECT_TRUE(models_.CreateUniqueTempDir());
    server_.ServePacks(packs_);
  }
  // The recorder goes first because it unregisters from the store. The last run lets queued tasks
  // finish while the temporary directory and the server still exist.
  ~CaptionModelStoreTest() override {
    recorder_.reset();
    store_.reset();
    task_environment_.RunUntilIdle();
  }

  // Makes the store and waits for its start-up scan.
  void CreateStore() {
    // The assignment below destroys the old store, so its observer has to be gone by then. The new
    // store is made before the old one is destroyed.
    recorder_.reset();
    store_ = test::CreateTestModelStore(models_.GetPath(), server_.base_url(),
                                        manifest_);
    // Attached before the wait, so changes told during the scan are recorded too.
    recorder_ = std::make_unique<Recorder>(store_.get());
    test::WaitUntilScanned(store_.get());
  }

  // Takes the contents apart from `file`, so a test can put wrong bytes at a right path.
  void PlaceFile(const TestFile& file, const std::string& contents) {
    test::WriteFileUnder(models_.GetPath(), file.path, contents);
  }

  // The read result is ignored: a missing file comes back as an empty string and fails the
  // comparison with real contents.
  std::string ReadModel(const std::string& relative) {
    std::string text;
    base::ReadFileToString(models_.GetPath().Append(relative), &text);
    return text;
  }

  bool ModelExists(const std::string& relative) {
    return base::PathExists(models_.GetPath().Append(relative));
  }

  std::string ExpectedMarker(int32_t pack) {
    return test::ReadyMarker(manifest_[pack]);
  }

  size_t RequestsFor(const std::string& relative) {
    return server_.RequestsFor(relative);
  }

  base::test::TaskEnvironment task_environment_;
  std::vector<std::vector<TestFile>> packs_;
  std::vector<ModelPackManifest> manifest_;
  base::ScopedTempDir models_;
  test::TestModelServer server_{kBasePath};
  std::unique_ptr<CaptionModelStore> store_;
  std::unique_ptr<Recorder> recorder_;
};

// Pins the sizes of the four built-in packs and the answer 0 for ids just outside the range, 4 and
// -1.
TEST(CaptionModelStoreManifestTest, BuiltInSizes) {
  EXPECT_EQ(CaptionModelStore::PackSizeBytes(0), 676761623);
  EXPECT_EQ(CaptionModelStore::PackSizeBytes(1), 238881923);
  EXPECT_EQ(CaptionModelStore::PackSizeBytes(2), 282652652);
  EXPECT_EQ(CaptionModelStore::PackSizeBytes(3), 88391172);
  EXPECT_EQ(CaptionModelStore::PackSizeBytes(4), 0);
  EXPECT_EQ(CaptionModelStore::PackSizeBytes(-1), 0);
  const auto& manifest = BuiltInModelPackManifest();
  ASSERT_EQ(manifest.size(), 4u);
  EXPECT_EQ(manifest[0].name, "captions");
  EXPECT_EQ(manifest[3].name, "language_id");
  EXPECT_EQ(manifest[1].files[0].size, manifest[2].files[0].size);
  // An id has to equal its position, since callers look packs up as manifest()[id].
  for (size_t i = 0; i < manifest.size(); ++i) {
    EXPECT_EQ(manifest[i].id, static_cast<int32_t>(i));
  }
}

TEST_F(CaptionModelStoreTest, DownloadsFileByFileWithProgressThenReady) {
  server_.Start();
  CreateStore();
  EXPECT_EQ(store_->GetState(0), kPackAbsent);
  store_->Download(0);
  // The state changes inside Download() itself, before any task has run.
  EXPECT_EQ(store_->GetState(0), kPackDownloading);
  recorder_->WaitFor(0, kPackReady);

  EXPECT_EQ(ReadModel("a.bin"), packs_[0][0].contents);
  EXPECT_EQ(ReadModel("b.json"), packs_[0][1].contents);
  EXPECT_EQ(ReadModel(".ready-captions"), ExpectedMarker(0));
  EXPECT_EQ(store_->ReceivedBytes(0), manifest_[0].size());
  EXPECT_EQ(store_->ReadyBytes(), manifest_[0].size());
  // Progress: downloading at 0, then once per decimal megabyte crossed, then
  // ready.
  std::vector<int64_t> megabytes;
  for (const auto& change : recorder_->changes) {
    if (change.pack == 0 && change.state == kPackDownloading) {
      // Whole division: 2,500,000 received bytes count as 2. Expecting exactly {0, 1, 2} also
      // shows that no change is told between two crossings.
      megabytes.push_back(change.received / 1000000);
    }
  }
  EXPECT_EQ(megabytes, (std::vector<int64_t>{0, 1, 2}));
  EXPECT_EQ(recorder_->changes.back().state, kPackReady);
  // A finished file must leave no temporary copy behind.
  EXPECT_TRUE(base::IsDirectoryEmpty(models_.GetPath().Append(".download")));
  for (const auto& request : server_.server()->GetRequests()) {
    EXPECT_EQ(request.headers.count("cookie"), 0u);
  }

  // The next start finds it ready from sizes and marker alone.
  CreateStore();
  EXPECT_EQ(store_->GetState(0), kPackReady);
  EXPECT_EQ(store_->GetState(1), kPackAbsent);
  // After a new start the folder for temporary files is gone altogether.
  EXPECT_FALSE(ModelExists(".download"));
}

TEST_F(CaptionModelStoreTest, StartUpScan) {
  // Pack 0: right sizes and marker, but changed contents: ready without
  // hashing.
  PlaceFile(packs_[0][0], Contents("z", packs_[0][0].contents.size()));
  PlaceFile(packs_[0][1], packs_[0][1].contents);
  ASSERT_TRUE(base::WriteFile(models_.GetPath().Append(".ready-captions"),
                              ExpectedMarker(0)));
  // Pack 1: intact files and no marker: hashed, marker written, ready.
  PlaceFile(packs_[1][0], packs_[1][0].contents);
  PlaceFile(packs_[1][1], packs_[1][1].contents);
  CreateStore();
  EXPECT_EQ(store_->GetState(0), kPackReady);
  EXPECT_EQ(store_->GetState(1), kPackReady);
  EXPECT_EQ(ReadModel(".ready-to_english"), ExpectedMarker(1));
  EXPECT_EQ(store_->ReadyBytes(), manifest_[0].size() + manifest_[1].size());

  // A wrong size, or intact sizes with a flipped byte and a stale marker:
  // absent, files kept.
  PlaceFile(packs_[0][1], packs_[0][1].contents + "!");
  // Pack 0 still has its correct marker, but b.json is now 1,235 bytes instead of 1,234, so the
  // size alone has to reject it.
  std::string flipped = packs_[1][1].contents;
  // Byte 3 of "y0y2y4y6y8" turns from '2' into '3'. The length stays 10, so only hashing can tell,
  // and the stale marker is what makes the scan hash.
  flipped[3] ^= 1;
  PlaceFile(packs_[1][1], flipped);
  ASSERT_TRUE(base::WriteFile(models_.GetPath().Append(".ready-to_english"),
                              "stale\n"));
  CreateStore();
  EXPECT_EQ(store_->GetState(0), kPackAbsent);
  EXPECT_EQ(store_->GetState(1), kPackAbsent);
  EXPECT_TRUE(ModelExists("a.bin"));
  EXPECT_EQ(store_->ReadyBytes(), 0);
}

TEST_F(CaptionModelStoreTest, ResumedDownloadSkipsIntactFiles) {
  server_.Start();
  PlaceFile(packs_[0][0], packs_[0][0].contents);
  CreateStore();
  store_->Download(0);
  recorder_->WaitFor(0, kPackReady);
  // The pack is absent because b.json is missing, yet a.bin passes its check and is not fetched
  // again.
  EXPECT_EQ(RequestsFor("a.bin"), 0u);
  EXPECT_EQ(RequestsFor("b.json"), 1u);
  for (const auto& change : recorder_->changes) {
    if (change.state == kPackDownloading && change.received != 0) {
      // The kept file counts as received: after the initial 0, progress starts at 2,500,000 or
      // more.
      EXPECT_GE(change.received, manifest_[0].files[0].size);
    }
  }
}

// Every broken answer fails the pack with its warning, never marks it ready,
// drops the temporary file and keeps the files already verified.
TEST_F(CaptionModelStoreTest, BrokenAnswersFailThePack) {
  struct Case {
    const char* name;
    welm::test::TestHttpServer::Route route;
    // Searched for as part of a log line. The network cases stop before the error number, which is
    // left open.
    const char* warning;
  };
  const std::string b = packs_[0][1].contents;
  std::string flipped = b;
  // Byte 100 is the 'b' of "b100" and becomes 'B', so the length is right and the hash is wrong.
  flipped[100] ^= 0x20;
  std::vector<Case> cases;
  {
    welm::test::TestHttpServer::Route r;
    r.status = 404;
    r.body = "missing";
    cases.push_back(
        {"404", r, "Welm captions: download of captions failed, net error "});
  }
  {
    welm::test::TestHttpServer::Route r;
    // 1,239 bytes where the manifest allows 1,234: this ends as a network error, not as a hash
    // mismatch.
    r.body = b + "extra";
    cases.push_back({"oversize", r,
                     "Welm captions: download of captions failed, net error "});
  }
  {
    welm::test::TestHttpServer::Route r;
    r.body = b.substr(0, 600);
    // Announces 1,234 bytes but sends 600, so the transfer itself fails. The next case sends the
    // same 600 bytes without that claim, completes as a transfer and is caught by the hash check.
    r.declared_length = static_cast<int64_t>(b.size());
    cases.push_back({"truncated", r,
                     "Welm captions: download of captions failed, net error "});
  }
  {
    welm::test::TestHttpServer::Route r;
    r.body = b.substr(0, 600);
    cases.push_back(
        {"short", r,
         "Welm captions: a file of captions did not match its hash"});
  }
  {
    welm::test::TestHttpServer::Route r;
    r.body = flipped;
    cases.push_back(
        {"flipped byte", r,
         "Welm captions: a file of captions did not match its hash"});
  }
  {
    welm::test::TestHttpServer::Route r;
    r.status = 302;
    // The path is the expected one; only the origin differs.
    r.headers["Location"] = "http://localhost:1/models/captions/v1/b.json";
    cases.push_back({"other origin", r,
                     "Welm captions: download of captions redirected away from "
                     "the models folder"});
  }
  {
    welm::test::TestHttpServer::Route r;
    r.status = 302;
    // The origin is the server's own, but the path leaves the base path.
    r.headers["Location"] = "/elsewhere/b.json";
    cases.push_back({"outside base path", r,
                     "Welm captions: download of captions redirected away from "
                     "the models folder"});
  }
  // The target really exists with the right contents, so a store that followed the redirect would
  // end up ready and the case would fail.
  server_.ServeAt("elsewhere/b.json", b);
  // With a.bin in place, b.json is the one file each case has to fetch.
  PlaceFile(packs_[0][0], packs_[0][0].contents);
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.route.path = std::string(kBasePath) + "b.json";
    // Each case gets a restarted server and a new store, so no failed state carries over from the
    // case before.
    server_.Start({c.route});
    CreateStore();
    // Starts after the scan, so the count of 1 covers the download alone.
    base::test::ScopedLogCapture log;
    store_->Download(0);
    recorder_->WaitFor(0, kPackFailed);
    // Lets queued clean-up finish before the files are checked.
    task_environment_.RunUntilIdle();
    EXPECT_EQ(log.Count(c.warning), 1u);
    // The count falls back to 0 even though the 2,500,000 bytes of a.bin stay on disk.
    EXPECT_EQ(store_->ReceivedBytes(0), 0);
    EXPECT_FALSE(ModelExists(".ready-captions"));
    EXPECT_FALSE(ModelExists("b.json"));
    EXPECT_FALSE(ModelExists(".download/b.json"));
    EXPECT_EQ(ReadModel("a.bin"), packs_[0][0].contents);
    EXPECT_EQ(recorder_->changes.back().state, kPackFailed);
  }
  // The refused redirect was not followed.
  for (const auto& request : server_.server()->GetRequests()) {
    EXPECT_NE(request.path, "/elsewhere/b.json");
  }

  // A redirect to another file under the base path is followed, and a failed
  // pack downloads again.
  welm::test::TestHttpServer::Route moved;
  moved.path = std::string(kBasePath) + "b.json";
  moved.status = 302;
  moved.headers["Location"] = std::string(kBasePath) + "mirror/b.json";
  // Serve() takes a path relative to the base path, while ServeAt() above takes one from the
  // server's root.
  server_.Serve("mirror/b.json", b);
  server_.Start({moved});
  CreateStore();
  store_->Download(0);
  recorder_->WaitFor(0, kPackReady);
  EXPECT_EQ(ReadModel("b.json"), b);
}

// Destroying the store in the middle of a file and starting again loses nothing
// placed, leaves no marker, and the next download completes the pack.
TEST_F(CaptionModelStoreTest, InterruptedDownloadRecoversOnTheNextStart) {
  // The stalled route keeps b.json from completing, so the store is destroyed in the middle of
  // that file.
  server_.Start({server_.StalledRoute("b.json", packs_[0][1].contents, 100)});
  CreateStore();
  store_->Download(0);
  // Wait for a.bin to be placed and b.json to be under way.
  while (RequestsFor("b.json") == 0 || !ModelExists("a.bin")) {
    // No observer change marks this point, so the loop polls both the server's count and the disk.
    base::RunLoop().RunUntilIdle();
  }
  recorder_.reset();
  store_.reset();
  // Tasks left over from the old store run now, not while the new one scans the same directory.
  task_environment_.RunUntilIdle();

  server_.Start();
  CreateStore();
  EXPECT_EQ(store_->GetState(0), kPackAbsent);
  EXPECT_FALSE(ModelExists(".ready-captions"));
  EXPECT_EQ(ReadModel("a.bin"), packs_[0][0].contents);
  store_->Download(0);
  recorder_->WaitFor(0, kPackReady);
  // Counts requests since the second Start(); the first run did fetch a.bin.
  EXPECT_EQ(RequestsFor("a.bin"), 0u);
  EXPECT_EQ(ReadModel("b.json"), packs_[0][1].contents);
}

// Asks in three states: absent, downloading and ready. Only the first request may reach the
// server.
TEST_F(CaptionModelStoreTest, SecondDownloadRequestOfAPackIsIgnored) {
  server_.Start();
  CreateStore();
  store_->Download(1);
  store_->Download(1);
  recorder_->WaitFor(1, kPackReady);
  store_->Download(1);
  // Gives a wrongly started second download the chance to show up in the counts.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(RequestsFor("it2_indic_en/x.bin"), 1u);
  EXPECT_EQ(RequestsFor("it2_indic_en/y.bin"), 1u);
  EXPECT_EQ(store_->GetState(1), kPackReady);
}

TEST_F(CaptionModelStoreTest, PacksDownloadSideBySide) {
  server_.Start();
  CreateStore();
  store_->Download(0);
  store_->Download(1);
  recorder_->WaitFor(0, kPackReady);
  // Pack 1 is far smaller and may be ready first; WaitFor() then returns at once.
  recorder_->WaitFor(1, kPackReady);
  EXPECT_EQ(ReadModel("it2_indic_en/y.bin"), packs_[1][1].contents);
}

// A download asked for during the start-up check starts only if the check finds
// the pack absent.
TEST_F(CaptionModelStoreTest, DownloadDuringTheScan) {
  server_.Start();
  PlaceFile(packs_[1][0], packs_[1][0].contents);
  PlaceFile(packs_[1][1], packs_[1][1].contents);
  // Built by hand because CreateStore() would wait for the scan to end.
  store_ = test::CreateTestModelStore(models_.GetPath(), server_.base_url(),
                                      manifest_);
  recorder_ = std::make_unique<Recorder>(store_.get());
  ASSERT_EQ(store_->GetState(0), kPackNotScanned);
  store_->Download(0);
  store_->Download(1);
  // The request is kept without a change of state until the scan has answered.
  EXPECT_EQ(store_->GetState(0), kPackNotScanned);
  recorder_->WaitFor(0, kPackReady);
  test::WaitUntilScanned(store_.get());
  EXPECT_EQ(store_->GetState(1), kPackReady);
  // Pack 1 turned out ready, so its kept request was dropped without any fetch.
  EXPECT_EQ(RequestsFor("it2_indic_en/x.bin"), 0u);
}

TEST_F(CaptionModelStoreTest, CancelDeletesEverythingOfThePack) {
  server_.Start(
      {server_.StalledRoute("it2_indic_en/y.bin", packs_[1][1].contents, 2)});
  CreateStore();
  recorder_->changes.clear();
  // Cancelling a pack that is not downloading tells observers nothing.
  store_->Cancel(1);
  EXPECT_TRUE(recorder_->changes.empty());
  store_->Download(1);
  while (RequestsFor("it2_indic_en/y.bin") == 0 ||
         !ModelExists("it2_indic_en/x.bin")) {
    base::RunLoop().RunUntilIdle();
  }
  recorder_->changes.clear();
  store_->Cancel(1);
  // State and byte count change at once, while the files are deleted by later tasks.
  EXPECT_EQ(store_->GetState(1), kPackAbsent);
  EXPECT_EQ(store_->ReceivedBytes(1), 0);
  EXPECT_TRUE(recorder_->changes.empty());  // Told once the files are gone.
  task_environment_.RunUntilIdle();
  ASSERT_EQ(recorder_->changes.size(), 1u);
  EXPECT_EQ(recorder_->changes[0].state, kPackAbsent);
  // The finished x.bin goes as well, and so does the folder it was in.
  EXPECT_FALSE(ModelExists("it2_indic_en"));
  // Temporary files lie flat in .download, with the slash of the relative path turned into an
  // underscore.
  EXPECT_FALSE(ModelExists(".download/it2_indic_en_y.bin"));
}

TEST_F(CaptionModelStoreTest, RemoveAndUse) {
  for (const auto& pack : packs_) {
    for (const TestFile& file : pack) {
      PlaceFile(file, file.contents);
    }
  }
  // The shared licence case: two packs holding files of the same contents in
  // their own folders.
  CreateStore();
  ASSERT_EQ(store_->GetState(0), kPackReady);
  // The manifest has two packs, so 7 is an unknown id and is refused.
  EXPECT_FALSE(store_->Remove(7));

  recorder_->changes.clear();
  store_->SetInUse(0, true);
  store_->SetInUse(0, true);
  EXPECT_EQ(recorder_->changes.size(), 2u);  // Told even without a change.
  EXPECT_FALSE(store_->Remove(0));
  store_->SetInUse(0, false);
  recorder_->changes.clear();

  store_->Pin(1, false);  // No pin to drop: nothing changes.
  EXPECT_TRUE(recorder_->changes.empty());
  store_->Pin(1, true);
  store_->Pin(1, true);
  // Pins are counted: two taken and one dropped leave one, so the pack is still in use. The three
  // calls together bring a single change.
  store_->Pin(1, false);
  EXPECT_EQ(recorder_->changes.size(), 1u);
  EXPECT_TRUE(store_->IsInUse(1));
  EXPECT_FALSE(store_->Remove(1));
  store_->Pin(1, false);
  EXPECT_FALSE(store_->IsInUse(1));
  EXPECT_FALSE(store_->IsInUse(3));

  // The pack is absent as soon as Remove() returns; its files and marker go once the queued tasks
  // have run.
  EXPECT_TRUE(store_->Remove(1));
  EXPECT_EQ(store_->GetState(1), kPackAbsent);
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(ModelExists("it2_indic_en"));
  EXPECT_FALSE(ModelExists(".ready-to_english"));
  EXPECT_TRUE(ModelExists(".ready-captions"));
  EXPECT_EQ(store_->ReadyBytes(), manifest_[0].size());
  EXPECT_TRUE(store_->Remove(1));  // Absent packs can be removed again.
}

// A manifest path that climbs out of the models directory is refused before any
// directory is made.
TEST_F(CaptionModelStoreTest, ParentComponentsAreRefused) {
  // Changed before CreateStore(), which passes the manifest to the store.
  manifest_[1].files[0].relative_path = "../outside/x.bin";
  // This is where "../outside/x.bin" leads from the base path, so a fetch would find matching
  // contents and the failure cannot come from a missing file.
  server_.ServeAt("models/captions/outside/x.bin", packs_[1][0].contents);
  server_.Start();
  CreateStore();
  base::test::ScopedLogCapture log;
  store_->Download(1);
  recorder_->WaitFor(1, kPackFailed);
  // Looks beside the models directory, where the path would have led on disk.
  EXPECT_FALSE(base::PathExists(models_.GetPath().DirName().Append("outside")));
  EXPECT_EQ(log.Count("did not match its hash"), 1u);
}

}  // namespace
}  // namespace welm_captions
