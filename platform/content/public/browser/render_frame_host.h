// Stand-in for the platform's content::RenderFrameHost: one frame of a page in
// the browser, with its parent or outer document, its last committed origin and
// its browser context, found again by its global id while it lives. UI thread
// only.
#ifndef CONTENT_PUBLIC_BROWSER_RENDER_FRAME_HOST_H_
#define CONTENT_PUBLIC_BROWSER_RENDER_FRAME_HOST_H_

#include "base/memory/raw_ptr.h"
#include "content/public/browser/global_routing_id.h"
#include "url/origin.h"

// The platform's browser context is the profile.
class Profile;

namespace content {

class RenderFrameHost {
 public:
  // A frame whose parent (or, for a fenced frame's root, outer document) is
  // `parent`, null for a main frame. The id must be unused; the parent must
  // outlive the frame.
  RenderFrameHost(Profile* browser_context,
                  GlobalRenderFrameHostId id,
                  RenderFrameHost* parent,
                  url::Origin last_committed_origin);
  RenderFrameHost(const RenderFrameHost&) = delete;
  RenderFrameHost& operator=(const RenderFrameHost&) = delete;
  ~RenderFrameHost();

  // Null when no such frame exists (any more).
  static RenderFrameHost* FromID(const GlobalRenderFrameHostId& id);

  GlobalRenderFrameHostId GetGlobalId() const { return id_; }
  RenderFrameHost* GetParentOrOuterDocument() const { return parent_; }
  RenderFrameHost* GetOutermostMainFrame();
  const url::Origin& GetLastCommittedOrigin() const { return origin_; }
  void SetLastCommittedOrigin(const url::Origin& origin) { origin_ = origin; }
  Profile* GetBrowserContext() const { return browser_context_; }

 private:
  const raw_ptr<Profile> browser_context_;
  const GlobalRenderFrameHostId id_;
  const raw_ptr<RenderFrameHost> parent_;
  url::Origin origin_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_RENDER_FRAME_HOST_H_
