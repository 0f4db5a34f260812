/*
 * Exercises the CosmeticResources mojom interface over a real thread boundary: the test thread
 * holds the remote and a fake implementation receives on a second thread. The synchronous document
 * query is checked for an answer, a dropped reply and a closed pipe, the callback forms for
 * replies on the calling sequence. A test calls StartBrowser first, which makes the fake and binds
 * both pipe ends; RunOnBrowser then carries work to the receiving thread and waits for it.
 * TearDown unbinds over there before the thread stops.
 */
#include "chrome/common/welm_adblock/cosmetic_resources.mojom.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "base/threading/thread.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace welm_adblock::mojom {
namespace {

// Answers on the thread it was bound on, as the browser would; `mode` picks
// how the synchronous query is answered.
class FakeCosmeticResources : public CosmeticResources {
 public:
  // kAnswer replies at once; kDropReply lets the callback die unrun; kHoldReply keeps it in held_,
  // so the caller stays waiting while the pipe is open.
  enum class Mode { kAnswer, kDropReply, kHoldReply };

  explicit FakeCosmeticResources(Mode mode) : mode_(mode) {}

  // Must run on the browser thread, since a mojo receiver dispatches on the sequence that bound
  // it.
  void Bind(mojo::PendingReceiver<CosmeticResources> pending) {
    receiver_ = std::make_unique<mojo::Receiver<CosmeticResources>>(
        this, std::move(pending));
  }
  void Unbind() {
    // The pipe closes first, so the held callback is destroyed unrun with no connection left to
    // answer on.
    receiver_.reset();
    held_.Reset();
  }

  using CosmeticResources::UrlCosmeticResources;
  void UrlCosmeticResources(const std::string& url,
                            UrlCosmeticResourcesCallback callback) override {
    urls_.push_back(url);
    switch (mode_) {
      case Mode::kAnswer: {
        base::Value::Dict resources;
        resources.Set("injected_script", "for " + url);
        std::move(callback).Run(std::move(resources));
        return;
      }
      case Mode::kDropReply:
        // `callback` is destroyed unrun on return, so no answer to this query will follow.
        return;
      case Mode::kHoldReply:
        held_ = std::move(callback);
        return;
    }
  }
  void HiddenClassIdSelectors(
      const std::vector<std::string>& classes,
      const std::vector<std::string>& ids,
      const std::vector<std::string>& exceptions,
      HiddenClassIdSelectorsCallback callback) override {
    // Echoing the exceptions last shows that the third argument crossed the pipe too: {"ad"},
    // {"banner"}, {".keep"} come back as .ad, #banner, .keep.
    std::vector<std::string> selectors;
    for (const std::string& c : classes) {
      selectors.push_back("." + c);
    }
    for (const std::string& id : ids) {
      selectors.push_back("#" + id);
    }
    selectors.insert(selectors.end(), exceptions.begin(), exceptions.end());
    std::move(callback).Run(selectors);
  }

  const std::vector<std::string>& urls() const { return urls_; }

 private:
  const Mode mode_;
  std::vector<std::string> urls_;
  UrlCosmeticResourcesCallback held_;
  std::unique_ptr<mojo::Receiver<CosmeticResources>> receiver_;
};

// The receiver lives on a thread of its own, like the browser's UI thread
// seen from a renderer.
class CosmeticResourcesMojomTest : public ::testing::Test {
 protected:
  void StartBrowser(FakeCosmeticResources::Mode mode) {
    ASSERT_TRUE(browser_.Start());
    impl_ = std::make_unique<FakeCosmeticResources>(mode);
    RunOnBrowser(base::BindOnce(&FakeCosmeticResources::Bind,
                                base::Unretained(impl_.get()),
                                remote_.BindNewPipeAndPassReceiver()));
  }
  // Blocks until `task` has run, which is what lets callers pass raw pointers and stack data.
  // Calling it from the browser thread would deadlock.
  void RunOnBrowser(base::OnceClosure task) {
    base::WaitableEvent done;
    browser_.task_runner()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](base::OnceClosure task, base::WaitableEvent* done) {
                         std::move(task).Run();
                         done->Signal();
                       },
                       std::move(task), &done));
    done.Wait();
  }
  void TearDown() override {
    // A receiver has to be reset on its own sequence, and after Stop() no task would run there.
    if (impl_) {
      RunOnBrowser(base::BindOnce(&FakeCosmeticResources::Unbind,
                                  base::Unretained(impl_.get())));
    }
    browser_.Stop();
  }

  base::test::TaskEnvironment task_environment_;
  base::Thread browser_{"browser"};
  std::unique_ptr<FakeCosmeticResources> impl_;
  mojo::Remote<CosmeticResources> remote_;
};

TEST_F(CosmeticResourcesMojomTest, SyncCallBlocksUntilTheAnswer) {
  StartBrowser(FakeCosmeticResources::Mode::kAnswer);
  for (const char* url : {"https://a.test/", "https://b.test/x"}) {
    base::Value::Dict resources;
    ASSERT_TRUE(remote_->UrlCosmeticResources(url, &resources));
    const std::string* script = resources.FindString("injected_script");
    ASSERT_TRUE(script);
    EXPECT_EQ(*script, std::string("for ") + url);
  }
}

TEST_F(CosmeticResourcesMojomTest, SyncCallFailsWhenTheReplyIsDropped) {
  StartBrowser(FakeCosmeticResources::Mode::kDropReply);
  base::Value::Dict resources;
  // A failed call must leave the output as it was, so this entry has to survive.
  resources.Set("stale", true);
  EXPECT_FALSE(remote_->UrlCosmeticResources("https://a.test/", &resources));
  EXPECT_TRUE(resources.Find("stale"));
  EXPECT_EQ(impl_->urls(), std::vector<std::string>{"https://a.test/"});
}

TEST_F(CosmeticResourcesMojomTest, SyncCallOnAClosedPipeFails) {
  StartBrowser(FakeCosmeticResources::Mode::kAnswer);
  // Waiting for Unbind means the pipe is already closed when the query is made.
  RunOnBrowser(base::BindOnce(&FakeCosmeticResources::Unbind,
                              base::Unretained(impl_.get())));
  base::Value::Dict resources;
  EXPECT_FALSE(remote_->UrlCosmeticResources("https://a.test/", &resources));
}

TEST_F(CosmeticResourcesMojomTest,
       ReceiverGoingAwayWhileTheCallerWaitsFailsIt) {
  StartBrowser(FakeCosmeticResources::Mode::kHoldReply);
  // Posted without waiting: the call may begin before or after the pipe closes, and has to return
  // false in both orders.
  browser_.task_runner()->PostTask(
      FROM_HERE, base::BindOnce(&FakeCosmeticResources::Unbind,
                                base::Unretained(impl_.get())));
  base::Value::Dict resources;
  EXPECT_FALSE(remote_->UrlCosmeticResources("https://a.test/", &resources));
}

TEST_F(CosmeticResourcesMojomTest, AsyncFormsAnswerOnTheCallingSequence) {
  StartBrowser(FakeCosmeticResources::Mode::kAnswer);
  // Get() runs this thread's loop until the reply has been delivered to it.
  base::test::TestFuture<const std::vector<std::string>&> selectors;
  remote_->HiddenClassIdSelectors({"ad"}, {"banner"}, {".keep"},
                                  selectors.GetCallback());
  EXPECT_EQ(selectors.Get(),
            (std::vector<std::string>{".ad", "#banner", ".keep"}));

  // A callback in place of the output pointer picks the asynchronous overload.
  base::test::TestFuture<base::Value::Dict> resources;
  remote_->UrlCosmeticResources("https://c.test/", resources.GetCallback());
  EXPECT_EQ(*resources.Get().FindString("injected_script"),
            "for https://c.test/");
}

}  // namespace
}  // namespace welm_adblock::mojom
