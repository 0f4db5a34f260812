// Stand-in for the platform's content::ContentRendererClient: the embedder's
// hooks into every render frame of the renderer.
#ifndef CONTENT_PUBLIC_RENDERER_CONTENT_RENDERER_CLIENT_H_
#define CONTENT_PUBLIC_RENDERER_CONTENT_RENDERER_CLIENT_H_

namespace content {

class RenderFrame;

class ContentRendererClient {
 public:
  virtual ~ContentRendererClient() = default;

  // Every new frame, main frames and subframes alike.
  virtual void RenderFrameCreated(RenderFrame* render_frame) {}
  // A frame's document-start step, before any page script runs.
  virtual void RunScriptsAtDocumentStart(RenderFrame* render_frame) {}
};

// The process's client (none by default). Set before frames are made.
void SetContentRendererClient(ContentRendererClient* client);
ContentRendererClient* GetContentRendererClient();

}  // namespace content

#endif  // CONTENT_PUBLIC_RENDERER_CONTENT_RENDERER_CLIENT_H_
