// One frame of a loading page: its document request, its reading into the
// stand-in DOM, its subresource requests and its child frames. Owned by the
// page's PageLoad (the main frame) or by the parent frame. UI thread.
#ifndef CONTENT_BROWSER_LOADER_FRAME_LOAD_H_
#define CONTENT_BROWSER_LOADER_FRAME_LOAD_H_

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
  // Starts queued subresource requests while fewer than the limit are out.
  void StartQueued();
  void StartVideos();
  void OnResourceDone();

  const raw_ptr<PageLoad> page_;
  const raw_ptr<RenderFrameHost> frame_;
  const std::unique_ptr<RenderFrameHost> owned_frame_;
  const raw_ptr<FrameLoad> parent_;
  const GURL url_;
  const int depth_;
  size_t document_request_ = 0;
  bool document_handled_ = false;
  bool reading_ = false;
  std::string title_;
  std::unique_ptr<blink::Page> blink_page_;
  std::unique_ptr<blink::LocalFrame> blink_frame_;
  // The document's elements in document order; owned by the document.
  std::vector<blink::Element*> elements_;
  // The document's, first, then the subresources'.
  std::vector<std::unique_ptr<ResourceLoad>> loads_;
  size_t next_to_start_ = 0;
  scoped_refptr<network::SharedURLLoaderFactory> navigation_factory_;
  scoped_refptr<network::SharedURLLoaderFactory> subresource_factory_;
  std::vector<std::unique_ptr<FrameLoad>> children_;
  base::WeakPtrFactory<FrameLoad> weak_factory_{this};
};

}  // namespace content

#endif  // CONTENT_BROWSER_LOADER_FRAME_LOAD_H_
