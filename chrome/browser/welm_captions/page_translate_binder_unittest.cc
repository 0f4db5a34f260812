/*
 * Tests binding through a real pipe against a test tab: which frames get a host, and when that
 * host goes away. Bind makes a fresh remote and runs the pending tasks so that a refusal shows in
 * disconnected_; Send then makes one call and tells a reply from a closed pipe. Bind must come
 * before Send, as the remote is unbound until then.
 */
#include "chrome/browser/welm_captions/page_translate_binder.h"

#include <optional>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "content/public/browser/back_forward_cache.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace welm_captions {
namespace {

using Translations = std::vector<std::optional<std::string>>;
using LifecycleState = content::RenderFrameHost::LifecycleState;

class PageTranslateBinderTest : public ::testing::Test {
 protected:
  // A remote bound through the binder for `frame`, with its disconnect noted.
  void Bind(content::RenderFrameHost* frame) {
    // A remote must be unbound before it can be bound again; this lets one test call Bind for
    // several frames in turn.
    remote_.reset();
    disconnected_ = false;
    BindPageTranslateHost(frame, remote_.BindNewPipeAndPassReceiver());
    // The binder may already have dropped the receiver here. The disconnect is still noted,
    // because it is delivered as a task when the loop runs below.
    remote_.set_disconnect_handler(base::BindOnce(
        [](bool* disconnected) { *disconnected = true; }, &disconnected_));
    task_environment_.RunUntilIdle();
  }

  // The reply to a one-text batch, or none when the pipe closed first.
  std::optional<Translations> Send() {
    std::optional<Translations> reply;
    remote_->TranslateBatch(
        {"text"}, "hi", "en",
        base::BindOnce([](std::optional<Translations>* reply,
                          const Translations& answer) { *reply = answer; },
                       &reply));
    task_environment_.RunUntilIdle();
    return reply;
  }

  // Declared first, so it exists before the tab and the remote and is destroyed after them.
  base::test::TaskEnvironment task_environment_;
  content::WebContents tab_{nullptr, GURL("https://page.test/")};
  mojo::Remote<welm::mojom::PageTranslateHost> remote_;
  bool disconnected_ = false;
};

TEST_F(PageTranslateBinderTest, PrimaryMainFrameIsServed) {
  Bind(tab_.GetPrimaryMainFrame());
  EXPECT_FALSE(disconnected_);
  // Served; the tab has no page-translation service, so nothing translates.
  EXPECT_EQ(Send(), Translations(1));
}

TEST_F(PageTranslateBinderTest, OtherFramesAreRefused) {
  content::RenderFrameHost* main = tab_.GetPrimaryMainFrame();
  content::RenderFrameHost child(nullptr,
                                 content::GlobalRenderFrameHostId(77, 1), main,
                                 main->GetLastCommittedOrigin());
  content::RenderFrameHost tabless(
      nullptr, content::GlobalRenderFrameHostId(77, 2), nullptr,
      main->GetLastCommittedOrigin());
  for (content::RenderFrameHost* frame : {&child, &tabless}) {
    Bind(frame);
    EXPECT_TRUE(disconnected_);
  }
  // The frame object stays the same and just its state changes, so this shows that the binder
  // reads the state at bind time.
  for (LifecycleState state :
       {LifecycleState::kPrerendering, LifecycleState::kInBackForwardCache,
        LifecycleState::kPendingDeletion}) {
    main->SetLifecycleStateForTesting(state);
    Bind(main);
    EXPECT_TRUE(disconnected_) << static_cast<int>(state);
  }
}

TEST_F(PageTranslateBinderTest, HostGoesWithTheDocument) {
  Bind(tab_.GetPrimaryMainFrame());
  ASSERT_FALSE(disconnected_);
  // A page the cache does not keep: its document goes when the tab leaves it.
  content::BackForwardCache::DisableForRenderFrameHost(
      tab_.GetPrimaryMainFrame());
  // Leaving the page destroys the document's user data, so the FrameDocument goes with its hosts
  // and their receivers close the pipe.
  tab_.NavigatePrimaryPage(GURL("https://other.test/"));
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(disconnected_);
}

TEST_F(PageTranslateBinderTest, ALeavingFrameIsAnsweredWithNothing) {
  Bind(tab_.GetPrimaryMainFrame());
  tab_.GetPrimaryMainFrame()->SetLifecycleStateForTesting(
      LifecycleState::kPendingDeletion);
  // An empty list, not one null and not a missing reply: the host bound earlier is still there,
  // and its own check of the frame's state on each call gives this answer.
  EXPECT_EQ(Send(), Translations());
}

}  // namespace
}  // namespace welm_captions
