// Stand-in for the platform's content::Page: the committed primary page of a
// tab, as far as its main document.
#ifndef CONTENT_PUBLIC_BROWSER_PAGE_H_
#define CONTENT_PUBLIC_BROWSER_PAGE_H_

#include <memory>

#include "content/public/browser/global_routing_id.h"
#include "content/public/browser/render_frame_host.h"
#include "url/gurl.h"
#include "url/origin.h"

class Profile;

namespace content {

class Page {
 public:
  Page(Profile* browser_context, GlobalRenderFrameHostId id, const GURL& url)
      : main_document_(
            std::make_unique<RenderFrameHost>(browser_context,
                                              id,
                                              nullptr,
                                              url::Origin::Create(url))) {}
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  RenderFrameHost& GetMainDocument() { return *main_document_; }

 private:
  std::unique_ptr<RenderFrameHost> main_document_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_PAGE_H_
