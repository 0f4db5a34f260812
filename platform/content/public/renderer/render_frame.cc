/*
 * Runs a frame through its life and tells its observers and the embedder's client at each step.
 * Observers add themselves on construction and remove themselves on destruction. Script and style
 * sheets are refused until CommitNavigation has given the frame a document.
 */
#include "content/public/renderer/render_frame.h"

#include <utility>

#include "base/check.h"
#include "content/public/renderer/content_renderer_client.h"
#include "content/public/renderer/render_frame_observer.h"
#include "third_party/blink/public/web/web_document_loader.h"

namespace content {
namespace {

// Not owned; whoever sets it must keep it alive while frames are made or navigate.
ContentRendererClient* g_client = nullptr;

}  // namespace

void SetContentRendererClient(ContentRendererClient* client) {
  g_client = client;
}

ContentRendererClient* GetContentRendererClient() {
  return g_client;
}

RenderFrameObserver::RenderFrameObserver(RenderFrame* render_frame)
    : render_frame_(render_frame) {
  if (render_frame_) {
    render_frame_->AddObserver(this);
  }
}

RenderFrameObserver::~RenderFrameObserver() {
  if (render_frame_) {
    render_frame_->RemoveObserver(this);
  }
}

RenderFrame::RenderFrame(RenderFrame* parent,
                         blink::BrowserInterfaceBrokerProxy::Binder binder,
                         ScriptEngine* script_engine)
    : parent_(parent),
      task_runner_(base::SequencedTaskRunner::GetCurrentDefault()),
      broker_(std::move(binder)),
      script_engine_(script_engine) {
  // Done last, so the client receives a frame whose members are all set up.
  if (ContentRendererClient* client = GetContentRendererClient()) {
    client->RenderFrameCreated(this);
  }
}

RenderFrame::~RenderFrame() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (RenderFrameObserver& observer : observers_) {
    // Removed first and not touched after OnDestruct, so an observer may delete itself there.
    observers_.RemoveObserver(&observer);
    observer.RenderFrameGone();
    observer.OnDestruct();
  }
}

void RenderFrame::ExecuteJavaScript(const std::string& script) {
  ExecuteScriptInIsolatedWorldAndReturnValue(kMainWorldId, script);
}

void RenderFrame::ExecuteScriptInIsolatedWorld(int32_t world_id,
                                               const std::string& script) {
  ExecuteScriptInIsolatedWorldAndReturnValue(world_id, script);
}

std::optional<base::Value>
RenderFrame::ExecuteScriptInIsolatedWorldAndReturnValue(
    int32_t world_id,
    const std::string& script) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // An empty result here means that nothing was run.
  if (!has_document_ || !script_engine_) {
    return std::nullopt;
  }
  return script_engine_->Run(world_id, script);
}

bool RenderFrame::InsertStyleSheet(const std::string& text, CssOrigin origin) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!has_document_) {
    return false;
  }
  // Only user-origin text is recorded; a sheet of another origin is accepted without being stored.
  if (origin == CssOrigin::kUser) {
    user_style_sheets_.push_back(text);
  }
  return true;
}

void RenderFrame::AddObserver(RenderFrameObserver* observer) {
  observers_.AddObserver(observer);
}

void RenderFrame::RemoveObserver(RenderFrameObserver* observer) {
  observers_.RemoveObserver(observer);
}

void RenderFrame::CommitNavigation(const GURL& url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Lives on the stack, so observers must not keep the pointer after their call.
  blink::WebDocumentLoader loader(url);
  for (RenderFrameObserver& observer : observers_) {
    observer.ReadyToCommitNavigation(&loader);
  }
  // Set only after ReadyToCommitNavigation, so on a first navigation script run from that call is
  // still refused, while DidCreateDocumentElement can run it.
  has_document_ = true;
  document_url_ = url;
  // Cleared before the next notifications, so sheets inserted during them belong to the new
  // document and stay.
  user_style_sheets_.clear();
  for (RenderFrameObserver& observer : observers_) {
    observer.DidCreateDocumentElement();
  }
  if (ContentRendererClient* client = GetContentRendererClient()) {
    // The client's turn comes after the observers have seen the document element and before they
    // hear that loading finished.
    client->RunScriptsAtDocumentStart(this);
  }
  for (RenderFrameObserver& observer : observers_) {
    observer.DidFinishLoad();
  }
}

}  // namespace content
