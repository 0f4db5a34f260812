/*
 * Checks the order in which a frame reports its creation, commits and destruction, and that
 * scripts and style sheets need a document. A recording client, observer and script engine append
 * lines of text to one shared log, which the tests compare with what they expect. The client
 * attaches an observer to each frame it hears of, so the fixture installs the client before a test
 * body can make a frame.
 */
#include "content/public/renderer/render_frame.h"

#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "content/public/renderer/content_renderer_client.h"
#include "content/public/renderer/render_frame_observer.h"
#include "gtest/gtest.h"
#include "third_party/blink/public/web/web_document_loader.h"

namespace content {
namespace {

// Points at the running fixture's events_; null outside a fixture's lifetime, so a frame must not
// outlive its test.
std::vector<std::string>* g_events = nullptr;

class RecordingObserver : public RenderFrameObserver {
 public:
  explicit RecordingObserver(RenderFrame* frame) : RenderFrameObserver(frame) {}
  void ReadyToCommitNavigation(blink::WebDocumentLoader* loader) override {
    // The suffix shows whether the frame still holds the previous document at this point: the
    // first commit logs none, the second logs "(old document)".
    g_events->push_back(
        "commit " + loader->GetUrl().spec() +
        (render_frame()->HasDocument() ? " (old document)" : ""));
  }
  void DidCreateDocumentElement() override {
    g_events->push_back("element " + render_frame()->document_url().spec());
  }
  void DidFinishLoad() override { g_events->push_back("finish"); }
  void OnDestruct() override {
    g_events->push_back("destruct");
    delete this;
  }
};

class RecordingClient : public ContentRendererClient {
 public:
  void RenderFrameCreated(RenderFrame* frame) override {
    g_events->push_back(frame->IsMainFrame() ? "created main" : "created sub");
    // The observer owns itself and is deleted in its OnDestruct, when the frame goes away.
    new RecordingObserver(frame);
  }
  void RunScriptsAtDocumentStart(RenderFrame* frame) override {
    g_events->push_back("document start");
  }
};

class Page : public RenderFrame::ScriptEngine {
 public:
  std::optional<base::Value> Run(int32_t world_id,
                                 const std::string& script) override {
    g_events->push_back("run " + std::to_string(world_id) + " " + script);
    return base::Value(script);
  }
};

class RenderFrameTest : public ::testing::Test {
 protected:
  RenderFrameTest() {
    g_events = &events_;
    SetContentRendererClient(&client_);
  }
  ~RenderFrameTest() override {
    SetContentRendererClient(nullptr);
    g_events = nullptr;
  }

  base::test::TaskEnvironment task_environment_;
  std::vector<std::string> events_;
  RecordingClient client_;
  Page page_;
};

TEST_F(RenderFrameTest, ACommitRunsItsStepsInOrder) {
  {
    // The inner scope ends both frames before the log is compared, so it includes two "destruct"
    // entries. The child is declared second and so goes first, while its parent still exists.
    RenderFrame frame(nullptr, {}, &page_);
    RenderFrame child(&frame, {}, &page_);
    frame.CommitNavigation(GURL("https://a.test/"));
    frame.CommitNavigation(GURL("https://b.test/"));
  }
  EXPECT_EQ(
      events_,
      (std::vector<std::string>{
          "created main", "created sub", "commit https://a.test/",
          "element https://a.test/", "document start", "finish",
          "commit https://b.test/ (old document)", "element https://b.test/",
          "document start", "finish", "destruct", "destruct"}));
}

TEST_F(RenderFrameTest, ScriptsAndSheetsNeedADocument) {
  RenderFrame frame(nullptr, {}, &page_);
  EXPECT_FALSE(frame.InsertStyleSheet("a{}", RenderFrame::CssOrigin::kUser));
  // Page::Run returns a value for whatever script it gets, so an empty result here comes from the
  // frame having no document.
  EXPECT_FALSE(frame.ExecuteScriptInIsolatedWorldAndReturnValue(4, "x"));
  frame.CommitNavigation(GURL("https://a.test/"));
  EXPECT_EQ(frame.ExecuteScriptInIsolatedWorldAndReturnValue(4, "x"),
            base::Value("x"));
  frame.ExecuteJavaScript("main");
  EXPECT_EQ(events_.back(), "run 0 main");
  EXPECT_TRUE(frame.InsertStyleSheet("a{}", RenderFrame::CssOrigin::kUser));
  EXPECT_TRUE(frame.InsertStyleSheet("b{}", RenderFrame::CssOrigin::kAuthor));
  // Both inserts succeed, but only the sheet with user origin is listed.
  EXPECT_EQ(frame.user_style_sheets(), std::vector<std::string>{"a{}"});
  frame.CommitNavigation(GURL("https://b.test/"));
  EXPECT_TRUE(frame.user_style_sheets().empty());
}

}  // namespace
}  // namespace content
