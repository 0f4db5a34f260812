// Stand-in for the platform's content::Page and the RenderFrameHost of its main
// document: the committed page of a tab, as far as its origin.
#ifndef CONTENT_PUBLIC_BROWSER_PAGE_H_
#define CONTENT_PUBLIC_BROWSER_PAGE_H_

#include "url/gurl.h"
#include "url/origin.h"

namespace content {

class RenderFrameHost {
 public:
  explicit RenderFrameHost(const GURL& url)
      : url_(url), origin_(url::Origin::Create(url)) {}
  RenderFrameHost(const RenderFrameHost&) = delete;
  RenderFrameHost& operator=(const RenderFrameHost&) = delete;

  const GURL& GetLastCommittedURL() const { return url_; }
  const url::Origin& GetLastCommittedOrigin() const { return origin_; }

 private:
  const GURL url_;
  const url::Origin origin_;
};

class Page {
 public:
  explicit Page(const GURL& url) : main_document_(url) {}
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  RenderFrameHost& GetMainDocument() { return main_document_; }

 private:
  RenderFrameHost main_document_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_PAGE_H_
