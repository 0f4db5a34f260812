// Stand-in for the platform's content::RenderFrameHost: one frame of a page in
// the browser, with its parent or outer document, its last committed origin,
// its browser context, its tab and lifecycle state and the data attached to its
// document, found again by its global id while it lives. In the stand-in a
// frame holds one document: a navigation makes a new frame host. UI thread
// only.
#ifndef CONTENT_PUBLIC_BROWSER_RENDER_FRAME_HOST_H_
#define CONTENT_PUBLIC_BROWSER_RENDER_FRAME_HOST_H_

#include <map>
#include <memory>

#include "base/memory/raw_ptr.h"
#include "content/public/browser/global_routing_id.h"
#include "url/origin.h"

// The platform's browser context is the profile.
class Profile;

namespace content {

class WebContents;

class RenderFrameHost {
 public:
  enum class LifecycleState {
    kPendingCommit,
    kPrerendering,
    kActive,
    kInBackForwardCache,
    kPendingDeletion,
  };

  // Data that lives as long as the frame's current document (the platform's
  // DocumentUserData and document services).
  class DocumentData {
   public:
    virtual ~DocumentData() = default;
  };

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

  LifecycleState GetLifecycleState() const { return lifecycle_state_; }
  void SetLifecycleStateForTesting(LifecycleState state) {
    lifecycle_state_ = state;
  }
  // The main frame of its tab's primary page.
  bool IsInPrimaryMainFrame() const;
  // Set through BackForwardCache::DisableForRenderFrameHost on a main frame:
  // its page is destroyed, not cached, when the tab leaves it.
  bool IsBackForwardCacheDisabled() const { return back_forward_cache_disabled_; }
  void set_back_forward_cache_disabled() { back_forward_cache_disabled_ = true; }

  void SetDocumentUserData(const void* key, std::unique_ptr<DocumentData> data);
  DocumentData* GetDocumentUserData(const void* key) const;

  // Set by the tab that shows the frame's page; null for a frame of no tab.
  void SetWebContents(WebContents* web_contents) {
    web_contents_ = web_contents;
  }
  WebContents* web_contents() const { return web_contents_; }

 private:
  const raw_ptr<Profile> browser_context_;
  const GlobalRenderFrameHostId id_;
  const raw_ptr<RenderFrameHost> parent_;
  url::Origin origin_;
  LifecycleState lifecycle_state_ = LifecycleState::kActive;
  bool back_forward_cache_disabled_ = false;
  raw_ptr<WebContents> web_contents_ = nullptr;
  std::map<const void*, std::unique_ptr<DocumentData>> document_data_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_RENDER_FRAME_HOST_H_
