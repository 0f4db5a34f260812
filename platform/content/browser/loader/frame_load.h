// One frame of a loading page: its document request, its reading into the
// stand-in DOM, its subresource requests and its child frames. Owned by the
// page's PageLoad (the main frame) or by the parent frame. UI thread.
#ifndef CONTENT_BROWSER_LOADER_FRAME_LOAD_H_
#define CONTENT_BROWSER_LOADER_FRAME_LOAD_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "content/browser/loader/html_document_reader.h"
#include "content/browser/loader/page_load.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace blink {
class Document;
class Element;
class LocalFrame;
class Page;
}  // namespace blink

namespace content {

class RenderFrameHost;
class ResourceLoad;

class FrameLoad {
 public:
  // `frame` is the frame's host: the tab's main document for the main frame,
  // else the child frame's own, which this object then owns.
  FrameLoad(PageLoad* page,
            RenderFrameHost* frame,
            std::unique_ptr<RenderFrameHost> owned_frame,
            FrameLoad* parent,
            const GURL& url,
            int depth);
  FrameLoad(const FrameLoad&) = delete;
  FrameLoad& operator=(const FrameLoad&) = delete;
  ~FrameLoad();

  // Loads the document as the page's request `request_index`.
  void Start(size_t request_index);
  bool finished() const;

  // Null until the document is read; stays null for a body that is no HTML.
  blink::Document* document() const;
  const std::string& title() const { return title_; }
  const std::vector<std::unique_ptr<FrameLoad>>& children() const {
    return children_;
  }
  RenderFrameHost* frame() const { return frame_; }

 private:
  friend class ResourceLoad;

  scoped_refptr<network::SharedURLLoaderFactory> MakeFactory(bool navigation);
  void OnDocumentLoaded();
  void OnDocumentRead(HtmlReading reading);
  void BuildDom(const HtmlReading& reading);
  void RequestSubresources(const HtmlReading& reading);
  void RequestChildFrame(const GURL& url, PageRequest record);
  void StartVideos();
  void OnResourceDone();
  // True, with a note, when `url` is the page of `frame` or of one of its
  // ancestors: an iframe there would include its own page.
  bool IsPageOf(const FrameLoad* frame, const GURL& url);
  // The document's request is redirected to `url`: false when the frame
  // refuses to go there (a child frame landing on its own page or an
  // ancestor's).
  bool OnDocumentRedirected(const GURL& url);
  // How many of the reading's first elements the page's room holds; holds
  // them.
  size_t ElementsThatFit(const HtmlReading& reading);

  const raw_ptr<PageLoad> page_;
  const raw_ptr<RenderFrameHost> frame_;
  const std::unique_ptr<RenderFrameHost> owned_frame_;
  const raw_ptr<FrameLoad> parent_;
  // Where the document is: the URL asked, then each redirect's.
  GURL url_;
  const int depth_;
  size_t document_request_ = 0;
  bool document_handled_ = false;
  bool reading_ = false;
  // The document was refused at a redirect, with a note of its own.
  bool refused_ = false;
  // The page's room the document's body holds while it is read.
  int64_t body_held_ = 0;
  // The page's room cut the document short, and a note said so.
  bool cut_ = false;
  std::string title_;
  std::unique_ptr<blink::Page> blink_page_;
  std::unique_ptr<blink::LocalFrame> blink_frame_;
  // The document's elements in document order; owned by the document.
  std::vector<blink::Element*> elements_;
  // The document's, first, then the subresources'.
  std::vector<std::unique_ptr<ResourceLoad>> loads_;
  scoped_refptr<network::SharedURLLoaderFactory> navigation_factory_;
  scoped_refptr<network::SharedURLLoaderFactory> subresource_factory_;
  std::vector<std::unique_ptr<FrameLoad>> children_;
  base::WeakPtrFactory<FrameLoad> weak_factory_{this};
};

}  // namespace content

#endif  // CONTENT_BROWSER_LOADER_FRAME_LOAD_H_
