// The stand-in's page loading (see content/public/browser/page_loader.h): the
// document of a committed primary page is fetched as a main-frame request, and
// each subresource it names as a request of its document, all through
// URL-loader factories made as the platform makes them, so that the content
// browser client's interceptors (the ad-block proxy among them) sit in the
// path. The document is read with libgumbo into the stand-in DOM; its title
// becomes the tab's; an iframe loads as a child frame the same way; a video
// with a box and autoplay plays and reports where it is. Caps: the document's
// size, the subresources per document, the frame depth. UI thread; the file
// reads and the parsing run on the thread pool.
#ifndef CONTENT_BROWSER_LOADER_PAGE_LOAD_H_
#define CONTENT_BROWSER_LOADER_PAGE_LOAD_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "content/public/browser/page.h"
#include "content/public/browser/page_loader.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace content {

class FrameLoad;
class WebContents;

// A document larger than this is read this far. The parser's time grows with
// the square of some nestings: this bounds it too.
inline constexpr int64_t kMaxDocumentBytes = 1024 * 1024;
// Requests of one frame in flight at once, as the platform's per-host limit.
inline constexpr size_t kMaxRequestsInFlight = 6;
// The main frame is depth 0; iframes nested deeper than this do not load.
inline constexpr int kMaxFrameDepth = 3;
// Redirects one request follows at most.
inline constexpr int kMaxRedirects = 20;

// One request of a page and what became of it.
struct PageRequest {
  enum class Fate {
    kPending,
    // The request went out and an answer came back (whatever its status).
    kAllowed,
    // An interceptor failed it as blocked by the client; it never went out.
    kBlocked,
    // Answered without going out (an interceptor's stub response).
    kStub,
    // Went out, or was refused, and failed with `net_error`.
    kFailed,
  };

  std::string destination;  // "document", "iframe", "image", "script", ...
  int resource_type = 0;
  GURL url;
  int frame_depth = 0;
  Fate fate = Fate::kPending;
  int status = 0;  // the HTTP status, once a response came
  int64_t bytes = 0;
  int net_error = 0;
};

// The load of one primary page; attached to the page, so it goes with it.
class PageLoad : public Page::Data {
 public:
  // Null when the page was never loaded.
  static PageLoad* FromPage(Page& page);
  static PageLoad* FromWebContents(WebContents* tab);

  PageLoad(WebContents* tab, Page* page, const GURL& url);
  PageLoad(const PageLoad&) = delete;
  PageLoad& operator=(const PageLoad&) = delete;
  ~PageLoad() override;

  void Start();

  // Every request has its fate and every document is read.
  bool finished() const;
  // In the order the requests were made.
  const std::vector<PageRequest>& requests() const { return requests_; }
  // What the page could not do as asked (caps, bodies that are no HTML).
  const std::vector<std::string>& notes() const { return notes_; }
  // The main frame's document and its frame, once read; null before.
  FrameLoad* main_frame() const { return main_frame_.get(); }
  WebContents* tab() const { return tab_; }

  // For the frames of this page.
  size_t AddRequest(PageRequest request);
  PageRequest& request(size_t index) { return requests_[index]; }
  void AddNote(std::string note) { notes_.push_back(std::move(note)); }
  void OnMainDocumentRead(const std::string& title);
  base::WeakPtr<PageLoad> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }
  // Requests that reached the terminal factory, by URL: what went out.
  void OnRequestLeft(const GURL& url);
  bool TakeLeft(const GURL& url);

 private:
  SEQUENCE_CHECKER(sequence_checker_);
  const raw_ptr<WebContents> tab_;
  const raw_ptr<Page> page_;
  const GURL url_;
  std::vector<PageRequest> requests_;
  std::vector<std::string> notes_;
  std::vector<GURL> left_;
  std::unique_ptr<FrameLoad> main_frame_;
  base::WeakPtrFactory<PageLoad> weak_factory_{this};
};

// Installed by the browser's start-up.
class DocumentPageLoader : public PageLoader {
 public:
  void LoadPrimaryPage(WebContents* tab) override;
};

}  // namespace content

#endif  // CONTENT_BROWSER_LOADER_PAGE_LOAD_H_
