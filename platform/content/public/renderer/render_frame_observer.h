// Stand-in for the platform's content::RenderFrameObserver: told of a render
// frame's navigation and document events on the frame's thread.
#ifndef CONTENT_PUBLIC_RENDERER_RENDER_FRAME_OBSERVER_H_
#define CONTENT_PUBLIC_RENDERER_RENDER_FRAME_OBSERVER_H_

#include "base/observer_list_types.h"

namespace blink {
class WebDocumentLoader;
}

namespace content {

class RenderFrame;

class RenderFrameObserver : public base::CheckedObserver {
 public:
  RenderFrameObserver(const RenderFrameObserver&) = delete;
  RenderFrameObserver& operator=(const RenderFrameObserver&) = delete;

  // A navigation is about to commit `document_loader`'s document.
  virtual void ReadyToCommitNavigation(
      blink::WebDocumentLoader* document_loader) {}
  // The new document's element exists; no page script has run yet.
  virtual void DidCreateDocumentElement() {}
  virtual void DidFinishLoad() {}
  // The frame is going away; the observer is not called again. Observers that
  // own themselves delete themselves here.
  virtual void OnDestruct() = 0;

  RenderFrame* render_frame() const { return render_frame_; }

 protected:
  explicit RenderFrameObserver(RenderFrame* render_frame);
  ~RenderFrameObserver() override;

 private:
  friend class RenderFrame;
  void RenderFrameGone() { render_frame_ = nullptr; }

  RenderFrame* render_frame_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_RENDERER_RENDER_FRAME_OBSERVER_H_
