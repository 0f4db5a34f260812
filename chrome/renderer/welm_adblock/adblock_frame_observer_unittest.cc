/*
 * Tests the frame observer against fakes at both its edges, with time under the test's control.
 * Client's hooks create the observer with the frame and run its document-start step on
 * CommitNavigation. FakeBrowser answers mojo queries on a second thread and records them; FakePage
 * records the scripts that run and plays back queued poll results. A test sets resources and poll
 * results before it commits a navigation, moves the mock clock to make polls happen, and calls
 * Settle so that browser replies reach the frame before it looks at the style sheets.
 */
#include "chrome/renderer/welm_adblock/adblock_frame_observer.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/synchronization/lock.h"
#include "base/test/task_environment.h"
#include "base/threading/thread.h"
#include "chrome/renderer/welm_adblock/adblock_scripts.h"
#include "content/public/renderer/content_renderer_client.h"
#include "content/public/renderer/render_frame.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/receiver.h"

namespace welm_adblock {
namespace {

using Strings = std::vector<std::string>;

// The browser's end, on a thread of its own: answers the document query with
// `resources` and class/id queries with "." + each class and "#" + each id.
class FakeBrowser : public mojom::CosmeticResources {
 public:
  struct ClassIdQuery {
    Strings classes;
    Strings ids;
    Strings exceptions;
  };

  FakeBrowser() { thread_.Start(); }
  // Receivers have to be destroyed on the thread that bound them, so they are closed there before
  // it stops. No task can then touch this object through its unretained pointers.
  ~FakeBrowser() override {
    RunOnThread(base::BindOnce(&FakeBrowser::CloseAll, base::Unretained(this)));
    thread_.Stop();
  }

  // The frame's binder: hands the receiving end to the browser thread.
  blink::BrowserInterfaceBrokerProxy::Binder Binder() {
    return base::BindRepeating(
        [](FakeBrowser* self, const std::string& name,
           scoped_refptr<mojo::internal::Pipe> pipe) {
          // Posted without waiting, so the frame may send its first query before the receiver
          // exists; the pipe keeps the message until Bind has run.
          self->thread_.task_runner()->PostTask(
              FROM_HERE,
              base::BindOnce(&FakeBrowser::Bind, base::Unretained(self), name,
                             std::move(pipe)));
        },
        base::Unretained(this));
  }

  // Takes effect from the next document query and stays until replaced; under the lock because the
  // browser thread reads it.
  void SetResources(base::Value::Dict resources) {
    base::AutoLock guard(lock_);
    resources_ = std::move(resources);
  }
  // Affects class and id queries alone. The document query is answered regardless, since the
  // frame's thread blocks on it and could not release a reply.
  void SetHoldReplies(bool hold) {
    base::AutoLock guard(lock_);
    hold_replies_ = hold;
  }
  // Closes the pipes; later queries on them fail.
  void Disconnect() {
    RunOnThread(base::BindOnce(&FakeBrowser::CloseAll, base::Unretained(this)));
  }
  void ReleaseHeldReplies() {
    // Runs over there because held_ has no lock. The replies are then sent but not yet delivered;
    // that takes Settle.
    RunOnThread(base::BindOnce(
        [](FakeBrowser* self) {
          for (auto& [query, reply] : self->held_) {
            self->Answer(query, std::move(reply));
          }
          self->held_.clear();
        },
        base::Unretained(this)));
  }
  // Waits until the browser thread has handled everything sent so far.
  void Flush() { thread_.FlushForTesting(); }

  Strings urls() {
    base::AutoLock guard(lock_);
    return urls_;
  }
  std::vector<ClassIdQuery> class_id_queries() {
    base::AutoLock guard(lock_);
    return class_id_queries_;
  }
  int binds() {
    base::AutoLock guard(lock_);
    return binds_;
  }

  using mojom::CosmeticResources::UrlCosmeticResources;
  void UrlCosmeticResources(const std::string& url,
                            UrlCosmeticResourcesCallback callback) override {
    base::AutoLock guard(lock_);
    urls_.push_back(url);
    std::move(callback).Run(resources_.Clone());
  }
  void HiddenClassIdSelectors(
      const Strings& classes,
      const Strings& ids,
      const Strings& exceptions,
      HiddenClassIdSelectorsCallback callback) override {
    ClassIdQuery query{classes, ids, exceptions};
    bool hold;
    {
      base::AutoLock guard(lock_);
      // Recorded before the hold takes effect, so a test can see a query whose reply is still
      // outstanding.
      class_id_queries_.push_back(query);
      hold = hold_replies_;
    }
    if (hold) {
      held_.emplace_back(query, std::move(callback));
      return;
    }
    Answer(query, std::move(callback));
  }

 private:
  void Bind(const std::string& name, scoped_refptr<mojo::internal::Pipe> pipe) {
    ASSERT_EQ(name, "welm_adblock.mojom.CosmeticResources");
    {
      base::AutoLock guard(lock_);
      // Counting pipes is how the tests tell a reused connection from a new one.
      ++binds_;
    }
    // One receiver per pipe, since a parent and a child frame can be connected at the same time;
    // this object serves them all.
    receivers_.push_back(
        std::make_unique<mojo::Receiver<mojom::CosmeticResources>>(
            this,
            mojo::PendingReceiver<mojom::CosmeticResources>(std::move(pipe))));
  }
  void CloseAll() {
    receivers_.clear();
    held_.clear();
  }
  // Exceptions are left out of the answer: classes {"ad", "x"} and ids {"banner"} give .ad, .x,
  // #banner.
  static void Answer(const ClassIdQuery& query,
                     HiddenClassIdSelectorsCallback callback) {
    Strings selectors;
    for (const std::string& c : query.classes) {
      selectors.push_back("." + c);
    }
    for (const std::string& id : query.ids) {
      selectors.push_back("#" + id);
    }
    std::move(callback).Run(selectors);
  }
  // Waits for the task and for everything queued ahead of it. Calling it from the browser thread
  // itself would deadlock.
  void RunOnThread(base::OnceClosure task) {
    thread_.task_runner()->PostTask(FROM_HERE, std::move(task));
    thread_.FlushForTesting();
  }

  base::Thread thread_{"browser"};
  // Guards the fields from resources_ to binds_, which both threads use.
  base::Lock lock_;
  base::Value::Dict resources_;
  bool hold_replies_ = false;
  Strings urls_;
  std::vector<ClassIdQuery> class_id_queries_;
  int binds_ = 0;
  // Browser thread only.
  std::vector<std::unique_ptr<mojo::Receiver<mojom::CosmeticResources>>>
      receivers_;
  std::vector<std::pair<ClassIdQuery, HiddenClassIdSelectorsCallback>> held_;
};

// The page's script engine: records what runs, answers polls from a queue
// (an empty queue answers [[], []]).
class FakePage : public content::RenderFrame::ScriptEngine {
 public:
  struct Script {
    int32_t world_id;
    std::string script;
    bool operator==(const Script&) const = default;
  };

  std::optional<base::Value> Run(int32_t world_id,
                                 const std::string& script) override {
    // Polls are recorded here as well, so checks on injected scripts have to leave them out, as
    // Worlds() does.
    runs.push_back({world_id, script});
    if (script != kCollectPollExpression) {
      return std::nullopt;
    }
    polls.push_back(now.Run());
    if (poll_results.empty()) {
      return base::Value(base::Value::List()
                             .Append(base::Value::List())
                             .Append(base::Value::List()));
    }
    std::optional<base::Value> result = std::move(poll_results.front());
    poll_results.pop_front();
    return result;
  }

  base::RepeatingCallback<base::TimeTicks()> now;
  std::vector<Script> runs;
  std::vector<base::TimeTicks> polls;
  // An entry may be nullopt, for a script that yields no value, or a value of a shape the observer
  // must reject.
  std::deque<std::optional<base::Value>> poll_results;
};

// Builds the shape CollectNames accepts: Names({"ad"}, {}) is [["ad"], []].
base::Value Names(const Strings& classes, const Strings& ids) {
  base::Value::List c;
  for (const std::string& name : classes) {
    c.Append(name);
  }
  base::Value::List i;
  for (const std::string& name : ids) {
    i.Append(name);
  }
  return base::Value(
      base::Value::List().Append(std::move(c)).Append(std::move(i)));
}

class Client : public content::ContentRendererClient {
 public:
  void RenderFrameCreated(content::RenderFrame* frame) override {
    OnRenderFrameCreated(frame);
  }
  void RunScriptsAtDocumentStart(content::RenderFrame* frame) override {
    // Qualified because the method's own name hides the free function, and an unqualified call
    // would recurse.
    welm_adblock::RunScriptsAtDocumentStart(frame);
  }
};

class AdblockFrameObserverTest : public ::testing::Test {
 protected:
  AdblockFrameObserverTest() {
    // The client has to be in place before the frame is made, as its RenderFrameCreated hook
    // creates the observer.
    content::SetContentRendererClient(&client_);
    page_.now = base::BindRepeating(&base::test::TaskEnvironment::NowTicks,
                                    base::Unretained(&task_environment_));
    frame_ = std::make_unique<content::RenderFrame>(nullptr, browser_.Binder(),
                                                    &page_);
  }
  ~AdblockFrameObserverTest() override {
    // The frame goes while the client, browser and page it uses still exist; clearing the client
    // then leaves no registered pointer to client_ behind.
    frame_.reset();
    content::SetContentRendererClient(nullptr);
  }

  // The keys are set even for empty arguments, so Resources("", {}, {}, false) is not an empty
  // dictionary and the observer still starts collecting.
  static base::Value::Dict Resources(const std::string& script,
                                     const Strings& hide,
                                     const Strings& exceptions,
                                     bool generichide) {
    base::Value::Dict resources;
    base::Value::List hide_list;
    for (const std::string& s : hide) {
      hide_list.Append(s);
    }
    base::Value::List exception_list;
    for (const std::string& s : exceptions) {
      exception_list.Append(s);
    }
    resources.Set("hide_selectors", std::move(hide_list));
    resources.Set("procedural_actions", base::Value::List());
    resources.Set("exceptions", std::move(exception_list));
    resources.Set("injected_script", script);
    resources.Set("generichide", generichide);
    return resources;
  }

  AdblockFrameObserver* observer() {
    return AdblockFrameObserver::FromRenderFrame(frame_.get());
  }
  // World ids in order of execution, polls left out: 0 is the page's world, 4 the collector's.
  std::vector<int32_t> Worlds() const {
    std::vector<int32_t> worlds;
    for (const auto& run : page_.runs) {
      if (run.script != kCollectPollExpression) {
        worlds.push_back(run.world_id);
      }
    }
    return worlds;
  }
  // Lets replies from the browser arrive.
  void Settle() {
    // Order matters: the browser thread must have sent its replies before this thread's loop can
    // deliver them. RunUntilIdle does not advance the mock clock, so no further poll fires.
    browser_.Flush();
    task_environment_.RunUntilIdle();
  }

  // With mock time a poll fires when a test moves the clock and not before. Declared first so that
  // it outlives the frame and its timer.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  Client client_;
  FakeBrowser browser_;
  FakePage page_;
  std::unique_ptr<content::RenderFrame> frame_;
};

// FakeBrowser starts with an empty dictionary. The query is still made, yet no script runs, even
// five minutes on.
TEST_F(AdblockFrameObserverTest, AnEmptyDictionaryAppliesNothing) {
  frame_->CommitNavigation(GURL("https://allowed.test/"));
  EXPECT_EQ(browser_.urls(), Strings{"https://allowed.test/"});
  EXPECT_TRUE(page_.runs.empty());
  EXPECT_TRUE(frame_->user_style_sheets().empty());
  EXPECT_FALSE(observer()->collect_scheduled_for_testing());
  task_environment_.FastForwardBy(base::Minutes(5));
  EXPECT_TRUE(page_.runs.empty());
}

TEST_F(AdblockFrameObserverTest, DocumentStartRunsScriptletHidesAndCollects) {
  browser_.SetResources(
      Resources("scriptlet();", {".a", "#b > i"}, {".x"}, false));
  frame_->CommitNavigation(GURL("https://page.test/path?q"));
  EXPECT_EQ(browser_.urls(), Strings{"https://page.test/path?q"});
  // The scriptlet, then the collector. No poll is among them, since the clock has not moved.
  ASSERT_EQ(page_.runs.size(), 2u);
  EXPECT_EQ(page_.runs[0].world_id, content::RenderFrame::kMainWorldId);
  EXPECT_EQ(page_.runs[0].script, "(function() {\n" +
                                      std::string(kScriptletPrelude) +
                                      "scriptlet();\n})();");
  EXPECT_EQ(page_.runs[1], (FakePage::Script{4, kCollectScript}));
  EXPECT_EQ(frame_->user_style_sheets(),
            Strings{".a{display:none !important}\n"
                    "#b > i{display:none !important}\n"});
  EXPECT_TRUE(observer()->collect_scheduled_for_testing());
  EXPECT_EQ(observer()->collect_delay_for_testing(), base::Milliseconds(500));
}

TEST_F(AdblockFrameObserverTest, ResourcesAreReadKeyByKey) {
  struct Case {
    const char* name;
    base::Value::Dict resources;
    std::vector<int32_t> worlds;
    size_t sheets;
    bool collects;
  };
  std::vector<Case> cases;
  cases.push_back({"empty script and selectors",
                   Resources("", {}, {}, false),
                   {4},
                   0,
                   true});
  cases.push_back(
      {"generichide", Resources("s();", {".a"}, {}, true), {0}, 1, false});
  {
    // The number 5 is no script, [1, ".ok"] keeps .ok and so gives one sheet, and the string
    // "true" is no bool, so collecting starts.
    base::Value::Dict odd;
    odd.Set("injected_script", 5);
    odd.Set("hide_selectors", base::Value::List().Append(1).Append(".ok"));
    odd.Set("generichide", "true");
    odd.Set("unrelated", true);
    cases.push_back({"mistyped keys", std::move(odd), {4}, 1, true});
  }
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The page keeps its records across documents; the frame's sheets start afresh, as the third
    // case expects one sheet although the second added one too.
    page_.runs.clear();
    browser_.SetResources(std::move(c.resources));
    frame_->CommitNavigation(GURL("https://page.test/"));
    EXPECT_EQ(Worlds(), c.worlds);
    EXPECT_EQ(frame_->user_style_sheets().size(), c.sheets);
    EXPECT_EQ(observer()->collect_scheduled_for_testing(), c.collects);
  }
}

TEST_F(AdblockFrameObserverTest, PollsBackOffAndNewNamesGoToTheBrowser) {
  browser_.SetResources(Resources("", {}, {".keep"}, false));
  const base::TimeTicks start = task_environment_.NowTicks();
  // Names once; the queue is then empty, and later polls answer [[], []].
  page_.poll_results.push_back(Names({"ad", "x"}, {"banner"}));
  frame_->CommitNavigation(GURL("https://page.test/"));

  task_environment_.FastForwardBy(base::Milliseconds(500));
  Settle();
  ASSERT_EQ(browser_.class_id_queries().size(), 1u);
  EXPECT_EQ(browser_.class_id_queries()[0].classes, (Strings{"ad", "x"}));
  EXPECT_EQ(browser_.class_id_queries()[0].ids, Strings{"banner"});
  EXPECT_EQ(browser_.class_id_queries()[0].exceptions, Strings{".keep"});
  EXPECT_EQ(frame_->user_style_sheets(),
            Strings{".ad{display:none !important}\n"
                    ".x{display:none !important}\n"
                    "#banner{display:none !important}\n"});

  task_environment_.FastForwardBy(base::Seconds(200));
  std::vector<base::TimeDelta> offsets;
  for (base::TimeTicks poll : page_.polls) {
    offsets.push_back(poll - start);
  }
  // After names 500 ms again, then doubling without names, capped at 30 s.
  ASSERT_GE(offsets.size(), 3u);
  EXPECT_EQ(offsets[0], base::Milliseconds(500));
  EXPECT_EQ(offsets[1], base::Milliseconds(1000));
  // Polls come at 0.5, 1, 2, 4, 8, 16, 32, 62, 92, 122, 152 and 182 s; the next would be at 212 s,
  // past the 200.5 s the clock has reached. The loop starts with the gap from 1 s to 2 s.
  std::vector<base::TimeDelta> gaps;
  for (size_t i = 2; i < offsets.size(); ++i) {
    gaps.push_back(offsets[i] - offsets[i - 1]);
  }
  EXPECT_EQ(gaps, (std::vector<base::TimeDelta>{
                      base::Seconds(1), base::Seconds(2), base::Seconds(4),
                      base::Seconds(8), base::Seconds(16), base::Seconds(30),
                      base::Seconds(30), base::Seconds(30), base::Seconds(30),
                      base::Seconds(30)}));
  EXPECT_EQ(browser_.class_id_queries().size(), 1u);
}

TEST_F(AdblockFrameObserverTest, PollResultsOfOtherShapesBackOff) {
  browser_.SetResources(Resources("", {}, {}, false));
  std::vector<std::optional<base::Value>> results;
  results.push_back(std::nullopt);
  results.push_back(base::Value());
  results.push_back(base::Value("names"));
  results.push_back(
      base::Value(base::Value::List().Append(base::Value::List())));
  results.push_back(base::Value(
      base::Value::List().Append(base::Value::List()).Append("ids")));
  results.push_back(base::Value(base::Value::List()
                                    .Append(base::Value::List())
                                    .Append(base::Value::List())
                                    .Append(base::Value::List())));
  // Lists of non-strings count as lists without names.
  results.push_back(base::Value(
      base::Value::List()
          .Append(base::Value::List().Append(1))
          .Append(base::Value::List().Append(base::Value::Dict()))));
  for (auto& result : results) {
    page_.poll_results.push_back(std::move(result));
  }
  frame_->CommitNavigation(GURL("https://page.test/"));
  // Seven idle polls take 61.5 s (0.5, 1.5, 3.5, 7.5, 15.5, 31.5, 61.5), so 200 s consumes all the
  // results and leaves the delay at its cap.
  task_environment_.FastForwardBy(base::Seconds(200));
  Settle();
  EXPECT_TRUE(browser_.class_id_queries().empty());
  EXPECT_EQ(observer()->collect_delay_for_testing(), base::Seconds(30));
  EXPECT_TRUE(frame_->user_style_sheets().empty());
}

// The number 3 is dropped from the poll's class list before the query goes out, and the remaining
// name still counts as a find, which keeps the delay at 500 ms.
TEST_F(AdblockFrameObserverTest,
       OnlyStringNamesAreSentAndEmptyRepliesInsertNothing) {
  browser_.SetResources(Resources("", {}, {}, false));
  base::Value::List classes;
  classes.Append("ad");
  classes.Append(3);
  page_.poll_results.push_back(base::Value(base::Value::List()
                                               .Append(std::move(classes))
                                               .Append(base::Value::List())));
  frame_->CommitNavigation(GURL("https://page.test/"));
  task_environment_.FastForwardBy(base::Milliseconds(500));
  Settle();
  ASSERT_EQ(browser_.class_id_queries().size(), 1u);
  EXPECT_EQ(browser_.class_id_queries()[0].classes, Strings{"ad"});
  EXPECT_EQ(frame_->user_style_sheets().size(), 1u);
  EXPECT_EQ(observer()->collect_delay_for_testing(), base::Milliseconds(500));
}

TEST_F(AdblockFrameObserverTest,
       ANewDocumentStopsTheOldCycleAndDropsItsReplies) {
  browser_.SetResources(Resources("", {}, {}, false));
  browser_.SetHoldReplies(true);
  page_.poll_results.push_back(Names({"ad"}, {}));
  frame_->CommitNavigation(GURL("https://page.test/1"));
  task_environment_.FastForwardBy(base::Milliseconds(500));
  // Idle polls at 1 s and 2 s raise the delay to 2 s; the next would come at 4 s, after the
  // clock's 3.5 s.
  task_environment_.FastForwardBy(base::Seconds(3));
  browser_.Flush();
  ASSERT_EQ(browser_.class_id_queries().size(), 1u);
  EXPECT_GT(observer()->collect_delay_for_testing(), base::Milliseconds(500));

  // The second document gets nothing, so a sheet or a poll seen from here on could come from the
  // first alone.
  browser_.SetResources(base::Value::Dict());
  frame_->CommitNavigation(GURL("https://page.test/2"));
  EXPECT_FALSE(observer()->collect_scheduled_for_testing());
  EXPECT_EQ(observer()->collect_delay_for_testing(), base::Milliseconds(500));
  // The old reply now arrives after the commit, which has invalidated the weak pointer it is bound
  // to.
  browser_.ReleaseHeldReplies();
  Settle();
  EXPECT_TRUE(frame_->user_style_sheets().empty());
  const size_t polls = page_.polls.size();
  task_environment_.FastForwardBy(base::Minutes(2));
  EXPECT_EQ(page_.polls.size(), polls);
}

TEST_F(AdblockFrameObserverTest, ASubframeWithANonHttpDocumentGetsNothing) {
  browser_.SetResources(Resources("s();", {".a"}, {}, false));
  frame_->CommitNavigation(GURL("https://page.test/"));
  // Shares the browser and page with its parent, so a query or pipe of its own would show in the
  // checks below.
  content::RenderFrame child(frame_.get(), browser_.Binder(), &page_);
  for (const char* url : {"about:blank", "data:text/html,<p>", "file:///x"}) {
    SCOPED_TRACE(url);
    page_.runs.clear();
    child.CommitNavigation(GURL(url));
    EXPECT_TRUE(page_.runs.empty());
    EXPECT_TRUE(child.user_style_sheets().empty());
  }
  EXPECT_EQ(browser_.urls(), Strings{"https://page.test/"});
  EXPECT_EQ(browser_.binds(), 1);
}

TEST_F(AdblockFrameObserverTest, ABrokenPipeCostsOneDocumentAndIsBoundAnew) {
  browser_.SetResources(Resources("", {".a"}, {}, false));
  frame_->CommitNavigation(GURL("https://page.test/1"));
  EXPECT_EQ(frame_->user_style_sheets().size(), 1u);
  frame_->CommitNavigation(GURL("https://page.test/2"));
  EXPECT_EQ(browser_.binds(), 1);

  browser_.Disconnect();
  // The query fails, so this document gets no sheet and no timer. The observer drops the remote,
  // which makes the next commit bind a second pipe.
  frame_->CommitNavigation(GURL("https://page.test/3"));
  EXPECT_TRUE(frame_->user_style_sheets().empty());
  EXPECT_FALSE(observer()->collect_scheduled_for_testing());

  frame_->CommitNavigation(GURL("https://page.test/4"));
  EXPECT_EQ(browser_.binds(), 2);
  EXPECT_EQ(frame_->user_style_sheets().size(), 1u);
  EXPECT_EQ(browser_.urls(),
            (Strings{"https://page.test/1", "https://page.test/2",
                     "https://page.test/4"}));
}

TEST_F(AdblockFrameObserverTest, TheObserverGoesWithItsFrame) {
  browser_.SetResources(Resources("", {}, {}, false));
  page_.poll_results.push_back(Names({"ad"}, {}));
  browser_.SetHoldReplies(true);
  frame_->CommitNavigation(GURL("https://page.test/"));
  task_environment_.FastForwardBy(base::Milliseconds(500));
  browser_.Flush();
  // Used purely as a map key after the frame is gone; the lookup does not dereference it.
  content::RenderFrame* gone = frame_.get();
  frame_.reset();
  EXPECT_FALSE(AdblockFrameObserver::FromRenderFrame(gone));
  // A reply for the deleted observer has to be dropped, and a minute of mock time would fire a
  // timer it had left running.
  browser_.ReleaseHeldReplies();
  Settle();
  task_environment_.FastForwardBy(base::Minutes(1));
}

TEST_F(AdblockFrameObserverTest, DocumentStartWithoutAnObserverDoesNothing) {
  // No client while the frame is made, so no observer; with the client back, the document-start
  // hook still runs and finds none.
  content::SetContentRendererClient(nullptr);
  content::RenderFrame bare(nullptr, browser_.Binder(), &page_);
  content::SetContentRendererClient(&client_);
  EXPECT_FALSE(AdblockFrameObserver::FromRenderFrame(&bare));
  bare.CommitNavigation(GURL("https://page.test/"));
  EXPECT_TRUE(page_.runs.empty());
  EXPECT_TRUE(browser_.urls().empty());
}

}  // namespace
}  // namespace welm_adblock
