// Stand-in for the platform's content::WebContentsDelegate: what a tab asks of
// the window that holds it (here its tab full-screen state).
#ifndef CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_DELEGATE_H_
#define CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_DELEGATE_H_

namespace content {

class RenderFrameHost;
class WebContents;

class WebContentsDelegate {
 public:
  // True while `web_contents` is in tab full-screen mode or entering it.
  virtual bool IsFullscreenForTabOrPending(const WebContents* web_contents) {
    return false;
  }
  // The page of `requesting_frame` asks for tab full-screen mode.
  virtual void EnterFullscreenModeForTab(RenderFrameHost* requesting_frame) {}
  virtual void ExitFullscreenModeForTab(WebContents* web_contents) {}

 protected:
  virtual ~WebContentsDelegate() = default;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_DELEGATE_H_
