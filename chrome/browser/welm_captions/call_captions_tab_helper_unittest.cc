/*
 * Tests the tab helper from outside: test tabs are made audible, put in calls, navigated and
 * closed, and the recogniser hooks are called by hand. Effects are then read from the profile's
 * speech client (request count and language request), the model store's in-use marks, the log, the
 * helper's own state, or an observer that records notifications in order. The capture indicator
 * and the captioning-tab pointer are process wide, so whatever a tab leaves behind in them would
 * reach the next test. A derived fixture publishes the speech library to exercise the audio taps.
 */
#include "chrome/browser/welm_captions/call_captions_tab_helper.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/base_paths.h"
#include "base/logging.h"
#include "base/path_service.h"
#include "base/run_loop.h"
#include "base/system/sys_info.h"
#include "base/test/scoped_log_capture.h"
#include "base/test/scoped_path_override.h"
#include "base/test/task_environment.h"
#include "chrome/browser/media/webrtc/media_stream_capture_indicator.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/speech/speech_recognition_client_browser_interface.h"
#include "chrome/browser/welm_captions/apple_speech_library.h"
#include "chrome/browser/welm_captions/caption_model_store.h"
#include "chrome/browser/welm_captions/captions_prefs.h"
#include "chrome/browser/welm_captions/captions_test_support.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"

namespace welm_captions {
namespace {

// Records the notifications of one tab: counts by slot, and the slots in the
// order they came.
class RecordingObserver : public CallCaptionsTabHelper::Observer {
 public:
  void OnCaptionsStateChanged(content::WebContents*) override {
    ++state;
    events.push_back("state");
  }
  void OnMediaChanged(content::WebContents*) override {
    ++media;
    events.push_back("media");
  }
  void OnCaptionText(content::WebContents*,
                     bool is_final,
                     const std::string& text) override {
    // The prefix puts kind and text in one string, so a single vector comparison checks both, and
    // their order: the draft "hel" is stored as "draft:hel".
    texts.push_back((is_final ? "final:" : "draft:") + text);
    events.push_back("text");
  }
  void OnRecognitionError(content::WebContents*) override {
    ++errors;
    events.push_back("error");
  }
  void OnLanguageChanged(content::WebContents*) override {
    ++language;
    events.push_back("language");
  }
  void OnCaptionsReset(content::WebContents*) override {
    ++resets;
    events.push_back("reset");
  }
  void OnHistoryChanged(content::WebContents*) override {
    ++history;
    events.push_back("history");
  }

  // The counters start at zero with each observer, so one added after some setup counts just what
  // follows.
  int state = 0;
  int media = 0;
  int errors = 0;
  int language = 0;
  int resets = 0;
  int history = 0;
  std::vector<std::string> texts;
  // One entry per call of the overrides above, so comparing the whole vector also shows that no
  // other recorded notification came in between. Rendered captions have no override here and leave
  // no entry.
  std::vector<std::string> events;
};

// Members are destroyed in reverse order of declaration: the tabs with their helpers, then the
// browser whose profile they were given, then the task environment. Declare anything that tabs
// depend on above tabs_.
class CallCaptionsTabHelperTest : public testing::Test {
 protected:
  CallCaptionsTabHelperTest() {
    // Lets INFO and VLOG(1) messages through, since a test can find in its ScopedLogCapture only
    // what is emitted.
    logging::SetMinLogLevel(logging::LOGGING_INFO);
    logging::SetVlogLevel(1);
  }

  content::WebContents* NewTab(const char* url = "https://meet.example/") {
    // The vector owns the tab and the caller gets a bare pointer, good until CloseTab() or the
    // fixture's end. When the vector grows it moves the unique_ptrs, not the tabs, so earlier
    // pointers hold.
    tabs_.push_back(
        std::make_unique<content::WebContents>(browser_.profile(), GURL(url)));
    // Helper() would return null for a tab without this step.
    CallCaptionsTabHelper::CreateForWebContents(tabs_.back().get());
    return tabs_.back().get();
  }
  static CallCaptionsTabHelper* Helper(content::WebContents* tab) {
    return CallCaptionsTabHelper::FromWebContents(tab);
  }
  // Destroys the tab and, as its user data, the helper; pointers to either are dead afterwards.
  void CloseTab(content::WebContents* tab) {
    std::erase_if(tabs_,
                  [tab](const auto& owned) { return owned.get() == tab; });
  }
  // Goes through the indicator that the helpers observe, the same path as a real change of audio
  // capture.
  static void SetInCall(content::WebContents* tab, bool in_call) {
    MediaStreamCaptureIndicator::GetInstance()->SetIsCapturingAudio(tab,
                                                                    in_call);
  }
  // One client serves the profile, so its request count covers all the tabs of a test.
  speech::SpeechRecognitionClientBrowserInterface* client() {
    return speech::SpeechRecognitionClientBrowserInterface::GetForProfile(
        browser_.profile());
  }
  static bool InUse(int32_t pack) {
    return GetCaptionModelStore()->IsInUse(pack);
  }
  // An audible tab with captions on.
  content::WebContents* CaptioningTab() {
    content::WebContents* tab = NewTab();
    // Sound comes first, because SetEnabled() refuses a silent tab that is not in a call.
    tab->SetAudible(true);
    Helper(tab)->SetEnabled(true);
    EXPECT_TRUE(Helper(tab)->enabled());
    return tab;
  }

  // Mock time lets seconds of sound and silence pass without waiting, and hits a bound to the
  // microsecond.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  test::CaptionsTestBrowser browser_;
  std::vector<std::unique_ptr<content::WebContents>> tabs_;
};

// The table pins both bounds: 400 ms of sound is too little and 500 ms is enough, while 2,999,999
// microseconds of silence still pass and exactly 3 seconds do not. Being in a call makes a tab
// eligible with no sound at all.
TEST_F(CallCaptionsTabHelperTest, EligibilityFollowsSoundAndSilence) {
  struct Case {
    const char* name;
    base::TimeDelta sound;    // Zero: never audible.
    base::TimeDelta silence;  // Negative: still audible.
    bool in_call;
    bool eligible;
  } cases[] = {
      {"silent", base::TimeDelta(), base::TimeDelta(), false, false},
      {"audible now", base::Milliseconds(1), base::Seconds(-1), false, true},
      {"blip", base::Milliseconds(400), base::Milliseconds(10), false, false},
      {"sound then short silence", base::Milliseconds(500),
       base::Microseconds(2'999'999), false, true},
      {"sound then long silence", base::Milliseconds(500), base::Seconds(3),
       false, false},
      {"in a call", base::TimeDelta(), base::TimeDelta(), true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a new tab, or the sound played in one case could make the next one eligible.
    content::WebContents* tab = NewTab();
    SetInCall(tab, c.in_call);
    if (c.sound.is_positive()) {
      tab->SetAudible(true);
      task_environment_.FastForwardBy(c.sound);
      // A negative silence skips this step and leaves the tab audible when captions are switched
      // on.
      if (!c.silence.is_negative()) {
        tab->SetAudible(false);
        task_environment_.FastForwardBy(c.silence);
      }
    }
    RecordingObserver observer;
    Helper(tab)->AddObserver(&observer);
    Helper(tab)->SetEnabled(true);
    EXPECT_EQ(Helper(tab)->enabled(), c.eligible);
    // One state change is told even when switching on is refused, so observers hear the outcome
    // either way.
    EXPECT_EQ(observer.state, 1);
    EXPECT_EQ(client()->caption_request_count(), c.eligible ? 1 : 0);
    Helper(tab)->RemoveObserver(&observer);
    CloseTab(tab);
    // Closing has to give the request back; one left over would add to the count of the next case.
    EXPECT_EQ(client()->caption_request_count(), 0);
  }
}

// Switching on the second tab takes captioning over from the first within the same call, with no
// separate switch-off by the caller.
TEST_F(CallCaptionsTabHelperTest, OnlyOneTabCaptions) {
  content::WebContents* a = CaptioningTab();
  content::WebContents* b = NewTab("https://video.example/");
  b->SetAudible(true);
  // Sound makes b eligible but does not by itself take captioning from a.
  EXPECT_EQ(CallCaptionsTabHelper::captioning_tab(), Helper(a));
  EXPECT_TRUE(InUse(kLanguageIdPack));

  RecordingObserver observer_a;
  Helper(a)->AddObserver(&observer_a);
  Helper(b)->SetEnabled(true);
  EXPECT_FALSE(Helper(a)->enabled());
  EXPECT_TRUE(Helper(b)->enabled());
  EXPECT_EQ(CallCaptionsTabHelper::captioning_tab(), Helper(b));
  // Switched off: its draft is emptied, then its state changes; once each.
  EXPECT_EQ(observer_a.events, (std::vector<std::string>{"history", "state"}));
  // The request of a has gone and that of b has come, so the count is 1 and not 2.
  EXPECT_EQ(client()->caption_request_count(), 1);
  // The pack is still marked after the handover: a's release must not undo b's mark.
  EXPECT_TRUE(InUse(kLanguageIdPack));
  Helper(a)->RemoveObserver(&observer_a);

  Helper(b)->SetEnabled(false);
  EXPECT_EQ(CallCaptionsTabHelper::captioning_tab(), nullptr);
  EXPECT_EQ(client()->caption_request_count(), 0);
  // With no captioning tab left, nothing holds the pack.
  EXPECT_FALSE(InUse(kLanguageIdPack));
}

TEST_F(CallCaptionsTabHelperTest, RequestCarriesTitleHint) {
  content::WebContents* tab = NewTab();
  // The title's first word is six Devanagari units, which TextScriptDetector() reads as "hi"; the
  // Latin letters are not counted. As a hint this gives the request "auto:hi", so the language is
  // still open to detection.
  tab->SetTitle(u"\u0939\u093f\u0928\u094d\u0926\u0940 call");
  tab->SetAudible(true);
  Helper(tab)->SetEnabled(true);
  EXPECT_EQ(client()->caption_language_request(), "auto:hi");
}

// Crossing the call boundary in either direction stops captions, and they have to be switched on
// again.
TEST_F(CallCaptionsTabHelperTest, EnteringOrLeavingACallSwitchesOff) {
  base::test::ScopedLogCapture log;
  content::WebContents* tab = CaptioningTab();
  SetInCall(tab, true);
  EXPECT_FALSE(Helper(tab)->enabled());
  EXPECT_TRUE(Helper(tab)->in_call());
  EXPECT_TRUE(log.Contains("Welm captions: in_call=1"));
  EXPECT_EQ(client()->caption_request_count(), 0);
  EXPECT_EQ(CallCaptionsTabHelper::captioning_tab(), nullptr);

  // A declared language is requested by its bare code, without the "auto" form.
  Helper(tab)->SetDeclaredLanguage("ta");
  Helper(tab)->SetEnabled(true);
  EXPECT_TRUE(Helper(tab)->enabled());
  EXPECT_EQ(client()->caption_language_request(), "ta");
  SetInCall(tab, false);
  EXPECT_FALSE(Helper(tab)->enabled());
  EXPECT_TRUE(log.Contains("Welm captions: in_call=0"));
  // Leaving the call also drops the declared "ta" and does not keep it as a hint.
  EXPECT_TRUE(Helper(tab)->language_state().automatic);
  EXPECT_EQ(Helper(tab)->language_state().hint, "");
  EXPECT_EQ(client()->caption_request_count(), 0);
}

// The helpers share one indicator, so each has to compare the reported tab with its own; without
// that check b's call would switch a off.
TEST_F(CallCaptionsTabHelperTest, AnotherTabsCallIsIgnored) {
  content::WebContents* a = CaptioningTab();
  content::WebContents* b = NewTab();
  SetInCall(b, true);
  EXPECT_TRUE(Helper(a)->enabled());
  EXPECT_FALSE(Helper(a)->in_call());
  EXPECT_TRUE(Helper(b)->in_call());
}

TEST_F(CallCaptionsTabHelperTest, NavigationToAnotherOriginStopsAndClears) {
  content::WebContents* tab = CaptioningTab();
  Helper(tab)->OnCaptionResult("hello", true, "");
  // Just the path differs, so the origin is the same and both captions and history stay.
  tab->NavigatePrimaryPage(GURL("https://meet.example/room/2"));
  EXPECT_TRUE(Helper(tab)->enabled());
  EXPECT_FALSE(Helper(tab)->history().empty());

  RecordingObserver observer;
  Helper(tab)->AddObserver(&observer);
  // Another host is another origin: neither the running captions nor the history may pass to it.
  tab->NavigatePrimaryPage(GURL("https://other.example/"));
  EXPECT_FALSE(Helper(tab)->enabled());
  EXPECT_TRUE(Helper(tab)->history().empty());
  EXPECT_EQ(observer.history, 2);  // The stop's cleared draft, then the clear.
  EXPECT_EQ(client()->caption_request_count(), 0);
  EXPECT_EQ(CallCaptionsTabHelper::captioning_tab(), nullptr);
  Helper(tab)->RemoveObserver(&observer);
}

// The tab closes while captions are on, so teardown itself has to release the request, the pack
// mark and the static pointer, which would otherwise refer to a destroyed helper.
TEST_F(CallCaptionsTabHelperTest, ClosingTheTabSwitchesOffAndUnmarksPacks) {
  content::WebContents* tab = CaptioningTab();
  EXPECT_TRUE(InUse(kLanguageIdPack));
  CloseTab(tab);
  EXPECT_EQ(client()->caption_request_count(), 0);
  EXPECT_EQ(CallCaptionsTabHelper::captioning_tab(), nullptr);
  EXPECT_FALSE(InUse(kLanguageIdPack));
}

// A draft is held apart from the entries until its final comes: "hel" sits in draft_text(), then
// "hello" becomes the one entry and the draft is empty.
TEST_F(CallCaptionsTabHelperTest, ResultsReachObserversAndHistory) {
  base::test::ScopedLogCapture log;
  content::WebContents* tab = CaptioningTab();
  RecordingObserver observer;
  Helper(tab)->AddObserver(&observer);
  Helper(tab)->OnCaptionResult("hel", false, "");
  EXPECT_EQ(Helper(tab)->history().draft_text(), u"hel");
  Helper(tab)->OnCaptionResult("hello", true, "");
  EXPECT_TRUE(log.Contains("Welm captions: draft, 3 bytes"));
  EXPECT_TRUE(log.Contains("Welm captions: final, 5 bytes"));
  EXPECT_EQ(observer.texts,
            (std::vector<std::string>{"draft:hel", "final:hello"}));
  ASSERT_EQ(Helper(tab)->history().entries().size(), 1u);
  EXPECT_EQ(Helper(tab)->history().entries()[0].text, u"hello");
  EXPECT_TRUE(Helper(tab)->history().draft_text().empty());

  Helper(tab)->SetEnabled(false);
  // A result that arrives after the stop is dropped, so the observer keeps the two texts from
  // before.
  Helper(tab)->OnCaptionResult("late", true, "");
  EXPECT_EQ(observer.texts.size(), 2u);
  Helper(tab)->RemoveObserver(&observer);
}

// Captions made on a guess are provisional. "before" and "guessed" are kept and "other" is
// dropped, which makes 2 entries. Declaring "hi" confirms the guess and keeps both; declaring "ta"
// removes "guessed", leaves "before" and sends one reset.
TEST_F(CallCaptionsTabHelperTest, GuessThenDeclaredLanguage) {
  struct Case {
    const char* declared;
    bool keeps_guessed_captions;
  } cases[] = {{"hi", true}, {"ta", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.declared);
    base::test::ScopedLogCapture log;
    content::WebContents* tab = CaptioningTab();
    CallCaptionsTabHelper* helper = Helper(tab);
    helper->OnCaptionResult("before", true, "");
    helper->OnLanguageIdentified("hi", /*declared=*/false);
    EXPECT_TRUE(log.Contains("Welm captions: captioning on a guess, \"hi\""));
    // A guess alone must not move the index.
    EXPECT_EQ(helper->indic_index(), 0);
    helper->OnCaptionResult("guessed", true, "hi");
    helper->OnCaptionResult("other", true, "ta");  // Not the guess: dropped.
    ASSERT_EQ(helper->history().entries().size(), 2u);

    RecordingObserver observer;
    helper->AddObserver(&observer);
    helper->OnLanguageIdentified(c.declared, /*declared=*/true);
    EXPECT_TRUE(
        log.Contains(std::string("Welm captions: the client speaks \"") +
                     c.declared + "\""));
    EXPECT_EQ(helper->language_state().language, c.declared);
    // The request now carries the settled code in place of the automatic form.
    EXPECT_EQ(client()->caption_language_request(), c.declared);
    EXPECT_EQ(helper->history().entries().size(),
              c.keeps_guessed_captions ? 2u : 1u);
    EXPECT_EQ(observer.resets, c.keeps_guessed_captions ? 0 : 1);
    EXPECT_EQ(observer.language, 1);
    // PacksForCaptions() adds this pack once the settled language is routed to the own recogniser.
    EXPECT_TRUE(InUse(kCaptionsPack));
    helper->RemoveObserver(&observer);
    CloseTab(tab);
    EXPECT_FALSE(InUse(kCaptionsPack));
  }
}

// Captions were not switched on in this tab, so neither a declared language nor a guess may leave
// a trace for a later start.
TEST_F(CallCaptionsTabHelperTest, LanguageEventsWhileOffAreIgnored) {
  content::WebContents* tab = NewTab();
  Helper(tab)->OnLanguageIdentified("hi", /*declared=*/true);
  Helper(tab)->OnLanguageIdentified("ta", /*declared=*/false);
  EXPECT_TRUE(Helper(tab)->language_state().language.empty());
  EXPECT_TRUE(Helper(tab)->language_state().guess.empty());
}

// A new stream counts once a language is settled: detection restarts with the old language as its
// hint, so "bn" becomes the request "auto:bn", and a marker follows the caption "one" in the
// history.
TEST_F(CallCaptionsTabHelperTest, NewStreamDetectsAgain) {
  base::test::ScopedLogCapture log;
  content::WebContents* tab = CaptioningTab();
  CallCaptionsTabHelper* helper = Helper(tab);
  helper->OnNewStream();  // Nothing settled yet.
  EXPECT_FALSE(log.Contains("a new stream"));

  helper->OnLanguageIdentified("bn", /*declared=*/true);
  helper->OnCaptionResult("one", true, "");
  helper->OnNewStream();
  EXPECT_TRUE(log.Contains("Welm captions: a new stream, detecting again"));
  ASSERT_EQ(helper->history().entries().size(), 2u);
  EXPECT_EQ(helper->history().entries()[1].kind,
            CaptionHistory::kNewStreamMarker);
  EXPECT_TRUE(helper->language_state().language.empty());
  EXPECT_EQ(client()->caption_language_request(), "auto:bn");
}

// The resume marker divides captions from before and after a pause, so it needs earlier ones. The
// first restart yields "one" plus the marker; the second finds a cleared history and adds nothing,
// although the marker was asked for.
TEST_F(CallCaptionsTabHelperTest, ResumeMarkerWhenSwitchedOnAgain) {
  content::WebContents* tab = CaptioningTab();
  CallCaptionsTabHelper* helper = Helper(tab);
  helper->OnCaptionResult("one", true, "");
  helper->SetEnabled(false);
  helper->set_marker_on_start(true);
  helper->SetEnabled(true);
  ASSERT_EQ(helper->history().entries().size(), 2u);
  EXPECT_EQ(helper->history().entries()[1].kind, CaptionHistory::kResumeMarker);

  helper->SetEnabled(false);
  helper->set_marker_on_start(true);
  helper->ClearHistory();
  helper->OnCaptionResult("x", true, "");  // Off: ignored.
  helper->SetEnabled(true);
  EXPECT_TRUE(helper->history().empty());
}

// A valid pipe needs a captioning helper and that helper's own tab id. The second call fails on
// the id; the third has the right id, but b is not captioning.
TEST_F(CallCaptionsTabHelperTest, TapSourceOnlyForTheCaptioningTab) {
  content::WebContents* a = CaptioningTab();
  content::WebContents* b = NewTab();
  EXPECT_TRUE(Helper(a)->CreateTapSourceRemote(a->GetSessionId()).is_valid());
  EXPECT_FALSE(Helper(a)->CreateTapSourceRemote(b->GetSessionId()).is_valid());
  EXPECT_FALSE(Helper(b)->CreateTapSourceRemote(b->GetSessionId()).is_valid());
}

// The speech library is not published in this fixture, so the tap is not kept, and the status
// shows neither an install nor a failure.
TEST_F(CallCaptionsTabHelperTest, TapsNeedTheSpeechLibrary) {
  content::WebContents* tab = CaptioningTab();
  mojo::PendingRemote<media::mojom::WelmAudioTap> remote;
  Helper(tab)->OpenTap("es-ES", remote.InitWithNewPipeAndPassReceiver());
  EXPECT_EQ(Helper(tab)->tap_count(), 0u);
  EXPECT_FALSE(Helper(tab)->GetMacSpeechStatus().any_installing_or_failed);
}

// The tab's SetAudible() is not called here: audible() follows from the player's start and the
// mute.
TEST_F(CallCaptionsTabHelperTest, MediaEventsAndVideoRect) {
  base::test::ScopedLogCapture log;
  content::WebContents* tab = NewTab();
  RecordingObserver observer;
  Helper(tab)->AddObserver(&observer);
  const content::MediaPlayerId player({1, 2}, 3);
  tab->NotifyMediaStartedPlaying({.has_video = true, .has_audio = true},
                                 player);
  EXPECT_TRUE(Helper(tab)->audible());
  EXPECT_EQ(observer.state, 1);
  Helper(tab)->OnVideoRect(player, gfx::Rect(10, 20, 300, 200));
  Helper(tab)->OnVideoRect(player, std::nullopt);
  EXPECT_TRUE(log.Contains("Welm captions: video rect 10,20 300x200"));
  EXPECT_TRUE(log.Contains("Welm captions: video rect unknown"));
  tab->SetAudioMuted(true);
  EXPECT_FALSE(Helper(tab)->audible());
  // The start and the mute each changed audible(); the two rects did not and add no state change.
  EXPECT_EQ(observer.state, 2);
  // Matches the four events sent: start, known rect, unknown rect and mute.
  EXPECT_EQ(observer.media, 4);
  Helper(tab)->RemoveObserver(&observer);
}

// The indicator outlives the tab, so an entry left behind could be taken for a later tab at the
// same address.
TEST_F(CallCaptionsTabHelperTest, ClosedTabsCaptureIsForgotten) {
  auto* indicator = MediaStreamCaptureIndicator::GetInstance();
  content::WebContents* tab = NewTab();
  SetInCall(tab, true);
  EXPECT_TRUE(indicator->IsCapturingAudio(tab));
  CloseTab(tab);
  EXPECT_FALSE(indicator->IsCapturingAudio(tab));
}

// With the speech library published, as on macOS 26.
class CallCaptionsTapTest : public CallCaptionsTabHelperTest {
 protected:
  // The order matters: version, directory and link must be in place before StartLoading(), and the
  // reset just before it drops the load state of earlier tests. frameworks_ is initialised before
  // the body runs, so Get() returns the overridden directory.
  CallCaptionsTapTest() : frameworks_(base::DIR_FRAMEWORKS) {
    base::SysInfo::SetOperatingSystemVersionNumbersForTesting(26, 0, 0);
    base::FilePath dir;
    EXPECT_TRUE(base::PathService::Get(base::DIR_FRAMEWORKS, &dir));
    // The first argument is the library pointed to, the second the link to create. This overload
    // throws on failure, for instance if the link already exists.
    std::filesystem::create_symlink(
        WELM_APPLE_SPEECH_LIBRARY,
        dir.Append("libwelm_apple_speech.dylib").value());
    AppleSpeechLibrary::ResetForTesting();
    AppleSpeechLibrary::StartLoading();
  }
  // This body runs before the base fixture's members are destroyed, so the tabs are dropped by
  // hand: first the helpers with their captioners, then the tasks still queued, and last the
  // library they use.
  ~CallCaptionsTapTest() override {
    tabs_.clear();
    task_environment_.RunUntilIdle();
    AppleSpeechLibrary::ResetForTesting();
  }

  base::test::ScopedPathOverride frameworks_;
};

// Of ten pipes, number 0 asks for "hi" and opens no tap; 1 to 9 ask for "es-ES", and with kMaxTaps
// at 8 the ninth of these is refused.
TEST_F(CallCaptionsTapTest, TapsOfOperatingSystemLanguages) {
  ASSERT_TRUE(AppleSpeechLibrary::Get());
  base::test::ScopedLogCapture log;
  content::WebContents* tab = CaptioningTab();
  CallCaptionsTabHelper* helper = Helper(tab);
  RecordingObserver observer;
  helper->AddObserver(&observer);

  std::vector<mojo::PendingRemote<media::mojom::WelmAudioTap>> remotes(10);
  helper->OpenTap("hi", remotes[0].InitWithNewPipeAndPassReceiver());
  EXPECT_EQ(helper->tap_count(), 0u);
  for (size_t i = 1; i < remotes.size(); ++i) {
    helper->OpenTap("es-ES", remotes[i].InitWithNewPipeAndPassReceiver());
  }
  EXPECT_TRUE(log.Contains("Welm captions: macOS captions \"es-ES\""));
  EXPECT_EQ(helper->tap_count(), CallCaptionsTabHelper::kMaxTaps);
  // Per tap opened: its captioner's first status, then the set of taps; the
  // "hi" tap and the taps beyond the limit tell nothing.
  EXPECT_EQ(observer.events,
            std::vector<std::string>(2 * CallCaptionsTabHelper::kMaxTaps,
                                     "language"));

  // Closes the far end of an accepted tap. The helper learns of it from a task, so the loop has to
  // run before the count drops from 8 to 7.
  remotes[1].reset();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(helper->tap_count(), CallCaptionsTabHelper::kMaxTaps - 1);

  helper->SetEnabled(false);
  // Switching off drops the other seven at once, without running the loop.
  EXPECT_EQ(helper->tap_count(), 0u);
  helper->RemoveObserver(&observer);
}

}  // namespace
}  // namespace welm_captions
