/*
 * Drives CaptionsSettingsHandler the way the settings page does, over a CaptionModelStore that
 * works on a temporary directory and a local test server. A test sends messages through TestWebUI,
 * which records the replies and events the handler sends back, and reads them with Request and
 * TakeEvents. The order of steps matters: packs are placed before the store is made, the scan is
 * waited for before states are checked, and a request must have been answered before events can be
 * expected. Many tests call TakeEvents just to empty the record, so that later counts cover one
 * action alone.
 */
#include "chrome/browser/ui/webui/settings/captions_settings_handler.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/run_loop.h"
#include "base/scoped_observation.h"
#include "base/test/scoped_log_capture.h"
#include "base/test/task_environment.h"
#include "chrome/browser/welm_captions/caption_model_store.h"
#include "chrome/browser/welm_captions/captions_prefs.h"
#include "chrome/browser/welm_captions/captions_test_support.h"
#include "content/public/test/test_web_ui.h"
#include "gtest/gtest.h"
#include "test/test_http_server.h"

namespace settings {
namespace {

using welm_captions::CaptionModelStore;
using welm_captions::ModelPackManifest;
using TestFile = welm_captions::test::TestModelFile;

constexpr char kBasePath[] = "/models/captions/v1/";
constexpr char kModelsEvent[] = "welm-caption-models-changed";

// The four packs in table order, small; "language_id" is large enough for its
// progress to cross two megabytes.
std::vector<std::vector<TestFile>> TestPacks() {
  // The position in this list is the pack id: PlacePack and the stalled route index packs_ with
  // it. Pack 3 holds 2,500,000 + 700 = 2,500,700 bytes, which the tests expect to be shown as 2
  // megabytes, while the 1,200 bytes of pack 0 show as 0.
  return {
      {{"c.bin", std::string(1200, 'c')}},
      {{"it2_indic_en/t.bin", std::string(300, 't')}},
      {{"it2_en_indic/f.bin", std::string(400, 'f')}},
      {{"lid/l1.bin", std::string(2500000, 'l')},
       {"lid/l2.json", std::string(700, 'j')}},
  };
}

// Runs the loop until `done` holds after a change of the store.
class ChangeWaiter : public CaptionModelStore::Observer {
 public:
  // The predicate alone decides when the wait ends, so a change of any pack makes it be asked
  // again and the pack id in the notification is ignored.
  ChangeWaiter(CaptionModelStore* store, base::RepeatingCallback<bool()> done)
      : done_(std::move(done)) {
    observation_.Observe(store);
  }
  void Wait() {
    // The condition is tried before the loop starts: if it already holds, no further change may
    // come and the loop would have nothing to end it.
    if (!done_.Run()) {
      loop_.Run();
    }
  }
  void OnModelPackChanged(int32_t pack_id) override {
    if (done_.Run()) {
      loop_.Quit();
    }
  }

 private:
  const base::RepeatingCallback<bool()> done_;
  // A RunLoop can run only once, so each wait gets a waiter of its own.
  base::RunLoop loop_;
  base::ScopedObservation<CaptionModelStore, CaptionModelStore::Observer>
      observation_{this};
};

// Owns the store, the page and the directory they work on. Each test decides for itself whether
// the server is started and when the store and page are made.
class CaptionsSettingsHandlerTest : public testing::Test {
 protected:
  // ManifestOf reads packs_, which works because packs_ is declared before manifest_ and is
  // therefore initialized first.
  CaptionsSettingsHandlerTest()
      : packs_(TestPacks()),
        manifest_(welm_captions::test::ManifestOf(packs_)) {
    EXPECT_TRUE(models_.CreateUniqueTempDir());
    server_.ServePacks(packs_);
  }
  // The page goes first because its handler was given a raw pointer to the store. The loop then
  // runs once more, so that tasks still queued finish while the temporary directory and the
  // browser process object exist.
  ~CaptionsSettingsHandlerTest() override {
    web_ui_.reset();
    store_.reset();
    task_environment_.RunUntilIdle();
  }

  // Puts pack `pack`'s files in the models directory, so the scan finds it
  // ready.
  void PlacePack(int32_t pack) {
    // Has to run before CreateStoreAndPage, which sets the scan going; files written later could
    // be missed by it.
    for (const TestFile& file : packs_[pack]) {
      welm_captions::test::WriteFileUnder(models_.GetPath(), file.path,
                                          file.contents);
    }
  }

  // The store and a page with the handler; the scan is left running.
  void CreateStoreAndPage() {
    store_ = welm_captions::test::CreateTestModelStore(
        models_.GetPath(), server_.base_url(), manifest_);
    web_ui_ = std::make_unique<content::TestWebUI>();
    web_ui_->AddMessageHandler(
        std::make_unique<CaptionsSettingsHandler>(store_.get()));
  }

  void WaitUntilScanned() {
    welm_captions::test::WaitUntilScanned(store_.get());
  }

  // Returns at once when the pack is already in `state`. The raw store pointer in the callback is
  // enough, as the waiter is a temporary that is gone when the statement ends.
  void WaitFor(int32_t pack, int32_t state) {
    ChangeWaiter(store_.get(),
                 base::BindRepeating(
                     [](CaptionModelStore* store, int32_t pack, int32_t state) {
                       return store->GetState(pack) == state;
                     },
                     store_.get(), pack, state))
        .Wait();
  }

  void Send(const std::string& message, base::Value::List args) {
    web_ui_->HandleReceivedMessage(message, args);
  }

  // Sends `message` with a callback id and returns what resolved it.
  base::Value::Dict Request(const std::string& message) {
    // Counts from the current size instead of clearing the record, so events that came earlier
    // stay there for TakeEvents. Expecting exactly one more call right after Send also means that
    // the handler must answer before it returns.
    const size_t before = web_ui_->call_data().size();
    Send(message, base::Value::List().Append("cb"));
    EXPECT_EQ(web_ui_->call_data().size(), before + 1);
    // EXPECT_EQ does not stop the function, so this return keeps back() from reading a call that
    // was never made.
    if (web_ui_->call_data().size() != before + 1) {
      return {};
    }
    // A reply carries the callback id, then true for a resolved promise, then the value itself.
    const content::TestWebUI::CallData& call = *web_ui_->call_data().back();
    EXPECT_EQ(call.function_name(), "cr.webUIResponse");
    EXPECT_EQ(*call.arg1(), "cb");
    EXPECT_EQ(*call.arg2(), true);
    // Cloned because the recorded call owns the value and is dropped by the next
    // ClearTrackedCalls.
    return call.arg3()->GetDict().Clone();
  }

  // The models data of every event since the last call.
  std::vector<base::Value::Dict> TakeEvents() {
    // Replies are skipped but cleared along with the events, so a test that needs a reply must
    // take it from Request.
    std::vector<base::Value::Dict> events;
    for (const auto& call : web_ui_->call_data()) {
      if (call->function_name() == "cr.webUIListenerCallback") {
        EXPECT_EQ(*call->arg1(), kModelsEvent);
        // An event has its name and one payload, and nothing more.
        EXPECT_EQ(call->args().size(), 2u);
        events.push_back(call->arg2()->GetDict().Clone());
      }
    }
    web_ui_->ClearTrackedCalls();
    return events;
  }

  // Returns a reference into `data`, so the dictionary has to outlive the result. The index is the
  // pack's place in the "models" list.
  static const base::Value::Dict& Pack(const base::Value::Dict& data,
                                       size_t index) {
    return (*data.FindList("models"))[index].GetDict();
  }
  static std::string State(const base::Value::Dict& data, size_t index) {
    return *Pack(data, index).FindString("state");
  }
  static std::vector<std::string> States(const base::Value::Dict& data) {
    std::vector<std::string> states;
    for (size_t i = 0; i < data.FindList("models")->size(); ++i) {
      states.push_back(State(data, i));
    }
    return states;
  }

  PrefService* local_state() { return browser_process_.local_state(); }

  // Declared first and so destroyed last, after the members that may post tasks. With mock time a
  // running RunLoop jumps over delays when it has no immediate work, while RunUntilIdle leaves the
  // clock where it is.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  welm_captions::test::ScopedCaptionsBrowserProcess browser_process_;
  std::vector<std::vector<TestFile>> packs_;
  std::vector<ModelPackManifest> manifest_;
  base::ScopedTempDir models_;
  welm_captions::test::TestModelServer server_{kBasePath};
  std::unique_ptr<CaptionModelStore> store_;
  std::unique_ptr<content::TestWebUI> web_ui_;
};

TEST_F(CaptionsSettingsHandlerTest, ModelsDataFollowsTheStore) {
  PlacePack(welm_captions::kToEnglishPack);
  PlacePack(welm_captions::kLanguageIdPack);
  CreateStoreAndPage();

  // Before the scan has answered, every pack is being checked.
  base::Value::Dict data = Request("getWelmCaptionModels");
  // The loop has not run since the store was made, so no result of the scan can have arrived, not
  // even for the two packs whose files are in place.
  EXPECT_EQ(States(data), (std::vector<std::string>{"checking", "checking",
                                                    "checking", "checking"}));
  // An assertion, since the loop below indexes four entries.
  ASSERT_EQ(data.FindList("models")->size(), 4u);
  // These ids are also what the page sends back to name a pack in the download, cancel and remove
  // messages.
  const char* names[] = {"captions", "to_english", "from_english",
                         "language_id"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(*Pack(data, i).FindString("id"), names[i]);
    EXPECT_EQ(Pack(data, i).FindInt("doneMb"), 0);
  }
  // Sizes are known before the scan ends: 2,500,700 bytes give 2, and 1,200 bytes give 0.
  EXPECT_EQ(Pack(data, 3).FindInt("sizeMb"), 2);
  EXPECT_EQ(Pack(data, 0).FindInt("sizeMb"), 0);
  EXPECT_EQ(data.FindInt("usedMb"), 0);

  // The scan's answers reach the page as events.
  WaitUntilScanned();
  std::vector<base::Value::Dict> events = TakeEvents();
  ASSERT_FALSE(events.empty());
  // Only the last event is compared, so the test does not depend on how many events the scan
  // produces on its way.
  EXPECT_EQ(States(events.back()),
            (std::vector<std::string>{"missing", "ready", "missing", "ready"}));
  EXPECT_EQ(Pack(events.back(), 3).FindInt("doneMb"), 2);
  // Ready packs count by their table sizes.
  EXPECT_EQ(events.back().FindInt("usedMb"), 2);

  // Captions reading a pack make it "inUse"; the page hears it.
  store_->SetInUse(welm_captions::kLanguageIdPack, true);
  // The loop is not run in between, so the store must notify and the handler must push before
  // SetInUse returns.
  events = TakeEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(State(events[0], 3), "inUse");
  // A pack in use still counts as stored: 300 + 2,500,700 = 2,501,000 bytes, shown as 2.
  EXPECT_EQ(events[0].FindInt("usedMb"), 2);
}

TEST_F(CaptionsSettingsHandlerTest, DownloadShowsProgressThenReady) {
  server_.Start();
  CreateStoreAndPage();
  WaitUntilScanned();
  // The request is what lets the handler push events; its reply and anything before it are then
  // cleared.
  Request("getWelmCaptionModels");
  TakeEvents();

  Send("downloadWelmCaptionModel", base::Value::List().Append("language_id"));
  WaitFor(welm_captions::kLanguageIdPack, welm_captions::kPackReady);
  std::vector<int> done_while_downloading;
  const std::vector<base::Value::Dict> events = TakeEvents();
  for (const base::Value::Dict& event : events) {
    if (State(event, 3) == "downloading") {
      done_while_downloading.push_back(*Pack(event, 3).FindInt("doneMb"));
    }
  }
  // One event for each whole megabyte reached: 0 at the start, then 1 and 2 on the way to
  // 2,500,700 bytes. Comparing the full list also fails on a repeated value, as a push for each
  // received chunk would give.
  EXPECT_EQ(done_while_downloading, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(State(events.back(), 3), "ready");
  EXPECT_EQ(Pack(events.back(), 3).FindInt("doneMb"), 2);
  EXPECT_EQ(Pack(events.back(), 3).FindInt("sizeMb"), 2);
  EXPECT_EQ(events.back().FindInt("usedMb"), 2);
  // The other packs were not touched.
  EXPECT_EQ(State(events.back(), 0), "missing");

  // Downloading a ready pack again changes nothing.
  Send("downloadWelmCaptionModel", base::Value::List().Append("language_id"));
  // Gives a download started by mistake the chance to show itself before the record is checked.
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(CaptionsSettingsHandlerTest, CancelOnlyWhileDownloading) {
  // packs_[3][0] is "lid/l1.bin", the large file. Holding it back keeps the download unfinished,
  // so the cancel below meets a running one.
  server_.Start(
      {server_.StalledRoute("lid/l1.bin", packs_[3][0].contents, 1500000)});
  CreateStoreAndPage();
  WaitUntilScanned();
  Request("getWelmCaptionModels");

  // Not downloading: nothing happens.
  Send("cancelWelmCaptionModel", base::Value::List().Append("language_id"));
  task_environment_.RunUntilIdle();
  // Clears the record without checking it; the state read from the store is what shows that the
  // early cancel did nothing.
  TakeEvents();
  EXPECT_EQ(store_->GetState(welm_captions::kLanguageIdPack),
            welm_captions::kPackAbsent);

  Send("downloadWelmCaptionModel", base::Value::List().Append("language_id"));
  // The server stalls after the first megabyte.
  ChangeWaiter(store_.get(), base::BindRepeating(
                                 [](CaptionModelStore* store) {
                                   // The limit lies below the 1,500,000 given to the stalled
                                   // route, so it is reached although the file never completes.
                                   return store->ReceivedBytes(
                                              welm_captions::kLanguageIdPack) >=
                                          1000000;
                                 },
                                 store_.get()))
      .Wait();
  // Drops the progress events, so the single event expected below belongs to the cancel.
  TakeEvents();
  // Partial files lie flat in ".download", with the slash of the pack path turned into an
  // underscore: "lid/l1.bin" becomes "lid_l1.bin".
  const base::FilePath partial =
      models_.GetPath().Append(".download/lid_l1.bin");
  // Without this check the later one, that the file is gone, would also pass if it had never been
  // written.
  EXPECT_TRUE(base::PathExists(partial));
  Send("cancelWelmCaptionModel", base::Value::List().Append("language_id"));
  // The page hears of it once the partial files are gone.
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(base::PathExists(partial));
  const std::vector<base::Value::Dict> events = TakeEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(State(events[0], 3), "missing");
  // The megabyte already received no longer counts once its partial file is deleted.
  EXPECT_EQ(Pack(events[0], 3).FindInt("doneMb"), 0);
}

TEST_F(CaptionsSettingsHandlerTest, RemoveIsRefusedWhileInUse) {
  PlacePack(welm_captions::kCaptionsPack);
  CreateStoreAndPage();
  WaitUntilScanned();
  Request("getWelmCaptionModels");
  store_->SetInUse(welm_captions::kCaptionsPack, true);
  // Clears the reply and the event that SetInUse caused, so that the record is empty before the
  // refusal is tested.
  TakeEvents();

  // Captions read the pack: the refusal is silent and the page keeps "inUse".
  Send("removeWelmCaptionModel", base::Value::List().Append("captions"));
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(TakeEvents().empty());
  // A refusal sends no event, so the state has to be asked for.
  EXPECT_EQ(State(Request("getWelmCaptionModels"), 0), "inUse");
  EXPECT_TRUE(base::PathExists(models_.GetPath().Append("c.bin")));

  store_->SetInUse(welm_captions::kCaptionsPack, false);
  // Releasing the pack is a change with its own event, which must not be counted as the one for
  // the removal.
  TakeEvents();
  Send("removeWelmCaptionModel", base::Value::List().Append("captions"));
  task_environment_.RunUntilIdle();
  const std::vector<base::Value::Dict> events = TakeEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(State(events[0], 0), "missing");
  EXPECT_EQ(events[0].FindInt("usedMb"), 0);
  EXPECT_FALSE(base::PathExists(models_.GetPath().Append("c.bin")));
}

TEST_F(CaptionsSettingsHandlerTest, EventsOnlyWhileThePageListens) {
  CreateStoreAndPage();
  WaitUntilScanned();
  // No request yet: the store's changes are not pushed.
  store_->SetInUse(welm_captions::kCaptionsPack, true);
  // Checks the whole record and not just the events, so a call of any kind would fail here.
  EXPECT_TRUE(web_ui_->call_data().empty());

  // The choices request allows events too.
  Request("getWelmCaptionChoices");
  web_ui_->ClearTrackedCalls();
  store_->Pin(welm_captions::kToEnglishPack, true);
  // Pinning is a change of the store like the others and leads to one push, even though the page
  // asked for the choices and not for the models.
  EXPECT_EQ(TakeEvents().size(), 1u);

  // A reload stops them until the page asks again.
  web_ui_->DisallowJavascriptOnAllHandlers();
  // The handler has been told that script is disallowed, as on a reload, so this change must leave
  // no trace.
  store_->Pin(welm_captions::kToEnglishPack, false);
  EXPECT_TRUE(web_ui_->call_data().empty());
  Request("getWelmCaptionModels");
  web_ui_->ClearTrackedCalls();
  store_->Pin(welm_captions::kFromEnglishPack, true);
  EXPECT_EQ(TakeEvents().size(), 1u);
}

// Wrong or missing arguments are refused with a warning and change nothing.
TEST_F(CaptionsSettingsHandlerTest, BadArgumentsAreRefused) {
  // The server runs so that a download accepted by mistake would reach it and be seen in the
  // request list checked at the end.
  server_.Start();
  CreateStoreAndPage();
  WaitUntilScanned();
  // A value other than the stored default, so that a refused message that reset the preference
  // would be noticed.
  local_state()->SetString(welm_captions::kCaptionShowInPref, "ta");
  struct Case {
    const char* message;
    base::Value::List args;
  };
  // Each row has a missing argument, a wrong type or an unknown id. "Captions" is refused because
  // ids are compared with their case, and the 7 because a callback id must be a string.
  Case cases[] = {
      {"downloadWelmCaptionModel", base::Value::List().Append("Captions")},
      {"downloadWelmCaptionModel", base::Value::List().Append("")},
      {"downloadWelmCaptionModel", base::Value::List().Append(0)},
      {"downloadWelmCaptionModel", base::Value::List()},
      {"cancelWelmCaptionModel", base::Value::List().Append(true)},
      {"removeWelmCaptionModel", base::Value::List().Append("models")},
      {"setWelmCaptionShowIn", base::Value::List()},
      {"setWelmCaptionShowIn", base::Value::List().Append(2)},
      {"setWelmCaptionTranslateTo", base::Value::List().Append(false)},
      {"setWelmCaptionShowButton", base::Value::List().Append("false")},
      {"setWelmCaptionShowButton", base::Value::List()},
      {"getWelmCaptionModels", base::Value::List()},
      {"getWelmCaptionChoices", base::Value::List().Append(7)},
  };
  for (Case& c : cases) {
    // The trace is built before the arguments are moved out of the case, after which they could no
    // longer be printed.
    SCOPED_TRACE(std::string(c.message) + " " + c.args.DebugString());
    // A new capture for each case, so one message's warning cannot satisfy the check of another.
    base::test::ScopedLogCapture log;
    Send(c.message, std::move(c.args));
    task_environment_.RunUntilIdle();
    EXPECT_TRUE(log.Contains(std::string("Welm settings: ") + c.message +
                             " refused: bad arguments"));
  }
  // Nothing was answered, so nothing may be pushed either.
  EXPECT_TRUE(web_ui_->call_data().empty());
  // Had one of the refused requests allowed script, this change would be pushed and recorded.
  store_->Pin(welm_captions::kCaptionsPack, true);
  EXPECT_TRUE(web_ui_->call_data().empty());
  for (const ModelPackManifest& pack : manifest_) {
    EXPECT_EQ(store_->GetState(pack.id), welm_captions::kPackAbsent);
  }
  EXPECT_EQ(local_state()->GetString(welm_captions::kCaptionShowInPref), "ta");
  EXPECT_TRUE(local_state()->GetBoolean(welm_captions::kCaptionShowButtonPref));
  // Neither of these two preferences was set by the test, so the defaults true and "en" must still
  // be there.
  EXPECT_EQ(local_state()->GetString(welm_captions::kCaptionTranslateToPref),
            "en");
  EXPECT_TRUE(server_.server()->GetRequests().empty());
}

TEST_F(CaptionsSettingsHandlerTest, ChoicesAreTheStoredValues) {
  CreateStoreAndPage();
  base::Value::Dict choices = Request("getWelmCaptionChoices");
  // Compares the whole dictionary, so an additional key fails as well as a wrong value.
  EXPECT_EQ(choices, base::Value::Dict()
                         .Set("showIn", "")
                         .Set("translateTo", "en")
                         .Set("showButton", true));

  // The last three fields are the complete choices expected after the message, not only the one it
  // sets.
  struct Case {
    const char* message;
    base::Value arg;
    const char* show_in;
    const char* translate_to;
    bool show_button;
  };
  // Rows build on each other, so their order matters: "latn" is stored, "ur" leaves it at "latn",
  // "bn" replaces it, and the empty string clears it again. The later rows therefore expect an
  // empty `show_in`.
  const Case cases[] = {
      {"setWelmCaptionShowIn", base::Value("latn"), "latn", "en", true},
      // The setter ignores a value outside its list.
      {"setWelmCaptionShowIn", base::Value("ur"), "latn", "en", true},
      {"setWelmCaptionShowIn", base::Value("bn"), "bn", "en", true},
      {"setWelmCaptionShowIn", base::Value(""), "", "en", true},
      {"setWelmCaptionTranslateTo", base::Value("ta"), "", "ta", true},
      {"setWelmCaptionTranslateTo", base::Value("fr"), "", "ta", true},
      {"setWelmCaptionShowButton", base::Value(false), "", "ta", false},
      {"setWelmCaptionShowButton", base::Value(true), "", "ta", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.message) + " " + c.arg.DebugString());
    // The cases are const and base::Value cannot be copied implicitly, so the argument is cloned.
    Send(c.message, base::Value::List().Append(c.arg.Clone()));
    choices = Request("getWelmCaptionChoices");
    EXPECT_EQ(*choices.FindString("showIn"), c.show_in);
    EXPECT_EQ(*choices.FindString("translateTo"), c.translate_to);
    EXPECT_EQ(choices.FindBool("showButton"), c.show_button);
  }
  // Stored, not run-only.
  EXPECT_EQ(local_state()->GetString(welm_captions::kCaptionTranslateToPref),
            "ta");

  // A run-only choice from an off-the-record tab stays out of the page.
  welm_captions::SetCaptionShowIn(local_state(), "hi", /*run_only=*/true);
  // Both run-only values differ from the stored ones, so a page that read them would show "hi" and
  // "bn" instead of the empty string and "ta".
  welm_captions::SetCaptionTranslateTo(local_state(), "bn", /*run_only=*/true);
  choices = Request("getWelmCaptionChoices");
  EXPECT_EQ(*choices.FindString("showIn"), "");
  EXPECT_EQ(*choices.FindString("translateTo"), "ta");
}

}  // namespace
}  // namespace settings
