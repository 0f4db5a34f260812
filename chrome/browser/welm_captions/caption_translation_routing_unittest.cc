/*
 * Drives the routing through a real tab helper and checks what is sent to the translators, what
 * observers are told and what the history keeps. Fakes stand in for both translators and hold
 * their callbacks until a test answers, so a test can change languages, clear the queue or switch
 * captions off while a request is out. Result feeds a caption through the controller, while PushAs
 * goes straight to the routing with a chosen source language. Both run the task environment until
 * idle, since Mojo messages arrive as posted tasks and the fakes see nothing before that. The last
 * test swaps the fake for the real caption translator.
 */
#include "chrome/browser/welm_captions/caption_translation_routing.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/run_loop.h"
#include "base/test/scoped_log_capture.h"
#include "base/test/task_environment.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/welm_captions/apple_speech_library.h"
#include "chrome/browser/welm_captions/call_captions_tab_helper.h"
#include "chrome/browser/welm_captions/captions_prefs.h"
#include "chrome/browser/welm_captions/captions_test_support.h"
#include "chrome/services/speech/welm_caption_translator.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/receiver.h"

namespace welm_captions {
namespace {

// A caption translator whose answers the test gives, one call at a time.
class FakeTranslator : public media::mojom::WelmCaptionTranslator {
 public:
  // One Render request, kept with its unanswered callback. While the callback is held, the
  // routing's queue counts the item as out.
  struct Call {
    std::string text;
    std::string source;
    std::string script;
    std::string target;
    RenderCallback callback;
  };

  explicit FakeTranslator(
      mojo::PendingReceiver<media::mojom::WelmCaptionTranslator> receiver)
      : receiver_(this, std::move(receiver)) {
    // A plain pointer to closed_ will do, as the receiver holding the handler belongs to the same
    // object. The flag tells of the routing's end going away; Close() resets this end and leaves
    // it false.
    receiver_.set_disconnect_handler(
        base::BindOnce([](bool* closed) { *closed = true; }, &closed_));
  }

  void Render(const std::string& text,
              const std::string& source,
              const std::string& script,
              const std::string& target,
              RenderCallback callback) override {
    calls_.push_back({text, source, script, target, std::move(callback)});
  }
  void TranslatePageBatch(const std::string&,
                          const std::string&,
                          const std::vector<std::string>&,
                          TranslatePageBatchCallback) override {}
  void ReleasePageModel() override {}

  // "text|source|script|target" of every call so far.
  std::vector<std::string> Calls() const {
    std::vector<std::string> out;
    for (const Call& call : calls_) {
      out.push_back(call.text + "|" + call.source + "|" + call.script + "|" +
                    call.target);
    }
    return out;
  }
  // Running the callback moves it out of its slot, so answering the same call twice fails the
  // second assertion. The reply crosses the pipe, so the routing sees it once tasks have run.
  void Answer(size_t index,
              bool ok,
              const std::string& shown,
              const std::string& translated) {
    ASSERT_LT(index, calls_.size());
    ASSERT_TRUE(calls_[index].callback);
    std::move(calls_[index].callback).Run(ok, shown, translated);
  }
  void Close() { receiver_.reset(); }
  bool closed() const { return closed_; }

 private:
  mojo::Receiver<media::mojom::WelmCaptionTranslator> receiver_;
  std::vector<Call> calls_;
  bool closed_ = false;
};

// A speech library table whose translation answers the test gives; the
// answers are posted back by the bridge as the real library's are.
class FakeOsTranslation {
 public:
  // The table holds plain function pointers, which captureless lambdas convert to but capturing
  // ones do not. The lambdas therefore reach the object through the static current_, which allows
  // one live instance at a time.
  FakeOsTranslation() {
    current_ = this;
    table_.translation_status = [](const char* from, const char* to, void* ctx,
                                   AppleSpeechLibrary::StatusCallback cb) {
      current_->calls_.push_back(std::string("status ") + from + ">" + to);
      current_->ctx_ = ctx;
      current_->status_ = cb;
    };
    table_.translate = [](const char* from, const char* to, const char* text,
                          void* ctx,
                          AppleSpeechLibrary::TranslatedCallback cb) {
      current_->calls_.push_back(std::string("translate ") + from + ">" + to +
                                 " " + text);
      current_->ctx_ = ctx;
      current_->translated_ = cb;
    };
  }
  FakeOsTranslation(const FakeOsTranslation&) = delete;
  FakeOsTranslation& operator=(const FakeOsTranslation&) = delete;
  ~FakeOsTranslation() { current_ = nullptr; }

  const AppleSpeechLibrary* table() const { return &table_; }
  const std::vector<std::string>& calls() const { return calls_; }
  bool status_pending() const { return status_ != nullptr; }
  bool translate_pending() const { return translated_ != nullptr; }

  // Status 2: supported and installed; 1: not installed; 0: unsupported.
  void AnswerStatus(int32_t status) {
    ASSERT_TRUE(status_);
    // The slot is emptied before the callback runs, so status_pending() is already false inside it
    // and a request started from there can store its own callback without being wiped afterwards.
    std::exchange(status_, nullptr)(ctx_, status);
  }
  void AnswerTranslate(bool ok, const char* text) {
    ASSERT_TRUE(translated_);
    std::exchange(translated_, nullptr)(ctx_, ok ? 1 : 0, text);
  }

 private:
  static inline FakeOsTranslation* current_ = nullptr;
  AppleSpeechLibrary table_;
  std::vector<std::string> calls_;
  void* ctx_ = nullptr;
  AppleSpeechLibrary::StatusCallback status_ = nullptr;
  AppleSpeechLibrary::TranslatedCallback translated_ = nullptr;
};

// Turns notifications into strings that tests compare whole. A rendered caption reads
// "kind:shown|translation", with "|failed" added after a failed translation: "final:hola||failed"
// shows hola, has an empty translation and reports the failure.
class RecordingObserver : public CallCaptionsTabHelper::Observer {
 public:
  void OnCaptionText(content::WebContents*,
                     bool is_final,
                     const std::string& text) override {
    texts.push_back((is_final ? "final:" : "draft:") + text);
  }
  void OnLanguageChanged(content::WebContents*) override { ++language; }
  void OnCaptionRendered(content::WebContents*,
                         bool is_final,
                         const std::string& shown,
                         const std::string& translation,
                         bool translation_failed) override {
    rendered.push_back(std::string(is_final ? "final:" : "draft:") + shown +
                       "|" + translation +
                       (translation_failed ? "|failed" : ""));
    // Runs once: moving the closure out leaves it null, so later captions skip it.
    if (on_rendered) {
      std::move(on_rendered).Run();
    }
  }
  void OnHistoryChanged(content::WebContents*) override { ++history; }

  std::vector<std::string> texts;
  std::vector<std::string> rendered;
  int language = 0;
  int history = 0;
  base::OnceClosure on_rendered;
};

const std::string kHindi =
    "\u0928\u092E\u0938\u094D\u0924\u0947 "
    "\u0926\u0941\u0928\u093F\u092F\u093E\u0964";

// Owns the tab, the fakes and the observer, and takes them down in an order that leaves no pointer
// to a dead one in use. The routing belongs to the helper, and the helper to the tab, so helper_
// and routing_ dangle once tab_ is reset.
class CaptionTranslationRoutingTest : public testing::Test {
 protected:
  // The routing reports its rendered captions with VLOG(1), which the log test needs switched on.
  CaptionTranslationRoutingTest() { logging::SetVlogLevel(1); }
  ~CaptionTranslationRoutingTest() override {
    // Tests that destroy the tab themselves set helper_ to null, which skips this. Otherwise the
    // observer must go before the tab, and the tab before the tasks are run, so that the
    // disconnects reach fakes that are still alive.
    if (helper_) {
      helper_->RemoveObserver(&observer_);
    }
    tab_.reset();
    task_environment_.RunUntilIdle();
  }

  // An audible tab with captions on, its routing binding fake translators.
  void StartCaptions(Profile* profile) {
    tab_ = std::make_unique<content::WebContents>(
        profile, GURL("https://meet.example/"));
    CallCaptionsTabHelper::CreateForWebContents(tab_.get());
    helper_ = CallCaptionsTabHelper::FromWebContents(tab_.get());
    routing_ = CaptionTranslationRouting::CreateFor(helper_);
    helper_->AddObserver(&observer_);
    tab_->SetAudible(true);
    helper_->SetEnabled(true);
    ASSERT_TRUE(helper_->enabled());
  }
  void StartCaptionsWithFakes() {
    StartCaptions(browser_.profile());
    // Set before the first caption, since the routing binds when something is pushed. Each bind
    // adds a fake to the list, so its size counts how often the routing has bound.
    routing_->SetTranslatorBinderForTesting(base::BindRepeating(
        [](std::vector<std::unique_ptr<FakeTranslator>>* translators,
           mojo::PendingReceiver<media::mojom::WelmCaptionTranslator>
               receiver) {
          translators->push_back(
              std::make_unique<FakeTranslator>(std::move(receiver)));
        },
        &translators_));
    // Null here means that there is no library, which keeps the tests off the one of the machine
    // they run on.
    routing_->SetSpeechLibraryForTesting(nullptr);
  }
  void TranslateTo(const std::string& target) {
    helper_->SetTranslateTo(target);
    helper_->set_translation_on(true);
  }
  void Result(const std::string& text, bool is_final) {
    helper_->OnCaptionResult(text, is_final, std::string());
    // Delivers the Render message to the fake, so Calls() is up to date when this returns.
    task_environment_.RunUntilIdle();
  }
  // A caption of `source` as the controller hands it over, for languages
  // whose route the tests cannot reach without the operating system.
  void PushAs(const std::string& source, const std::string& text) {
    // The entry has to exist first: the reply stores its translation under this id.
    const int64_t id = helper_->history().AddFinal(text);
    routing_->Push(true, text, source, id);
    task_environment_.RunUntilIdle();
  }
  void Answer(size_t call,
              bool ok,
              const std::string& shown,
              const std::string& translated) {
    translator().Answer(call, ok, shown, translated);
    task_environment_.RunUntilIdle();
  }
  // The newest translator; at least one must have been bound. Call indexes start again at 0 with
  // each new one.
  FakeTranslator& translator() { return *translators_.back(); }
  // Narrows the UTF-16 text unit by unit, which is right for ASCII alone, so expected translations
  // have to be ASCII. The history must not be empty.
  std::string NewestTranslation() const {
    return std::string(helper_->history().entries().back().translation.begin(),
                       helper_->history().entries().back().translation.end());
  }

  // Declared first, so it is destroyed last and outlives the tab and the Mojo receivers that
  // depend on it.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  test::CaptionsTestBrowser browser_;
  std::unique_ptr<content::WebContents> tab_;
  CallCaptionsTabHelper* helper_ = nullptr;
  CaptionTranslationRouting* routing_ = nullptr;
  RecordingObserver observer_;
  std::vector<std::unique_ptr<FakeTranslator>> translators_;
};

TEST_F(CaptionTranslationRoutingTest,
       CaptionsQueueOnlyWhenTranslatedOrConverted) {
  StartCaptionsWithFakes();
  Result("own script", true);
  EXPECT_TRUE(translators_.empty());

  // Shown in its own script: still nothing to do.
  helper_->SetShowIn("hi");
  Result("own script again", true);
  EXPECT_TRUE(translators_.empty());

  helper_->SetShowIn("latn");
  Result("converted", true);
  ASSERT_EQ(translators_.size(), 1u);
  // The caption goes out with its source and the script wanted; the last field is empty because
  // translation is off.
  EXPECT_EQ(translator().Calls(),
            (std::vector<std::string>{"converted|hi|latn|"}));
}

TEST_F(CaptionTranslationRoutingTest, DraftsCoalesceBehindTheFinalInFlight) {
  StartCaptionsWithFakes();
  TranslateTo("en");
  Result("final one", true);
  Result("draft 1", false);
  Result("draft 2", false);
  Result("draft 3", false);
  ASSERT_EQ(translators_.size(), 1u);
  EXPECT_EQ(translator().Calls(),
            (std::vector<std::string>{"final one|hi||en"}));

  // This reply frees the slot and the pump sends the next item at once. Drafts 1 and 2 were
  // replaced while they waited, so draft 3 is the second call.
  Answer(0, true, "", "the final");
  EXPECT_EQ(observer_.rendered,
            (std::vector<std::string>{"final:final one|the final"}));
  EXPECT_EQ(NewestTranslation(), "the final");
  EXPECT_EQ(translator().Calls(),
            (std::vector<std::string>{"final one|hi||en", "draft 3|hi||en"}));

  Answer(1, true, "", "third draft");
  EXPECT_EQ(observer_.rendered.back(), "draft:draft 3|third draft");
  EXPECT_EQ(helper_->history().draft_translation(), u"third draft");
  // Still two calls: a draft that has been sent is gone from the queue and the replaced ones do
  // not come back.
  EXPECT_EQ(translator().Calls().size(), 2u);
}

TEST_F(CaptionTranslationRoutingTest, StaleReplyIsLoggedDroppedAndPumps) {
  StartCaptionsWithFakes();
  helper_->SetShowIn("latn");
  Result("first", true);
  Result("second", true);

  base::test::ScopedLogCapture log;
  // "first" is out and "second" is waiting. The change makes the reply to "first" stale, yet
  // leaves "second" in the queue.
  helper_->SetShowIn("ta");
  Answer(0, true, "pehla", "");
  EXPECT_TRUE(log.Contains(
      "Welm captions: rendered final, 5 bytes shown, 0 bytes translated, "
      "stale"));
  EXPECT_TRUE(observer_.rendered.empty());
  // "second" was queued under "latn" but goes out with "ta", because the script is read when the
  // item is sent. It also proves that the stale reply freed the slot.
  EXPECT_EQ(translator().Calls(),
            (std::vector<std::string>{"first|hi|latn|", "second|hi|ta|"}));

  Answer(1, false, "", "");
  EXPECT_TRUE(log.Contains(
      "Welm captions: rendered final, 0 bytes shown, 0 bytes translated, "
      "failed"));
  // Conversion only: a failure is not a translation failure.
  EXPECT_EQ(observer_.rendered, (std::vector<std::string>{"final:second|"}));
}

TEST_F(CaptionTranslationRoutingTest, DraftReplyLeavesALaterCaptionsDraft) {
  StartCaptionsWithFakes();
  TranslateTo("en");
  // Sent while the history is empty, so it carries the entry id 0. The final that follows adds an
  // entry, and the ids no longer match when the reply arrives.
  Result("early draft", false);
  Result("a final", true);
  Result("late draft", false);

  Answer(0, true, "", "early");
  EXPECT_EQ(observer_.rendered.front(), "draft:early draft|early");
  // Observers still get the early draft's translation, but the history must not attach "early" to
  // the text of "late draft".
  EXPECT_EQ(helper_->history().draft_text(), u"late draft");
  EXPECT_EQ(helper_->history().draft_translation(), u"");
}

TEST_F(CaptionTranslationRoutingTest, SwitchingOffReplaysQueuedFinalsOnce) {
  StartCaptionsWithFakes();
  helper_->SetShowIn("latn");
  Result("one", true);
  Result("two", true);
  Result("three", true);
  Result("a draft", false);
  // Drops what was recorded so far, leaving just the replayed captions to compare.
  observer_.texts.clear();

  helper_->SetShowIn("");
  // "one" was already out and comes from the routing's pending text, the other two from the queue.
  // The waiting draft is not replayed.
  EXPECT_EQ(observer_.texts, (std::vector<std::string>{"final:one", "final:two",
                                                       "final:three"}));
  EXPECT_FALSE(routing_->translator_bound());
  // The routing's end is closed at once, but the fake learns of it through a task.
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(translator().closed());

  // The translator's late answer has nowhere to go.
  translator().Answer(0, true, "ek", "");
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(observer_.rendered.empty());

  // Nothing more to release, nothing replayed twice.
  helper_->ReleaseTranslatorIfIdle(true);
  EXPECT_EQ(observer_.texts.size(), 3u);
}

TEST_F(CaptionTranslationRoutingTest, StillWantedTranslatorIsKept) {
  StartCaptionsWithFakes();
  TranslateTo("en");
  Result("one", true);
  helper_->ReleaseTranslatorIfIdle(true);
  EXPECT_TRUE(routing_->translator_bound());
  // The single text is the one from the caption's arrival; a replay would have made it two.
  EXPECT_EQ(observer_.texts.size(), 1u);
}

TEST_F(CaptionTranslationRoutingTest,
       DisconnectClearsAndTheNextCaptionRebinds) {
  StartCaptionsWithFakes();
  TranslateTo("en");
  Result("lost", true);
  Result("queued", true);
  // "lost" is out and "queued" is waiting. A disconnect drops both without a replay, unlike
  // switching off.
  translator().Close();
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(routing_->translator_bound());
  EXPECT_FALSE(routing_->queue().in_flight());
  EXPECT_EQ(routing_->queue().final_count(), 0u);

  Result("after", true);
  // A second fake proves the new bind, and its list holds "after" alone, so nothing of the old
  // queue was sent again.
  ASSERT_EQ(translators_.size(), 2u);
  EXPECT_EQ(translator().Calls(), (std::vector<std::string>{"after|hi||en"}));
}

// A change of language drops the queued work and its replies, not the
// translator: the utility process binds one for the whole run.
TEST_F(CaptionTranslationRoutingTest, LanguageChangesKeepTheTranslator) {
  StartCaptionsWithFakes();
  TranslateTo("en");
  Result("before", true);
  Result("queued", true);

  helper_->OnLanguageIdentified("ta", /*declared=*/false);
  EXPECT_TRUE(routing_->translator_bound());
  EXPECT_FALSE(routing_->queue().in_flight());
  EXPECT_EQ(routing_->queue().final_count(), 0u);
  // Goes out at once although "before" was never answered, since the clearing ended that wait. The
  // new request uses the same pipe.
  Result("guessed", true);

  // A declared language other than the guess clears again.
  helper_->OnLanguageIdentified("bn", /*declared=*/true);
  Result("declared", true);
  ASSERT_EQ(translators_.size(), 1u);
  EXPECT_FALSE(translator().closed());
  EXPECT_EQ(translator().Calls(),
            (std::vector<std::string>{"before|hi||en", "guessed|ta||en",
                                      "declared|bn||en"}));

  // Replies to the abandoned requests go nowhere.
  Answer(0, true, "", "earlier");
  Answer(1, true, "", "guess");
  EXPECT_TRUE(observer_.rendered.empty());
  // Had the two late replies been let through, they would have been rendered or have freed this
  // request's slot. Its own reply is the one that counts.
  Answer(2, true, "", "now");
  EXPECT_EQ(observer_.rendered,
            (std::vector<std::string>{"final:declared|now"}));
}

TEST_F(CaptionTranslationRoutingTest, StoppingRecognitionDropsTheTranslator) {
  StartCaptionsWithFakes();
  TranslateTo("en");
  Result("one", true);
  helper_->SetEnabled(false);
  EXPECT_FALSE(routing_->translator_bound());
  EXPECT_FALSE(routing_->queue().in_flight());
  EXPECT_FALSE(helper_->translation_on());
}

TEST_F(CaptionTranslationRoutingTest, OperatingSystemLanguages) {
  // One caption "hola" and the answers it meets. A row's null or -1 fields say which steps must
  // not happen. "es to hi" takes the full path: status 2, then "hello" from the operating system,
  // then a Render of "hello" from en to hi, answered with "namaste".
  struct Case {
    const char* name;
    const char* source;
    const char* target;
    int32_t status;  // -1: no status asked.
    bool translate_ok;
    const char* english;  // Null: no OS translation asked.
    const char* render;   // Expected English-to-target call, or null.
    const char* rendered;
    bool needs_install;
  } cases[] = {
      {"es to hi", "es", "hi", 2, true, "hello", "hello|en||hi",
       "final:hola|namaste", false},
      {"es to en", "es", "en", 2, true, "hello", nullptr, "final:hola|hello",
       false},
      {"not installed", "fr", "en", 1, false, nullptr, nullptr,
       "final:hola||failed", true},
      {"fails", "es", "en", 2, false, "", nullptr, "final:hola||failed", false},
      {"english to ta", "en", "ta", -1, false, nullptr, "hola|en||ta",
       "final:hola|namaste", false},
      // The English text is its own translation, and is kept as one.
      {"english to en", "en", "en", -1, false, nullptr, nullptr,
       "final:hola|hola", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Builds a new tab, helper and routing for each row, so no queue or install hint carries over.
    StartCaptionsWithFakes();
    FakeOsTranslation os;
    routing_->SetSpeechLibraryForTesting(os.table());
    TranslateTo(c.target);
    PushAs(c.source, "hola");
    if (c.status >= 0) {
      os.AnswerStatus(c.status);
      task_environment_.RunUntilIdle();
    }
    // Null and empty differ here: the "fails" row has an empty string, so a translation is asked
    // for and answered as failed, while "not installed" stops after the status.
    if (c.english) {
      os.AnswerTranslate(c.translate_ok, c.english);
      task_environment_.RunUntilIdle();
    }
    if (c.render) {
      ASSERT_EQ(translators_.size(), 1u);
      EXPECT_EQ(translator().Calls(), (std::vector<std::string>{c.render}));
      Answer(0, true, "", "namaste");
    } else {
      // A translator may be bound without a call, because the routing binds before it looks at the
      // caption's language.
      EXPECT_TRUE(translators_.empty() || translator().Calls().empty());
    }
    EXPECT_EQ(observer_.rendered, (std::vector<std::string>{c.rendered}));
    // The history keeps the translation shown, none after a failure.
    const std::string rendered(c.rendered);
    // Takes what follows the first bar: "final:hola|namaste" gives "namaste", and
    // "final:hola||failed" gives "|failed", which is cleared because a failure keeps no
    // translation.
    std::string kept = rendered.substr(rendered.find('|') + 1);
    if (kept.ends_with("|failed")) {
      kept.clear();
    }
    EXPECT_EQ(NewestTranslation(), kept);
    EXPECT_EQ(helper_->mac_translation_needs_install(), c.needs_install);
    EXPECT_FALSE(routing_->queue().in_flight());

    // The observer leaves while the helper still exists, and the tab goes while `os` is in scope,
    // as the routing points to its table. Clearing the fakes makes the count of one hold again for
    // the next row.
    helper_->RemoveObserver(&observer_);
    observer_.rendered.clear();
    tab_.reset();
    helper_ = nullptr;
    translators_.clear();
  }
}

TEST_F(CaptionTranslationRoutingTest, WithoutSpeechLibrary) {
  StartCaptionsWithFakes();
  TranslateTo("en");
  PushAs("es", "hola");
  // English too goes by the operating system's translation.
  PushAs("en", "hello");
  // Each caption fails at once and frees the slot, so the second is not stuck behind the first.
  // Both are still shown, with their recognised text.
  EXPECT_EQ(
      observer_.rendered,
      (std::vector<std::string>{"final:hola||failed", "final:hello||failed"}));
  EXPECT_EQ(NewestTranslation(), "");
  EXPECT_TRUE(translators_.empty() || translator().Calls().empty());
}

// An answer of the operating system for work abandoned by a clearing must not
// end the wait of the request sent after it.
TEST_F(CaptionTranslationRoutingTest, AbandonedOsReplyKeepsOneRequestOut) {
  StartCaptionsWithFakes();
  FakeOsTranslation os;
  routing_->SetSpeechLibraryForTesting(os.table());
  TranslateTo("en");
  PushAs("es", "hola");
  ASSERT_TRUE(os.status_pending());

  // Clear drops the translator as well, so "first" is sent through a newly bound one while the
  // status question for "hola" is still open.
  routing_->Clear();
  Result("first", true);
  Result("second", true);
  EXPECT_EQ(translator().Calls(), (std::vector<std::string>{"first|hi||en"}));

  // Status 1 would raise the install hint if the abandoned reply got through, which the last of
  // the checks below rules out. The unchanged call list shows that "second" is still waiting for
  // the reply to "first".
  os.AnswerStatus(1);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(translator().Calls(), (std::vector<std::string>{"first|hi||en"}));
  EXPECT_TRUE(observer_.rendered.empty());
  EXPECT_FALSE(helper_->mac_translation_needs_install());

  // The reply to the request that is really out is what lets "second" go.
  Answer(0, true, "", "pehla");
  EXPECT_EQ(translator().Calls(),
            (std::vector<std::string>{"first|hi||en", "second|hi||en"}));
}

TEST_F(CaptionTranslationRoutingTest, WithoutSpeechServiceTheQueueIsCleared) {
  // With no profile and no test binder there is no speech service to bind through. The routing
  // then empties its queue, and the caption stays visible as plain recognised text.
  StartCaptions(nullptr);
  TranslateTo("en");
  Result("shown as recognised", true);
  EXPECT_EQ(observer_.texts,
            (std::vector<std::string>{"final:shown as recognised"}));
  EXPECT_FALSE(routing_->translator_bound());
  EXPECT_FALSE(routing_->queue().in_flight());
  EXPECT_EQ(routing_->queue().final_count(), 0u);
  EXPECT_TRUE(observer_.rendered.empty());
}

// The speech utility process's own caption translator over the fixture
// models.
TEST_F(CaptionTranslationRoutingTest, TranslatesWithTheRealCaptionTranslator) {
  StartCaptions(browser_.profile());
  routing_->SetTranslatorBinderForTesting(base::BindRepeating(
      [](mojo::PendingReceiver<media::mojom::WelmCaptionTranslator> receiver) {
        speech::BindCaptionTranslator(
            std::move(receiver), base::FilePath(WELM_ORT_LIBRARY_PATH),
            base::FilePath(WELM_TRANSLATION_MODELS_DIR));
      }));
  TranslateTo("en");
  base::RunLoop run_loop;
  // The closure is set before the caption is handed in, so the loop cannot miss its signal. There
  // is no fake to answer here, so the test waits for the rendered caption itself.
  observer_.on_rendered = run_loop.QuitClosure();
  helper_->OnCaptionResult(kHindi, true, std::string());
  run_loop.Run();
  EXPECT_EQ(observer_.rendered,
            (std::vector<std::string>{"final:" + kHindi + "|hello world."}));
  EXPECT_EQ(NewestTranslation(), "hello world.");
  // The translator goes with the controller.
  tab_.reset();
  helper_ = nullptr;
  // Runs the tasks left by the closed pipe. helper_ is null by now, so the fixture's destructor
  // does not touch the destroyed helper.
  task_environment_.RunUntilIdle();
}

}  // namespace
}  // namespace welm_captions
